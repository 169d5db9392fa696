#pragma once
// One very long post as the forum's post pages hold it: paragraphs of sentences, some naming their author in
// bold, some linking to the post they answer. Given as HTML for the parser's side and as a document of text
// sections built through the section interface, as the tree builder builds them, for layout and painting. Beside
// it the entries of a long thread list, and the style levels and text building that both share.
#include "html/doc/document_state.h"
#include "html/layout/cell.h"
#include "html/style/style_list.h"
#include "html/style/style_props.h"

#include <string>
#include <vector>

namespace html {
class TSection;
}

namespace long_post {

// One piece of a paragraph: plain text, a bold name, or a link.
struct Piece
{
    enum Kind { Text, Bold, Link } Kind;
    std::string Chars;
    std::string Url;
};
using Paragraph = std::vector<Piece>;

// Paragraphs of one to four sentences of six to sixteen words until the page holds about `bytes` bytes of HTML,
// which html receives.
std::vector<Paragraph> LongPost(size_t bytes, std::string& html);

// Loads the default style sheet of the benchmarks' documents into styles; returns styles.
html::TStyleList& LoadForumDefaults(html::TStyleList& styles);

// The levels a paragraph's text takes its fonts from, cascaded from styles as the tree builder cascades them: the
// paragraph, and a bold name and a link inside it.
struct ParagraphStyles
{
    html::TPropStack stack;
    html::TProperties& paragraph;
    html::TProperties& bold;
    html::TProperties& link;

    explicit ParagraphStyles(html::TStyleList& styles);

private:
    // The first call puts the root level below; each element is a child of the paragraph level, as inline
    // elements inside a P are.
    html::TProperties& Push(html::TStyleList& styles, const char* tag, const char* pseudo);
};

// Puts the pieces into section as the tree builder does; source is the next source index and moves past them.
void PutPieces(html::TSection& section, const Paragraph& pieces, html::TDocState& doc, ParagraphStyles& levels,
               int32_t& source);

// The entries of a long thread list, one short paragraph each: a link to the post, its author in bold, its date.
std::vector<Paragraph> ThreadEntries(int count);

// The default style sheet of a document and its stack of style levels, the root level on it.
struct DocumentStyles
{
    html::TStyleList styles;
    html::TPropStack stack;

    explicit DocumentStyles(html::TDocState& doc);
    // The first level pushed is the block's; each later one a child of it, as inline elements inside a P are.
    html::TProperties& Push(const char* tag, const char* pseudo);
};

// A document holding the post as one cell of paragraphs.
struct PostDocument
{
    html::TDocState doc;
    html::TStyleList styles{&doc};
    ParagraphStyles levels;
    html::TCell cell{&doc};

    explicit PostDocument(const std::vector<Paragraph>& post);
};

} // namespace long_post
