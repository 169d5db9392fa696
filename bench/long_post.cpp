/*
 * A generator with a fixed seed draws German forum text, and each draw goes both into a list of
 * pieces and, for the long post, into matching HTML, so both forms carry the same words. PutPieces
 * then turns the pieces into font runs, link runs and tokens of a text section, numbering the
 * characters as it goes. The fonts come from style levels stacked above a root level. That root is
 * filled from the style sheet's default rule, so the sheet has to be loaded before the first level
 * is pushed.
 */
#include "long_post.h"

#include "html/doc/font_runs.h"
#include "html/layout/text_section.h"
#include "html/parser/symbols.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"

#include <cctype>
#include <memory>
#include <random>

namespace long_post {

namespace {

// The bytes are Windows-1252. Two literals are split after \xFC because a hex escape takes in
// every hex digit that follows, and the b of "brigens" and the f of "fen" would count as such.
// Adding or removing a word changes the range of the draws and with it the whole generated text.
const char* const Words[] = {"die",
                             "waschmaschine",
                             "pumpt",
                             "nicht",
                             "mehr",
                             "ab",
                             "und",
                             "zeigt",
                             "einen",
                             "fehler",
                             "an",
                             "ich",
                             "habe",
                             "schon",
                             "das",
                             "sieb",
                             "gereinigt",
                             "aber",
                             "es",
                             "hilft",
                             "leider",
                             "danke",
                             "f\xFCr",
                             "schnelle",
                             "antwort",
                             "geholfen",
                             "\xFC"
                             "brigens",
                             "funktioniert",
                             "jetzt",
                             "wieder",
                             "einwandfrei",
                             "man",
                             "sollte",
                             "vorher",
                             "stecker",
                             "ziehen",
                             "dichtung",
                             "pr\xFC"
                             "fen",
                             "meiner",
                             "meinung",
                             "nach",
                             "lohnt",
                             "sich",
                             "reparatur",
                             "lieber",
                             "gleich",
                             "neu",
                             "kaufen"};
const char* const Names[] = {"Gartenfreund", "Heimwerker_77", "Sabine", "Klaus M.", "Oma Erna", "Bastler"};

// Both ends are included, so callers pass the size less one for an index, and low must not exceed
// high. How the distribution maps the generator's output is left to the standard library, so the
// same seed may give other text with another library.
int Pick(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Words drawn from the list, the first capitalised, one blank between them.
std::string Phrase(std::mt19937& rng, int words)
{
    std::string text;
    for (int w = 0; w < words; ++w) {
        std::string word = Words[Pick(rng, 0, std::size(Words) - 1)];
        // The cast keeps bytes from 0x80 up out of the negative range, for which toupper is
        // undefined where char is signed. In the C locale a leading \xFC stays as it is.
        if (w == 0)
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        if (w > 0)
            text += ' ';
        text += word;
    }
    return text;
}

// Gives the last two digits of a number that is not negative: 7 becomes "07" and 123 becomes "23".
// The braces build the string from two characters; parentheses would read them as a count and a
// fill character.
std::string TwoDigits(int n)
{
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

} // namespace

std::vector<Paragraph> LongPost(size_t bytes, std::string& html)
{
    std::mt19937 rng(2004);
    const auto pick = [&](int low, int high) { return Pick(rng, low, high); };
    html = "<html>\n<head>\n<title>Re: Waschmaschine</title>\n</head>\n<body bgcolor=\"#FFFFFF\">\n";
    std::vector<Paragraph> post;
    // The size is checked before a paragraph is added, so the page ends up past bytes by up to one
    // paragraph plus the closing tags. If bytes is no more than the length of the head, the post
    // has no paragraphs.
    while (html.size() < bytes) {
        Paragraph p;
        std::string text;
        for (int s = pick(1, 4); s > 0; --s)
            text += Phrase(rng, pick(6, 16)) + ". ";
        html += "<p>";
        // One paragraph in three on average names its author. The pieces and the HTML must be
        // changed together here, or the two forms of the post drift apart.
        if (pick(0, 2) == 0) {
            p.push_back({Piece::Text, "Geschrieben von ", {}});
            p.push_back({Piece::Bold, Names[pick(0, std::size(Names) - 1)], {}});
            p.push_back({Piece::Text, ": ", {}});
            // The name is at index 1 because p was empty before the three pushes.
            html += "Geschrieben von <b>" + p[1].Chars + "</b>: ";
        }
        p.push_back({Piece::Text, text, {}});
        // Words, names and links hold no markup characters, so they go into the HTML unescaped.
        // The text ends in a blank, which parts it from the reply line that may follow.
        html += text;
        if (pick(0, 3) == 0) {
            const std::string url = "messages/" + std::to_string(pick(1, 39999)) + ".htm";
            p.push_back({Piece::Text, "Als Antwort auf: ", {}});
            p.push_back({Piece::Link, "Re: Waschmaschine pumpt nicht ab", url});
            html += "Als Antwort auf: <a href=\"" + url + "\">Re: Waschmaschine pumpt nicht ab</a>";
        }
        html += "</p>\n";
        post.push_back(std::move(p));
    }
    html += "</body>\n</html>\n";
    return post;
}

// count must not be negative, since the cast would turn it into a huge size and reserve would
// throw.
std::vector<Paragraph> ThreadEntries(int count)
{
    std::mt19937 rng(2004);
    std::vector<Paragraph> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string url = "messages/" + std::to_string(Pick(rng, 1, 39999)) + ".htm";
        // Days stop at 28 so that the date exists in every month. Draws of 5, 3, 7 and 4 for day,
        // month, hour and minute give "05.03.2004 07:04".
        const std::string when = TwoDigits(Pick(rng, 1, 28)) + "." + TwoDigits(Pick(rng, 1, 12)) + ".2004 " +
                                 TwoDigits(Pick(rng, 0, 23)) + ":" + TwoDigits(Pick(rng, 0, 59));
        entries.push_back({{Piece::Link, "Re: " + Phrase(rng, Pick(rng, 2, 6)), url},
                           {Piece::Text, " - ", {}},
                           {Piece::Bold, Names[Pick(rng, 0, std::size(Names) - 1)], {}},
                           {Piece::Text, " " + when, {}}});
    }
    return entries;
}

// Handing the argument back lets PostDocument load the sheet inside its initialiser list, before
// the levels read it.
html::TStyleList& LoadForumDefaults(html::TStyleList& styles)
{
    styles.LoadDefaults("Times New Roman", "Courier New", 12, 0, 0xCC0000, 0x993366, 0x0000FF, true, 0, 8, 10);
    return styles;
}

namespace {

// A child level of the block level (the first above the root), as inline elements inside a P are.
html::TProperties& PushLevel(html::TStyleList& styles, html::TPropStack& stack, const char* tag, const char* pseudo)
{
    auto level = std::make_unique<html::TProperties>();
    // The reference is taken before the move, which leaves level empty.
    html::TProperties& l = *level;
    stack.Add(std::move(level));
    const int top = stack.PropStackTop();
    // The root is at index 0. The first element gets index 1 and inherits from the root; those at
    // 2 and 3 both inherit from 1, so a link pushed after a bold level does not become bold.
    l.InheritFrom(stack.LevelAt(top > 1 ? 1 : 0));
    l.Cascade(styles, stack, top, tag, "", "", pseudo, "", nullptr);
    return l;
}

} // namespace

// The members are initialised in the order they are declared: the stack first, since Push uses it,
// then the paragraph, which must become level 1 to be the parent of the other two.
ParagraphStyles::ParagraphStyles(html::TStyleList& styles)
    : paragraph(Push(styles, "p", "")), bold(Push(styles, "b", "")), link(Push(styles, "a", "link"))
{
}

html::TProperties& ParagraphStyles::Push(html::TStyleList& styles, const char* tag, const char* pseudo)
{
    if (stack.Count() == 0) {
        auto root = std::make_unique<html::TProperties>();
        root->InitFromDefault(*styles.DefaultRule);
        stack.Add(std::move(root));
    }
    return PushLevel(styles, stack, tag, pseudo);
}

// Bold and link pieces switch the run before their token and switch back to the paragraph's level
// after it, so plain text needs no switch of its own.
void PutPieces(html::TSection& section, const Paragraph& pieces, html::TDocState& doc, ParagraphStyles& levels,
               int32_t& source)
{
    for (const Piece& piece : pieces) {
        if (piece.Kind == Piece::Bold)
            section.StartFontRun(levels.bold);
        if (piece.Kind == Piece::Link) {
            html::TUrlTarget target;
            target.SetLink(piece.Url, "");
            section.StartLinkRun(html::HrefSy, doc, target, levels.link);
        }
        html::TokenObj token;
        // Each character takes the next index, also across pieces: "Geschrieben von " from 0
        // covers 0 to 15, and the name after it starts at 16.
        for (char c : piece.Chars)
            token.Append(c, source++);
        section.PutToken(token);
        if (piece.Kind == Piece::Bold)
            section.StartFontRun(levels.paragraph);
        // The link ends with the closing symbol and an empty target; without this the text after
        // it would still belong to the link.
        if (piece.Kind == Piece::Link)
            section.StartLinkRun(html::AEndSy, doc, html::TUrlTarget(), levels.paragraph);
    }
}

// The style sheet is loaded before the levels cascade from it.
DocumentStyles::DocumentStyles(html::TDocState& doc) : styles(&doc)
{
    doc.LinkFontList = std::make_unique<html::TPointerList<html::TFontObj>>();
    LoadForumDefaults(styles);
    auto root = std::make_unique<html::TProperties>();
    root->InitFromDefault(*styles.DefaultRule);
    stack.Add(std::move(root));
}

html::TProperties& DocumentStyles::Push(const char* tag, const char* pseudo)
{
    return PushLevel(styles, stack, tag, pseudo);
}

// Loading the sheet while levels is initialised works because doc and styles are declared before
// it and already exist.
PostDocument::PostDocument(const std::vector<Paragraph>& post) : levels(LoadForumDefaults(styles))
{
    doc.LinkFontList = std::make_unique<html::TPointerList<html::TFontObj>>();
    // One counter serves all paragraphs, so the source indices keep rising from section to
    // section.
    int32_t source = 0;
    for (const Paragraph& p : post) {
        auto section = std::make_unique<html::TSection>(&doc, nullptr, levels.paragraph, nullptr, &cell, false);
        PutPieces(*section, p, doc, levels, source);
        cell.AddSection(std::move(section));
    }
}

} // namespace long_post
