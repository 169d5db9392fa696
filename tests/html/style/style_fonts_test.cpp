/*
 * Follows a level's property values on their way to a font: a face is picked from the family list,
 * FillFontInfo gathers face, size, style, colors and charset, and MakeFont returns a TMyFont that
 * also carries a text background and lead bytes. Tests of single values use a bare TProperties,
 * while those that need rules or inheritance use a StyleDoc, where 12 points are 16 pixels. A
 * level caches its font at the first MakeFont, so its values must be in place before that call.
 */
#include "html/style/style_fonts.h"

#include "html/style/style_fixture.h"
#include "support/face_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;
using style_test::StyleDoc;

// The Windows faces of the platform's face table count as installed on every machine; "NoSuch..." faces on none.
TEST(StyleFonts, FirstInstalledFaceOfAFamilyList)
{
    struct Case
    {
        std::string list;
        std::string want; // "keep": the name is left as it was
    };
    const std::vector<Case> cases = {
        {"Foo, sans-serif", "Arial"},
        {"'Courier New', monospace", "Courier New"},
        {"\"Times New Roman\"", "Times New Roman"},
        {"NoSuchFaceA, SERIF", "Times New Roman"},
        {"arial", "arial"},
        {"NoSuchFaceA, 'NoSuchFaceB'", "keep"},
        {"NoSuchFaceA, , Arial", "keep"}, // an empty name ends the search
        {"", "keep"},
    };
    for (const Case& c : cases) {
        // Starting from a known name shows whether ResolveFontFamily wrote to it; it leaves the
        // name alone when the search finds nothing.
        std::string name = "keep";
        ResolveFontFamily(c.list, name);
        EXPECT_EQ(name, c.want) << c.list;
    }

    // TakeNextFamily cuts the first name off the list it is given, strips blanks and quotes and
    // turns a generic family into a real face, so monospace comes out as Courier New. The list is
    // empty after the last name.
    std::string list = " 'A b' , monospace,x";
    EXPECT_EQ(TakeNextFamily(list), "A b");
    EXPECT_EQ(TakeNextFamily(list), "Courier New");
    EXPECT_EQ(TakeNextFamily(list), "x");
    EXPECT_EQ(list, "");
}

TEST(StyleFonts, DescriptionFromValues)
{
    struct Case
    {
        const char* property;
        const char* value;
        plat::TFontStyles style;
    };
    const std::vector<Case> cases = {
        {"font-weight", "bold", plat::fsBold},
        {"font-weight", "bolder", plat::fsBold},
        {"font-weight", "700", plat::fsBold},
        {"font-weight", "600", plat::fsBold},
        {"font-weight", "599", 0},
        {"font-weight", "normal", 0},
        {"font-weight", "lighter", 0},
        {"font-style", "italic", plat::fsItalic},
        {"font-style", "oblique", plat::fsItalic},
        {"font-style", "normal", 0},
        {"text-decoration", "underline", plat::fsUnderline},
        {"text-decoration", "line-through", plat::fsStrikeOut},
        {"text-decoration", "overline", 0},
    };
    // Fresh properties for each case, so that the style bits can come from the one declaration
    // alone. For numeric weights bold begins at 600.
    for (const Case& c : cases) {
        TProperties p;
        p.SetByName(c.property, c.value);
        TFontInfo info;
        p.FillFontInfo(info);
        EXPECT_EQ(info.FontStyle, c.style) << c.property << ": " << c.value;
    }

    TProperties p;
    p.Values[piFontSize] = 10.5;
    p.Values[piColor] = int32_t(0x02123456);
    p.Values[piFontFamily] = "NoSuchFace";
    p.TextBackColor = plat::clAqua;
    p.CharSetId = 204;
    TFontInfo info;
    p.FillFontInfo(info);
    EXPECT_EQ(info.FontSize, 10); // halves to even
    EXPECT_EQ(info.FontColor, 0x02123456u);
    // An uninstalled family gives an empty name here rather than a substitute; MakeFont then ends
    // up with the library's default face.
    EXPECT_EQ(info.FontName, "");
    EXPECT_EQ(info.TextBackColor, plat::clAqua);
    EXPECT_EQ(info.FontCharset, 204);
    p.Values[piFontSize] = 11.5;
    p.Values[piFontFamily] = "Courier New";
    p.FillFontInfo(info);
    EXPECT_EQ(info.FontSize, 12);
    EXPECT_EQ(info.FontName, "Courier New");
    // A huge size is cut to MaxFontPoints before it becomes an integer font size.
    p.Values[piFontSize] = 1e9;
    p.FillFontInfo(info);
    EXPECT_EQ(info.FontSize, MaxFontPoints);
}

TEST(StyleFonts, SymbolFacesDrawInTheDefaultCharset)
{
    const testing_support::InstalledFaceScope face("Zel Dings A");
    // Were the face not installed, the first case would fall through to Arial and report 204, so
    // there is no point in going on.
    ASSERT_TRUE(face.Installed());
    struct Case
    {
        const char* family;
        int charset;
    };
    const std::vector<Case> cases = {
        {"'zel dings a', Arial", plat::DEFAULT_CHARSET},
        {"NoSuchDings, Arial", 204}, // only the face that is found counts
        {"Arial", 204},
    };
    for (const Case& c : cases) {
        TProperties p;
        p.CharSetId = 204;
        p.Values[piFontFamily] = c.family;
        TFontInfo info;
        p.FillFontInfo(info);
        EXPECT_EQ(info.FontCharset, c.charset) << c.family;
    }
}

TEST(StyleFonts, LeadBytesByCharset)
{
    const TLeadByteSet sjis = LeadByteSetFor(128);
    EXPECT_TRUE(sjis[0x82]);
    EXPECT_TRUE(sjis[0xE5]);
    EXPECT_FALSE(sjis[0xA5]);
    EXPECT_FALSE(sjis[0x80]);
    // Shift-JIS has two separate ranges of lead bytes, 0x81 to 0x9F (31) and 0xE0 to 0xFC (29).
    // 0xA5 lies between them and 0x80 just below the first.
    EXPECT_EQ(sjis.count(), 31u + 29u);
    EXPECT_EQ(LeadByteSetFor(129).count(), 94u);
    EXPECT_EQ(LeadByteSetFor(134), LeadByteSetFor(129));
    EXPECT_EQ(LeadByteSetFor(136).count(), 126u);
    EXPECT_EQ(LeadByteSetFor(130), LeadByteSetFor(136));
    EXPECT_TRUE(LeadByteSetFor(0).none());
    EXPECT_TRUE(LeadByteSetFor(204).none());
}

TEST(StyleFonts, MakeFontHandsOutCopiesOfOneCachedFont)
{
    StyleDoc d;
    d.styles.SetRuleValue("span", "font-family", "NoSuchFaceA, NoSuchFaceB");
    d.styles.SetRuleValue("span", "font-weight", "bold");
    d.styles.SetRuleValue("span", "background-color", "yellow");
    TProperties& span = d.Push("span");
    // Has to come before the first MakeFont: the font built there is cached, and the yellow must
    // already be in it.
    span.TakeTextBackColor();
    std::unique_ptr<TMyFont> font = span.MakeFont();
    EXPECT_EQ(font->Name(), plat::TFont().Name()); // no installed face: the library's default face
    EXPECT_EQ(font->Size(), 12);
    EXPECT_EQ(font->Style(), plat::fsBold);
    EXPECT_EQ(font->Color(), plat::clBlack);
    EXPECT_EQ(font->TextBackColor, plat::clYellow);
    EXPECT_TRUE(font->LeadByteSet.none());

    // Each call hands out a font of the caller's own, so resizing this one to 40 leaves the next
    // at 12.
    font->SetSize(40);
    EXPECT_EQ(span.MakeFont()->Size(), 12);
    // The cached font stays as it was made: values given later do not reach it.
    span.Values[piFontSize] = 30.0;
    EXPECT_EQ(span.MakeFont()->Size(), 12);

    // This level stands inside the span but builds its own font, with the lead bytes that belong
    // to charset 128.
    TProperties& japanese = d.Push("p");
    japanese.ApplyCharSet(128);
    const auto jfont = japanese.MakeFont();
    EXPECT_EQ(jfont->Charset(), 128);
    EXPECT_TRUE(jfont->LeadByteSet[0x82]);
}

TEST(StyleFonts, AssignCopiesBackgroundAndLeadBytesOnlyFromOurFonts)
{
    TMyFont source;
    source.SetName("Arial");
    source.TextBackColor = plat::clRed;
    source.LeadByteSet = LeadByteSetFor(128);
    TMyFont dest;
    dest.Assign(source);
    EXPECT_EQ(dest.Name(), "Arial");
    EXPECT_EQ(dest.TextBackColor, plat::clRed);
    EXPECT_EQ(dest.LeadByteSet, source.LeadByteSet);

    plat::TFont plain;
    plain.SetName("Courier New");
    // A plain TFont has no text background or lead bytes to give, so the red from the earlier
    // Assign stays while the name changes.
    dest.Assign(plain);
    EXPECT_EQ(dest.Name(), "Courier New");
    EXPECT_EQ(dest.TextBackColor, plat::clRed);
}

TEST(StyleFonts, EmFollowsTheParentsFontSize)
{
    StyleDoc d;
    d.styles.SetRuleValue(".big", "font-size", "2em");
    TProperties& body = d.Push("body");
    TProperties& big = d.Push("div", "big");
    TProperties& inner = d.Push("span");
    EXPECT_EQ(body.EmPixels, 16);
    // The DIV's own size is 24 points, but em was measured when it inherited from BODY: 12 points,
    // 16 pixels. Its child inherits the 24 points and so gets 32.
    EXPECT_EQ(big.EmPixels, 16); // measured on its parent's font
    EXPECT_EQ(inner.EmPixels, 32);
    EXPECT_EQ(inner.ExPixels, 16);
    d.styles.SetRuleValue("i", "margin-left", "1em");
    TProperties& i = d.Push("i");
    TBoxVariants v;
    i.BoxVariants(v);
    TBoxValues out;
    int autoCount;
    ConvertBoxValues(v, 500, 500, i.EmPixels, i.ExPixels, autoCount, out);
    EXPECT_EQ(out[piMarginLeft], 32);
}

// One check against a real face: with the project's fonts, a 12-point Liberation Serif's em is its 16 pixels.
TEST(StyleFonts, EmOfARealFace)
{
    // StyleDoc is not used here because its constructor installs the fixed metrics; the stack is
    // therefore built by hand, root level first, since the second level inherits from it.
    plat::TScreenProviderScope qt(nullptr);
    TStyleList styles;
    styles.LoadDefaults("Times New Roman", "Courier New", 12, 0, 0, 0, 0, true, 0, 8, 8);
    TPropStack stack;
    auto root = std::make_unique<TProperties>();
    root->InitFromDefault(*styles.DefaultRule);
    stack.Add(std::move(root));
    auto level = std::make_unique<TProperties>();
    TProperties& l = *level;
    stack.Add(std::move(level));
    l.InheritFrom(stack.LevelAt(0));
    EXPECT_EQ(l.EmPixels, 16);
    EXPECT_EQ(l.ExPixels, 8);
}
