/*
 * Checks how images and embedded panels that stand in the text are built from attributes and
 * style, measured, painted, hit-tested, copied for printing and freed. A test usually makes an
 * attribute list, constructs the object on a TestDoc, calls Measure and then Paint, and compares
 * public fields or the calls that a recording canvas kept. Measure comes first because it picks
 * the picture and settles the box that Paint uses. Objects enter themselves in lists of the
 * document, so many tests also check what those lists hold after an object is freed, unlinked or
 * copied. Pictures come from the callback that a test puts in the document, which decides whether
 * a request succeeds, waits or fails.
 */
#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/doc/font_runs.h"
#include "html/doc/id_names.h"
#include "html/images/bitmap_cache.h"
#include "html/images/shared_graphics.h"
#include "html/layout/floating_objects.h"
#include "html/layout/image_obj.h"
#include "html/layout/image_obj_list.h"
#include "html/layout/panel_obj.h"
#include "html/style/style_props.h"
#include "html/support/attributes.h"
#include "html/support/drawing.h"
#include "html/support/map_item.h"
#include "html/view/paint_panel.h"
#include "platform/core/strings.h"
#include "platform/gui/image_decoders.h"
#include "platform/gui/recording_canvas.h"
#include "support/image_bytes.h"

#include "../images/shared_graphics_scope.h"
#include "../support/attribute_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace html;

namespace {

using testing_support::AttributeList;
using testing_support::AttrSpec;

// A document state with its lists, whose image requests a test can answer.
struct TestDoc : TDocState
{
    // The lists start empty, so a test can read their counts directly as the number of objects
    // that registered.
    TestDoc()
    {
        IDNameList = Owned<TIDNameList>(std::make_unique<TIDNameList>(nullptr));
        AnimatedImages = std::make_unique<TPointerList<TImageObj>>();
        PendingImages = std::make_unique<plat::TStringList>();
        PanelList = std::make_unique<TPointerList<TPanelObj>>();
        MapList = std::make_unique<TFreeList<TMapItem>>();
    }

    // Counts the request first, then presets the outputs to "ready, not from the cache, no mask",
    // so a callback sets only what its test is about. The transparency is left as the caller
    // passed it. Without a callback the result is null and not delayed, which is the answer for a
    // picture that cannot be had.
    plat::TGraphic* ObtainImage(const std::string& name, uint8_t& transparent, bool& delayed, bool& fromCache,
                                plat::TBitmap*& mask) override
    {
        ++Requests;
        delayed = false;
        fromCache = false;
        mask = nullptr;
        return Answer ? Answer(name, transparent, delayed, fromCache, mask) : nullptr;
    }

    std::function<plat::TGraphic*(const std::string&, uint8_t&, bool&, bool&, plat::TBitmap*&)> Answer;
    // Counts calls of ObtainImage, including those that return null, so a test can prove that an
    // image did not ask twice.
    int Requests = 0;
};

// Widths of 6 pixels a byte, so that ten letters of ALT text measure 60.
std::unique_ptr<plat::TRecordingCanvas> Canvas()
{
    return std::make_unique<plat::TRecordingCanvas>(
        std::make_shared<plat::TFixedAdvanceProvider>(plat::TFixedMetrics(6)));
}

// What identifies a drawing call in these tests.
struct Drawn
{
    plat::TDrawKind Kind;
    plat::TRect Rect;
    std::vector<plat::TPoint> Points;
    plat::TColor Color;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// Keeps the order of the calls and drops only text, so an ALT text drawn in between cannot break
// up a run of shapes that ContainsRun looks for.
std::vector<Drawn> Shapes(const std::vector<plat::TDrawCall>& calls)
{
    std::vector<Drawn> out;
    for (const auto& c : calls)
        if (c.Kind != plat::TDrawKind::Text)
            out.push_back({c.Kind, c.Rect, c.Points, c.Color});
    return out;
}

// True when part occurs in all as one unbroken run in the same order. An empty part matches
// anything.
bool ContainsRun(const std::vector<Drawn>& all, const std::vector<Drawn>& part)
{
    if (part.empty())
        return true;
    // Adding on the left instead of subtracting on the right keeps the unsigned arithmetic from
    // wrapping when part is longer than all. With 5 calls and a run of 3, the start goes from 0 to
    // 2.
    for (size_t i = 0; i + part.size() <= all.size(); ++i)
        if (std::equal(part.begin(), part.end(), all.begin() + static_cast<std::ptrdiff_t>(i)))
            return true;
    return false;
}

// The sunken frame of a placeholder box, as it comes out on a canvas of its own.
std::vector<Drawn> SunkenFrame(const TDocSettings& doc, int x1, int y1, int x2, int y2)
{
    // The expected frame is drawn by the same helper on a fresh canvas, so the tests check where
    // the frame stands and when it is chosen, not which lines it consists of.
    auto c = Canvas();
    DrawBevelBox(doc, *c, x1, y1, x2, y2, false);
    return Shapes(c->Calls());
}

std::vector<Drawn> Outline(plat::TColor color, int x1, int y1, int x2, int y2)
{
    auto c = Canvas();
    // The brush is cleared before the rectangle, so the expected call is an outline and not a
    // filled box.
    c->Brush().SetStyle(plat::bsClear);
    c->Pen().SetColor(color);
    c->Rectangle(x1, y1, x2, y2);
    return Shapes(c->Calls());
}

// A font run whose text is a link in the given colour.
std::unique_ptr<TFontObj> LinkRun(plat::TColor color)
{
    // The colour has to be set before the font is moved into the run, since the local pointer is
    // empty afterwards.
    auto font = std::make_unique<TMyFont>();
    font->SetColor(color);
    auto run = std::make_unique<TFontObj>(nullptr, 0, std::move(font));
    // The non-empty URL is what makes this run count as a link. A test that wants plain text with
    // the same font clears it again.
    run->UrlTarget.Url = "post.htm";
    return run;
}

// What attributes and style settle of an image's alignment, spaces and asked-for size.
struct Placement
{
    html::AlignKind Align;
    int32_t Left, Right, Top, Bottom;
    int32_t SpecWidth;
    bool Percent;
    int32_t SpecHeight;

    static Placement Of(const TImageObj& image)
    {
        // Filled by position, so the order here must follow the order in which the fields are
        // declared. The expected values in the case tables are written in that order too, and
        // swapping two integer fields would still compile.
        return {image.AlignKind,   image.LeftSpace, image.RightSpace,         image.TopSpace,
                image.BottomSpace, image.SpecWidth, image.SpecWidthIsPercent, image.SpecHeight};
    }
    friend bool operator==(const Placement&, const Placement&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Placement& p)
    {
        // The cast prints the alignment as a number even if its type is as small as a character.
        return out << "align " << int(p.Align) << ", spaces " << p.Left << " " << p.Right << " " << p.Top << " "
                   << p.Bottom << ", width " << p.SpecWidth << (p.Percent ? "%" : "") << ", height " << p.SpecHeight;
    }
};

class FloatingObjects : public ::testing::Test
{
protected:
    // Declared before the document, so it is set up first and taken down last: the shared bitmaps
    // are still there while the document is destroyed.
    images_test::SharedGraphicsScope graphics{24};
    TestDoc doc;
};

// Measures and paints images that have no picture to show, and checks the size of the box, the
// icon, the kind of frame and the ALT text for each mix of attributes.
TEST_F(FloatingObjects, ImagesOffDrawPlaceholderBoxes)
{
    const plat::TColor linkColor = 0x00FF0000;
    struct Case
    {
        const char* name;
        std::vector<AttrSpec> attrs;
        bool inLink;
        int32_t width, height, hspace;
        // Whether the 16 by 16 icon is drawn. It is left out when the asked-for box is too small
        // for it, as with 10 by 10.
        bool icon;
        bool linkFrame; // else the sunken frame
    };
    // Ten ALT letters of 6 pixels give 60, and the box becomes 24 + 60 + 2 = 86. A link frame adds
    // one pixel on each side, 24 to 26, unless BORDER is 0. A size counts only when WIDTH and
    // HEIGHT are both usable, so WIDTH=-5 leaves the HEIGHT of 10 without effect. The smallest
    // 32-bit HSPACE has no positive counterpart in that type and must still end at the limit of
    // 40.
    const std::vector<Case> cases = {
        {"no attributes", {}, false, 24, 24, 0, true, false},
        {"ALT of 60 pixels", {{AltSy, "ABCDEFGHIJ"}}, false, 86, 24, 0, true, false},
        {"WIDTH and HEIGHT below the icon", {{WidthSy, "10"}, {HeightSy, "10"}}, false, 10, 10, 0, false, false},
        {"in a link", {}, true, 26, 26, 0, true, true},
        {"BORDER=0 in a link", {{BorderSy, "0"}}, true, 24, 24, 0, true, false},
        {"WIDTH=-5 ignored", {{WidthSy, "-5"}, {HeightSy, "10"}}, false, 24, 24, 0, true, false},
        {"WIDTH alone ignored", {{WidthSy, "100"}}, false, 24, 24, 0, true, false},
        {"HSPACE=-2147483648", {{HSpaceSy, "-2147483648"}}, false, 24, 24, 40, true, false},
    };
    // A scroll offset other than 0 makes window and document coordinates differ, so mixing them up
    // shows in the numbers.
    doc.YOff = 100;
    const int32_t x = 7, lineTop = 150, baseline = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto attrs = AttributeList(c.attrs);
        TImageObj image(doc, *attrs, 0);
        auto run = LinkRun(linkColor);
        auto canvas = Canvas();
        // The link run is handed to Measure only in the link cases, while Paint below gets it
        // every time. The cases outside a link therefore show that the frame follows what Measure
        // settled, not the run given to Paint.
        image.Measure(*canvas, 500, c.inLink ? run.get() : nullptr);
        EXPECT_EQ(image.BoxWidth, c.width);
        EXPECT_EQ(image.BoxHeight, c.height);
        EXPECT_EQ(image.LeftSpace, c.hspace);
        EXPECT_EQ(image.RightSpace, c.hspace);

        // Drops whatever measuring recorded, so that only the calls of Paint are examined.
        canvas->Calls().clear();
        image.Paint(*canvas, x, lineTop, baseline, run.get());
        // Bottom-aligned: the box ends on the baseline, in window coordinates.
        const int32_t top = baseline - doc.YOff - c.height;
        const bool link = c.linkFrame;
        // The picture stands one pixel inside a link frame. A sunken frame does not move it.
        const int32_t inner = link ? 1 : 0;
        EXPECT_EQ(image.PlacedX, x + inner);
        // The placed position is kept in document coordinates, so the offset is added back.
        // Without attributes the window top is 200 - 100 - 24 = 76 and PlacedY is 176.
        EXPECT_EQ(image.PlacedY, top + doc.YOff + inner);

        const auto shapes = Shapes(canvas->Calls());
        std::vector<plat::TRect> blits;
        for (const Drawn& d : shapes)
            if (d.Kind == plat::TDrawKind::Blit)
                blits.push_back(d.Rect);
        // The icon starts 4 pixels in from the box and is 16 wide and high, hence the corners at 4
        // and 20. With a link frame both move by one more pixel.
        if (c.icon) {
            ASSERT_EQ(blits.size(), 1u);
            EXPECT_EQ(blits[0], plat::Rect(x + inner + 4, top + inner + 4, x + inner + 20, top + inner + 20));
        } else
            EXPECT_TRUE(blits.empty());

        // The bevel helper takes the last pixel inside the box, hence the - 1, while the rectangle
        // of the link frame below takes the edge just past it. The two checks together demand
        // exactly the frame that fits the case and the absence of the other one.
        const auto frame = SunkenFrame(doc, x, top, x + c.width - 1, top + c.height - 1);
        EXPECT_EQ(ContainsRun(shapes, frame), !link);
        EXPECT_EQ(ContainsRun(shapes, Outline(linkColor, x, top, x + c.width, top + c.height)), link);

        const auto texts = canvas->TextCalls();
        if (!image.Alt.empty()) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].X, x + 24);
            // Only the beginning is compared, so the recorded text may carry more behind the ALT
            // text.
            EXPECT_EQ(texts[0].Text.substr(0, image.Alt.size()), image.Alt);
            EXPECT_EQ(texts[0].FontName, "Arial");
        } else
            EXPECT_TRUE(texts.empty());
    }
}

// Paints on a real bitmap instead of a recording canvas, so the pixels themselves are compared
// with the icon, once as on screen and once as a print copy.
TEST_F(FloatingObjects, PlaceholderIconLandsInsideTheBoxOnScreenAndOnPrintCopies)
{
    for (bool printCopy : {false, true}) {
        SCOPED_TRACE(printCopy);
        TestDoc target;
        target.IsPrintCopy = printCopy;
        target.Printing = printCopy;
        auto attrs = AttributeList({});
        TImageObj image(target, *attrs, 0);
        plat::TBitmap page(40, 40);
        image.Measure(page.Canvas(), 500, nullptr);
        // No font run is given: a bottom-aligned placeholder is painted without one.
        image.Paint(page.Canvas(), 3, 0, 30, nullptr);
        // The box ends on the baseline: rows 6 to 29; the icon stands at 4, 4 inside it.
        for (int y = 0; y < NoImageBitmap->Height(); ++y)
            for (int x = 0; x < NoImageBitmap->Width(); ++x)
                ASSERT_EQ(page.Canvas().Pixel(3 + 4 + x, 6 + 4 + y), NoImageBitmap->Canvas().Pixel(x, y))
                    << x << "," << y;
    }
}

TEST_F(FloatingObjects, ImageAttributesGiveAlignmentSpacesAndSizes)
{
    struct Case
    {
        std::vector<AttrSpec> attrs;
        Placement placement;
        std::string mapName;
    };
    // Alignment 4 is the result without ALIGN or with an unknown word such as "center". 5 and 6
    // are the floats, which get side spaces of 3 unless HSPACE is given, even as 0. Spaces lose
    // their sign and stop at 40, so -60 becomes 40 and -7 becomes 7. A HEIGHT of 0 or less becomes
    // 1, while WIDTH=0 and a width above 100% count as not given. The map name is trimmed, loses
    // its leading # and is put in capitals, but a lone # stays.
    const std::vector<Case> cases = {
        {{}, {4, 0, 0, 0, 0, 0, false, 0}, ""},
        {{{AlignSy, "left"}}, {5, 3, 3, 0, 0, 0, false, 0}, ""},
        {{{AlignSy, "RIGHT"}, {HSpaceSy, "-60"}}, {6, 40, 40, 0, 0, 0, false, 0}, ""},
        {{{AlignSy, "left"}, {HSpaceSy, "0"}}, {5, 0, 0, 0, 0, 0, false, 0}, ""},
        {{{AlignSy, "AbsMiddle"}, {VSpaceSy, "-7"}}, {2, 0, 0, 7, 7, 0, false, 0}, ""},
        {{{AlignSy, "top"}, {VSpaceSy, "2147483647"}}, {1, 0, 0, 40, 40, 0, false, 0}, ""},
        {{{AlignSy, "center"}}, {4, 0, 0, 0, 0, 0, false, 0}, ""},
        {{{HeightSy, "0"}}, {4, 0, 0, 0, 0, 0, false, 1}, ""},
        {{{HeightSy, "-9"}, {WidthSy, "0"}}, {4, 0, 0, 0, 0, 0, false, 1}, ""},
        {{{WidthSy, "50%"}}, {4, 0, 0, 0, 0, 50, true, 0}, ""},
        {{{WidthSy, "150%"}}, {4, 0, 0, 0, 0, 0, false, 0}, ""},
        {{{WidthSy, "120"}, {HeightSy, "30"}}, {4, 0, 0, 0, 0, 120, false, 30}, ""},
        {{{UseMapSy, " #map1 "}}, {4, 0, 0, 0, 0, 0, false, 0}, "MAP1"},
        {{{UseMapSy, "#"}}, {4, 0, 0, 0, 0, 0, false, 0}, "#"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        auto attrs = AttributeList(c.attrs);
        TImageObj image(doc, *attrs, 0);
        EXPECT_EQ(Placement::Of(image), c.placement);
        EXPECT_EQ(image.MapName, c.mapName);
        // The flag goes with the name: an image uses a map exactly when a map name was left after
        // parsing.
        EXPECT_EQ(image.UseMap, !c.mapName.empty());
    }
}

// Follows the attributes that end up in names, texts and flags rather than in the layout.
TEST_F(FloatingObjects, ImageRegistersItsNamesAndTakesTitleAndFlags)
{
    auto attrs = AttributeList({{NameSy, "Pic"},
                                {SrcSy, "a.gif"},
                                {AltSy, "Alt text"},
                                {BorderSy, "0"},
                                {TranspSy, ""},
                                {IsMapSy, ""},
                                {ActiveSy, ""},
                                {IdSy, "Logo"}});
    {
        // The inner block ends the life of this image early, so the name list can be checked after
        // its destruction.
        TImageObj image(doc, *attrs, 3);
        EXPECT_EQ(image.TextPos, 3);
        EXPECT_EQ(image.Source, "a.gif");
        EXPECT_EQ(image.Title, "Alt text"); // no TITLE: the ALT text is the hint
        EXPECT_TRUE(image.NoBorder);
        EXPECT_EQ(image.Transparent, 1);
        EXPECT_TRUE(image.IsMap);
        EXPECT_TRUE(image.IsActive);
        // NAME and ID both lead to the image, and the lookups use other capitals than the
        // attributes did, so the list has to ignore case.
        EXPECT_EQ(doc.IDNameList->Objects(doc.IDNameList->IndexOf("PIC")), &image);
        EXPECT_EQ(doc.IDNameList->Objects(doc.IDNameList->IndexOf("logo")), &image);
    }
    EXPECT_EQ(doc.IDNameList->Count(), 0) << "a freed image leaves the name list";

    // A TITLE of its own beats the ALT text, and a BORDER other than 0 keeps the border.
    auto titled = AttributeList({{AltSy, "Alt text"}, {TitleSy, "Hint"}, {BorderSy, "1"}});
    TImageObj image(doc, *titled, 0);
    EXPECT_EQ(image.Title, "Hint");
    EXPECT_FALSE(image.NoBorder);

    // An image made from a bare URL has no attributes to read, so its defaults are checked here:
    // alignment 4 and no border.
    auto marker = TImageObj::CreateFromUrl(doc, "bullet.gif");
    EXPECT_EQ(marker->Source, "bullet.gif");
    EXPECT_EQ(marker->AlignKind, 4);
    EXPECT_TRUE(marker->NoBorder);
}

TEST_F(FloatingObjects, StyleRulesBeatAttributesAndFloatsWinOverVerticalAlignment)
{
    struct Case
    {
        const char* name;
        std::vector<AttrSpec> attrs;
        std::vector<std::pair<const char*, const char*>> style;
        Placement placement;
    };
    // A float beats vertical-align and brings the side spaces of 3, but an HSPACE of 9 stays.
    // "float: none" leaves ALIGN=left in force. The 10% margin gives 20, which is a tenth of 200.
    // The value "auto" wipes out the attribute, whereas a width of 0 or less, or a height below 1,
    // is treated as not given and the attribute survives: WIDTH=12 stays 12.
    const std::vector<Case> cases = {
        {"vertical-align", {}, {{"vertical-align", "top"}}, {1, 0, 0, 0, 0, 0, false, 0}},
        {"float wins", {}, {{"vertical-align", "middle"}, {"float", "right"}}, {6, 3, 3, 0, 0, 0, false, 0}},
        {"float keeps HSPACE", {{HSpaceSy, "9"}}, {{"float", "left"}}, {5, 9, 9, 0, 0, 0, false, 0}},
        {"float none is no float", {{AlignSy, "left"}}, {{"float", "none"}}, {5, 3, 3, 0, 0, 0, false, 0}},
        {"margins", {}, {{"margin-left", "5px"}, {"margin-top", "6px"}}, {4, 5, 0, 6, 0, 0, false, 0}},
        {"margin-bottom", {}, {{"margin-bottom", "7px"}}, {4, 0, 0, 0, 7, 0, false, 0}},
        {"margin percentages of 200", {}, {{"margin-right", "10%"}}, {4, 0, 20, 0, 0, 0, false, 0}},
        {"size", {{WidthSy, "50%"}}, {{"width", "30px"}, {"height", "20px"}}, {4, 0, 0, 0, 0, 30, false, 20}},
        {"width auto clears", {{WidthSy, "50%"}}, {{"width", "auto"}}, {4, 0, 0, 0, 0, 0, false, 0}},
        {"height auto clears", {{HeightSy, "40"}}, {{"height", "auto"}}, {4, 0, 0, 0, 0, 0, false, 0}},
        {"width 0 not given", {{WidthSy, "12"}}, {{"width", "0px"}}, {4, 0, 0, 0, 0, 12, false, 0}},
        {"negative width not given", {{WidthSy, "12"}}, {{"width", "-5px"}}, {4, 0, 0, 0, 0, 12, false, 0}},
        {"height below 1 not given", {{HeightSy, "8"}}, {{"height", "0px"}}, {4, 0, 0, 0, 0, 0, false, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto attrs = AttributeList(c.attrs);
        TImageObj image(doc, *attrs, 0);
        TProperties props;
        for (auto [name, value] : c.style)
            props.SetByName(name, value);
        // The style is applied after the constructor has read the attributes, so each expected
        // value shows what the style replaced and what it left alone.
        image.ApplyStyle(props);
        EXPECT_EQ(Placement::Of(image), c.placement);
    }

    auto attrs = AttributeList({});
    TImageObj image(doc, *attrs, 0);
    TProperties props;
    // The title travels with the properties as a field of its own, not as a named property, so it
    // is set directly.
    props.ElementTitle = "From the style";
    image.ApplyStyle(props);
    EXPECT_EQ(image.Title, "From the style");
}

// Uses a ready picture of 40 by 20, so each expected size can be worked out from the ratio of 2 to
// 1.
TEST_F(FloatingObjects, ShownImagesTakeTheirSizeFromPictureAndAttributes)
{
    doc.ShowImages = true;
    plat::TBitmap picture(40, 20);
    // Gives out the address of a local bitmap. It is declared before the loop, so it outlives the
    // images that point to it.
    doc.Answer = [&](const std::string&, uint8_t&, bool&, bool&, plat::TBitmap*&) -> plat::TGraphic* {
        return &picture;
    };
    struct Case
    {
        std::vector<AttrSpec> attrs;
        int32_t availWidth;
        int32_t width, height;
        bool settled;
    };
    // With one size given the other follows the ratio: HEIGHT=10 gives 40 * 10 / 20 = 20 wide, and
    // WIDTH=10 gives 5 high. Half of 300 is 150 wide, and so 75 high unless HEIGHT says 7.
    // WIDTH=-5 is dropped, which leaves the same result as HEIGHT=10 alone. Only percentage widths
    // stay unsettled, because they depend on the room available.
    const std::vector<Case> cases = {
        {{}, 500, 40, 20, true},
        {{{WidthSy, "80"}, {HeightSy, "10"}}, 500, 80, 10, true},
        {{{HeightSy, "10"}}, 500, 20, 10, true},
        {{{WidthSy, "10"}}, 500, 10, 5, true},
        {{{WidthSy, "50%"}}, 300, 150, 75, false},
        {{{WidthSy, "50%"}, {HeightSy, "7"}}, 300, 150, 7, false},
        {{{WidthSy, "-5"}, {HeightSy, "10"}}, 500, 20, 10, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        auto attrs = AttributeList(c.attrs);
        TImageObj image(doc, *attrs, 0);
        auto canvas = Canvas();
        image.Measure(*canvas, c.availWidth, nullptr);
        EXPECT_EQ(image.Image, &picture);
        EXPECT_EQ(image.BoxWidth, c.width);
        EXPECT_EQ(image.BoxHeight, c.height);
        EXPECT_EQ(image.SizeSettled, c.settled);
        if (!c.settled) {
            // Measuring again with twice the room must double the width, so an unsettled size may
            // not be kept from the first call.
            image.Measure(*canvas, c.availWidth * 2, nullptr);
            EXPECT_EQ(image.BoxWidth, c.width * 2) << "a percentage follows the available width";
        }
    }
    // One request per image, although the percentage images were measured twice: a picture once
    // obtained is not asked for again.
    EXPECT_EQ(doc.Requests, static_cast<int>(cases.size()));
}

// Separates the two meanings of a null picture: promised for later, or not to be had at all.
TEST_F(FloatingObjects, ShownImagesWithoutPictureWaitOrShowTheBrokenImage)
{
    doc.ShowImages = true;
    doc.Answer = [&](const std::string& name, uint8_t&, bool& delayed, bool&, plat::TBitmap*&) -> plat::TGraphic* {
        // Only this name is reported as delayed. The null returned for any other name therefore
        // means failure.
        delayed = name == "later.gif";
        return nullptr;
    };
    auto canvas = Canvas();
    auto later = AttributeList({{SrcSy, "later.gif"}});
    // Held by pointer so that it can be freed in the middle of the test, while the second image
    // still waits for the same name.
    auto first = std::make_unique<TImageObj>(doc, *later, 0);
    first->Measure(*canvas, 500, nullptr);
    EXPECT_TRUE(first->Pending);
    // While the picture is awaited, the placeholder icon stands in for it and the box has the
    // placeholder's width of 24.
    EXPECT_EQ(first->Image, NoImageBitmap.get());
    EXPECT_EQ(first->BoxWidth, 24);
    ASSERT_EQ(doc.PendingImages->Count(), 1);
    EXPECT_EQ(doc.PendingImages->Objects(0), first.get());

    // A name already promised is not asked for again.
    TImageObj second(doc, *later, 1);
    second.Measure(*canvas, 500, nullptr);
    EXPECT_TRUE(second.Pending);
    EXPECT_EQ(doc.Requests, 1);
    EXPECT_EQ(doc.PendingImages->Count(), 2);
    // Freeing an image that still waits takes its own entry off the list and leaves the other
    // entry with the same name.
    first.reset();
    ASSERT_EQ(doc.PendingImages->Count(), 1);
    EXPECT_EQ(doc.PendingImages->Objects(0), &second);

    auto missing = AttributeList({{SrcSy, "missing.png"}, {WidthSy, "30"}, {HeightSy, "30"}});
    TImageObj broken(doc, *missing, 0);
    broken.Measure(*canvas, 500, nullptr);
    EXPECT_FALSE(broken.Pending);
    // The broken picture and its mask are shared bitmaps, so the pointers themselves are compared.
    // The asked-for 30 by 30 still sets the box.
    EXPECT_EQ(broken.Image, BrokenImageBitmap.get());
    EXPECT_EQ(broken.Mask, BrokenImageMask.get());
    EXPECT_EQ(broken.Transparent, 1);
    EXPECT_EQ(broken.BoxWidth, 30);
    EXPECT_EQ(broken.PaletteBitmap(), nullptr);
}

// Follows the use count of a cached picture through a fetch, a print copy and the destruction of
// both images.
TEST_F(FloatingObjects, FreedImagesGiveTheirCacheUseBack)
{
    TStringBitmapList cache;
    auto item = std::make_unique<TBitmapItem>(std::make_unique<plat::TBitmap>(8, 8), nullptr, 0);
    // The entry is stored under a name in capitals without blanks. The callback below brings "
    // pic.bmp" into that form before it looks the entry up.
    cache.AddItem("PIC.BMP", item);
    doc.ImageCache = &cache;
    doc.ShowImages = true;
    doc.Answer = [&](const std::string& name, uint8_t&, bool&, bool& fromCache, plat::TBitmap*&) -> plat::TGraphic* {
        // Reporting a cached picture matters here, because that is how the image learns that it
        // holds a use it has to give back.
        fromCache = true;
        return cache.Fetch(cache.IndexOf(plat::Trim(plat::UpperCase(name))));
    };
    auto attrs = AttributeList({{SrcSy, " pic.bmp"}});
    auto image = std::make_unique<TImageObj>(doc, *attrs, 0);
    auto canvas = Canvas();
    image->Measure(*canvas, 500, nullptr);
    // One use remains while only the cache has the picture, as the last check shows, and the fetch
    // during Measure adds the second.
    EXPECT_EQ(cache.Item(0)->Users, 2);

    // A print copy fetched nothing: it prints from a picture of its own.
    TestDoc copyDoc;
    copyDoc.IsPrintCopy = true;
    copyDoc.ImageCache = &cache;
    auto copy = TImageObj::CreateClone(copyDoc, *image);
    ASSERT_NE(copy->Image, nullptr);
    EXPECT_NE(copy->Image, image->Image);
    EXPECT_EQ(copy->Image->Width(), 8);
    copy.reset();
    // Freeing the copy must not lower the count. If it gave back a use it never took, the screen
    // image would be left with a picture the cache counts as unused.
    EXPECT_EQ(cache.Item(0)->Users, 2);

    // The screen image did fetch, so its destruction brings the count from 2 back to 1.
    image.reset();
    EXPECT_EQ(cache.Item(0)->Users, 1);
}

// Covers animated pictures in both roles: running by themselves, and switched by the mouse when
// the image is active.
TEST_F(FloatingObjects, AnimatedImagesRunTheirOwnFramesAndAnswerHover)
{
    using testing_support::Rgb;
    const std::vector<Rgb> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Builds a one-pixel animation of n frames. The frames all look alike, since only the frame
    // number and the running state are examined.
    auto frames = [&](int n) {
        std::vector<std::vector<uint8_t>> f(static_cast<size_t>(n), std::vector<uint8_t>{0});
        return plat::TGifImage::FromData(testing_support::Gif(1, 1, palette, f));
    };
    doc.ShowImages = true;
    std::unique_ptr<plat::TGifImage> shared;
    doc.Answer = [&](const std::string&, uint8_t&, bool&, bool& fromCache, plat::TBitmap*&) -> plat::TGraphic* {
        // Marks the picture as shared with others, which is what makes each image run on a copy of
        // its own.
        fromCache = true;
        return shared.get();
    };
    auto canvas = Canvas();

    // A picture that others share runs on a copy; one that is not active animates by itself.
    shared = frames(3);
    auto passiveAttrs = AttributeList({{SrcSy, "a.gif"}});
    TImageObj passive(doc, *passiveAttrs, 0);
    passive.Measure(*canvas, 500, nullptr);
    ASSERT_NE(passive.Image, nullptr);
    EXPECT_NE(passive.Image, shared.get());
    // The passive image enters the list of running animations as soon as it is measured, and it
    // stays there to the end of the test.
    EXPECT_EQ(doc.AnimatedImages->size(), 1u);
    passive.ChangeHover(TImageObj::HoverOver);
    EXPECT_EQ(passive.HoverState, TImageObj::HoverNone) << "only active images answer hover";

    struct Step
    {
        uint8_t state;
        int frame;
        bool animating;
    };
    struct Case
    {
        int frameCount;
        std::vector<Step> steps;
    };
    // Frames count from 1. With two frames, states 1 and 2 both show frame 2; with three, state 2
    // has frame 3 to itself. With five the picture is not switched frame by frame but runs from
    // frame 1 while the state is not 0. Going back to 0 stops it and shows frame 1 again.
    const std::vector<Case> cases = {
        {2, {{1, 2, false}, {2, 2, false}, {0, 1, false}}},
        {3, {{1, 2, false}, {2, 3, false}, {1, 2, false}, {0, 1, false}}},
        {5, {{1, 1, true}, {2, 1, true}, {0, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameCount);
        // This frees the previous shared picture while the passive image is still alive, which
        // works because that image runs on its own copy.
        shared = frames(c.frameCount);
        auto attrs = AttributeList({{SrcSy, "b.gif"}, {ActiveSy, ""}});
        TImageObj active(doc, *attrs, 0);
        active.Measure(*canvas, 500, nullptr);
        auto* gif = dynamic_cast<plat::TGifImage*>(active.Image);
        ASSERT_NE(gif, nullptr);
        // The single entry is still the passive image: measuring an active one adds nothing.
        EXPECT_EQ(doc.AnimatedImages->size(), 1u) << "an active image waits for the mouse";
        for (const Step& s : c.steps) {
            active.ChangeHover(s.state);
            EXPECT_EQ(active.HoverState, s.state);
            EXPECT_EQ(gif->CurrentFrame(), s.frame) << int(s.state);
            EXPECT_EQ(gif->Animate(), s.animating) << int(s.state);
            // Being in the document's list and running have to go together at every step,
            // otherwise a stopped picture would stay listed or a running one would be missing.
            const bool listed =
                std::find(doc.AnimatedImages->begin(), doc.AnimatedImages->end(), &active) != doc.AnimatedImages->end();
            EXPECT_EQ(listed, s.animating) << int(s.state);
        }
        EXPECT_EQ(shared->CurrentFrame(), 1) << "the shared picture keeps its frame";
    }
    // The active images are gone by now and only the passive one is left in the list.
    EXPECT_EQ(doc.AnimatedImages->size(), 1u);
}

// Has two parts: first where Paint puts an image for each alignment, then which image the list
// finds under a point and what it reports about its map.
TEST_F(FloatingObjects, PaintPlacesImagesByAlignmentAndHitTestsFindThem)
{
    doc.YOff = 50;
    auto run = LinkRun(0);
    // Without a URL the run is plain text, so only its font measures play a part in the placement.
    run->UrlTarget.Url.clear();
    run->Descent = 4;
    run->FontHeight = 16;
    struct Case
    {
        std::vector<AttrSpec> attrs;
        int32_t placedY; // document Y, for a line from 100 with its baseline at 130
    };
    // Top and left start at the line, 100 + 3. Bottom ends above the baseline, 130 - 24 - 3 = 103.
    // Middle takes the centre of the font, 130 + 4 - 8 = 126, and goes up by half the height; the
    // spaces of 2 above and below cancel out, so it comes to 126 - 12 = 114.
    const std::vector<Case> cases = {
        {{{AlignSy, "top"}, {VSpaceSy, "3"}}, 103},
        {{{AlignSy, "left"}, {VSpaceSy, "3"}}, 103},
        {{{AlignSy, "middle"}, {VSpaceSy, "2"}}, 130 + 4 - 8 - (24 - 2 + 2) / 2},
        {{{VSpaceSy, "3"}}, 130 - 24 - 3},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto attrs = AttributeList(cases[i].attrs);
        TImageObj image(doc, *attrs, 0);
        auto canvas = Canvas();
        image.Measure(*canvas, 500, nullptr);
        image.Paint(*canvas, 10, 100, 130, run.get());
        EXPECT_EQ(image.PlacedY, cases[i].placedY);
        EXPECT_EQ(image.PositionY(), cases[i].placedY);
    }

    // Hit tests: window X, document Y; a link frame is no part of the picture.
    TImageObjList list;
    auto plainAttrs = AttributeList({{IsMapSy, ""}});
    auto plain = std::make_unique<TImageObj>(doc, *plainAttrs, 2);
    // The positions are set by hand, as Paint would leave them, so the hit tests need no canvas.
    plain->PlacedX = 10;
    plain->PlacedY = 100;
    plain->BoxWidth = plain->BoxHeight = 24;
    auto framedAttrs = AttributeList({{UseMapSy, "#nav"}});
    auto framed = std::make_unique<TImageObj>(doc, *framedAttrs, 5);
    // The placed position is the corner of the picture inside the frame, while the box size
    // includes the frame. The 26 wide box therefore starts at 40, and the picture covers 41 to 64.
    framed->PlacedX = 41;
    framed->PlacedY = 101;
    framed->BoxWidth = framed->BoxHeight = 26;
    framed->LinkBorder = true;
    // The plain pointers are taken before the list becomes the owner, because the smart pointers
    // are empty after the moves.
    TImageObj* plainPtr = plain.get();
    TImageObj* framedPtr = framed.get();
    list.Add(std::move(plain));
    list.Add(std::move(framed));
    struct Hit
    {
        int32_t x, y;
        TImageObj* obj;
        int32_t dx, dy;
    };
    // The first pixel belongs to the picture and the one after the last does not: 10 + 23 = 33
    // hits and 34 misses. For the framed image 65 across or 125 down already lies on the frame and
    // finds nothing.
    const std::vector<Hit> hits = {
        {10, 100, plainPtr, 0, 0},  {33, 123, plainPtr, 23, 23},  {34, 110, nullptr, 0, 0}, {9, 110, nullptr, 0, 0},
        {41, 101, framedPtr, 0, 0}, {64, 124, framedPtr, 23, 23}, {65, 110, nullptr, 0, 0}, {50, 125, nullptr, 0, 0},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(testing::Message() << h.x << "," << h.y);
        TImageObj* obj = nullptr;
        int32_t dx = -1, dy = -1;
        // The vertical offset comes before the horizontal one in the arguments, the reverse of the
        // order of the coordinates. Swapping them compiles, since both are plain integers.
        EXPECT_EQ(list.ObjectAtPoint(h.x, h.y, dy, dx, obj), h.obj != nullptr);
        if (h.obj) {
            EXPECT_EQ(obj, h.obj);
            EXPECT_EQ(dx, h.dx);
            EXPECT_EQ(dy, h.dy);
        }
    }

    TMapItem* map = nullptr;
    // The start values are the opposite of what the first call should report, so results that were
    // never written would show.
    bool usesMap = true, isMap = false;
    int32_t textPos = -1, dx, dy;
    TImageObj* obj = nullptr;
    ASSERT_TRUE(list.LinkHitTest(12, 101, obj, map, usesMap, isMap, textPos, dy, dx));
    EXPECT_EQ(obj, plainPtr);
    EXPECT_TRUE(isMap);
    EXPECT_FALSE(usesMap);
    EXPECT_EQ(textPos, 2);

    ASSERT_TRUE(list.LinkHitTest(45, 105, obj, map, usesMap, isMap, textPos, dy, dx));
    EXPECT_FALSE(usesMap) << "no map of that name yet";
    auto other = std::make_unique<TMapItem>();
    // This longer name goes in first, so a lookup that only compared the beginning of the names
    // would stop at the wrong map.
    other->MapName = "NAVI";
    auto nav = std::make_unique<TMapItem>();
    nav->MapName = "NAV";
    TMapItem* navPtr = nav.get();
    doc.MapList->Add(std::move(other));
    doc.MapList->Add(std::move(nav));
    ASSERT_TRUE(list.LinkHitTest(45, 105, obj, map, usesMap, isMap, textPos, dy, dx));
    EXPECT_TRUE(usesMap);
    EXPECT_EQ(map, navPtr);
    EXPECT_FALSE(isMap);
    EXPECT_EQ(textPos, 5);
    // The offsets count from the corner of the picture, not of its frame: 45 - 41 and 105 - 101.
    EXPECT_EQ(dx, 4);
    EXPECT_EQ(dy, 4);
}

// An object at a text position with a size, for the list lookups.
std::unique_ptr<TFloatingObj> At(int32_t pos, int32_t w, int32_t h, int32_t space)
{
    auto obj = std::make_unique<TFloatingObj>();
    obj->TextPos = pos;
    obj->BoxWidth = w;
    obj->BoxHeight = h;
    obj->LeftSpace = space;
    obj->RightSpace = space + 1;
    obj->TopSpace = space;
    obj->BottomSpace = space + 2;
    obj->AlignKind = static_cast<html::AlignKind>(pos % 7);
    return obj;
}

TEST_F(FloatingObjects, ImageListAnswersByTextPosition)
{
    TImageObjList empty;
    // 9999 is the distance reported when no object follows, here and behind the last object of a
    // list.
    EXPECT_EQ(empty.DistanceToNextObject(0), 9999);
    EXPECT_EQ(empty.ObjectAt(0), nullptr);

    TImageObjList list;
    list.Add(At(2, 30, 20, 1));
    list.Add(At(5, 40, 10, 3));
    struct Case
    {
        int32_t pos;
        int32_t height, width, distance;
    };
    // The height includes the spaces above and below, 20 + 1 + 3 = 24 at position 2, while the
    // width leaves the side spaces out. Both are -1 where no object stands. The distance counts
    // from the position itself, so it is 0 on an object and 2 from position 3 to the object at 5.
    const std::vector<Case> cases = {
        {0, -1, -1, 2}, {2, 20 + 1 + 3, 30, 0}, {3, -1, -1, 2}, {5, 10 + 3 + 5, 40, 0}, {6, -1, -1, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        html::AlignKind align = 99;
        TFloatingObj* obj = nullptr;
        int32_t left = -1, right = -1;
        EXPECT_EQ(list.HeightAt(c.pos, align, obj), c.height);
        EXPECT_EQ(list.DistanceToNextObject(c.pos), c.distance);
        const int32_t width = list.WidthAt(c.pos, align, obj, left, right);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(obj, list.ObjectAt(c.pos));
        // Alignment and spaces are compared only after a hit, since obj is null otherwise and
        // could not be read.
        if (width >= 0) {
            EXPECT_EQ(align, c.pos % 7);
            EXPECT_EQ(left, obj->LeftSpace);
            EXPECT_EQ(right, obj->RightSpace);
        }
    }

    // A character before position 5 went: only the objects behind it move.
    list.ShiftPositionsAfter(3);
    EXPECT_EQ(list[0]->TextPos, 2);
    EXPECT_EQ(list[1]->TextPos, 4);
    // An object standing exactly at the given position does not move, only those beyond it do. The
    // object moved to 4 by the call before therefore stays at 4.
    list.ShiftPositionsAfter(4);
    EXPECT_EQ(list[1]->TextPos, 4);
}

TEST_F(FloatingObjects, PanelsFromAttributesAreSizedByPercentageAndRatio)
{
    struct Case
    {
        const char* name;
        std::vector<AttrSpec> attrs;
        int32_t availWidth;
        int32_t width, height; // box and window after the measure
        int32_t left, top;
        html::AlignKind align;
    };
    // A width above 100% is cut to the whole room, unlike that of an image, which drops it. The
    // ratio then sets the height: 101 * 0.5 = 50.5 rounds to the even 50, and 60 * 1.25 = 75
    // replaces HEIGHT=5. A ratio that cannot be read leaves HEIGHT in force. Without room a
    // percentage keeps the default width of 30.
    const std::vector<Case> cases = {
        {"defaults", {}, 101, 30, 20, 3, 0, 4},
        {"150% is the whole width; ratio ties to even", {{WidthSy, "150%"}, {RatioSy, "0.5"}}, 101, 101, 50, 3, 0, 4},
        {"percentage without room keeps the width", {{WidthSy, "50%"}}, 0, 30, 20, 3, 0, 4},
        {"pixels and a ratio", {{WidthSy, "60"}, {HeightSy, "5"}, {RatioSy, " 1.25 "}}, 101, 60, 75, 3, 0, 4},
        {"ratio that is no number", {{WidthSy, "60"}, {HeightSy, "5"}, {RatioSy, "half"}}, 101, 60, 5, 3, 0, 4},
        {"negative sizes are 0", {{WidthSy, "-10"}, {HeightSy, "-3"}}, 101, 0, 0, 3, 0, 4},
        {"spaces", {{HSpaceSy, "-2147483648"}, {VSpaceSy, "12"}, {AlignSy, "right"}}, 101, 30, 20, 40, 12, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto attrs = AttributeList(c.attrs);
        TPanelObj panel(doc, *attrs, 4);
        panel.Measure(c.availWidth);
        EXPECT_EQ(panel.BoxWidth, c.width);
        EXPECT_EQ(panel.BoxHeight, c.height);
        // Box and window must agree, because the layout reserves the one and the host sees the
        // other.
        EXPECT_EQ(panel.Panel->Width(), c.width);
        EXPECT_EQ(panel.Panel->Height(), c.height);
        EXPECT_EQ(panel.LeftSpace, c.left);
        EXPECT_EQ(panel.RightSpace, c.left);
        EXPECT_EQ(panel.TopSpace, c.top);
        EXPECT_EQ(panel.BottomSpace, c.top);
        EXPECT_EQ(panel.AlignKind, c.align);
        // Measuring changes the size of the window but leaves it at its first position.
        EXPECT_EQ(panel.Panel->Left(), -4000);
        EXPECT_TRUE(panel.Panel->ShowPanel);
    }
    // Each panel ended with its turn of the loop, so none may be left in the document's list.
    EXPECT_TRUE(doc.PanelList->empty()) << "freed panels leave the panel list";
}

TEST_F(FloatingObjects, HostMakesAndDestroysPanels)
{
    TPaintPanel paintPanel;
    TDocumentOwner viewer;
    doc.Viewer = &viewer;
    doc.PaintPanel = &paintPanel;
    std::vector<std::string> created;
    std::vector<TEmbeddedPanel*> destroyed;
    // Runs inside the constructor of the panel. The bounds the host sets here become the size of
    // the box, which is checked as 70 by 35 below.
    doc.OnPanelCreate = [&](TSender sender, const std::string& name, const std::string& type, const std::string& src,
                            TEmbeddedPanel* panel) {
        EXPECT_EQ(sender, viewer.Sender());
        created.push_back(name + "|" + type + "|" + src);
        panel->SetBounds(panel->Left(), panel->Top(), 70, 35);
        panel->ShowPanel = false;
    };
    doc.OnPanelDestroy = [&](TSender sender, TEmbeddedPanel* panel) {
        EXPECT_EQ(sender, viewer.Sender());
        destroyed.push_back(panel);
    };

    auto good = AttributeList({{NameSy, "Chart_1"}, {TypeSy, "graph"}, {SrcSy, "data.txt"}, {AltSy, "A chart"}});
    // The host gets this name as written, but it cannot serve as the name of the window, which
    // stays empty.
    auto bad = AttributeList({{NameSy, "1 bad name"}});
    auto first = std::make_unique<TPanelObj>(doc, *good, 0);
    auto second = std::make_unique<TPanelObj>(doc, *bad, 1);
    EXPECT_EQ(created, (std::vector<std::string>{"Chart_1|graph|data.txt", "1 bad name||"}));
    EXPECT_EQ(first->Panel->Name, "Chart_1");
    EXPECT_EQ(second->Panel->Name, "");
    EXPECT_EQ(first->Alt, "A chart");
    EXPECT_EQ(first->BoxWidth, 70);
    EXPECT_EQ(first->BoxHeight, 35);
    EXPECT_EQ(first->Panel->Parent(), &paintPanel);
    EXPECT_EQ(first->Panel->BorderStyle(), plat::bsSingle);
    EXPECT_EQ(first->Panel->BevelOuter(), plat::bvNone);
    EXPECT_EQ(*doc.PanelList, (TPointerList<TPanelObj>{first.get(), second.get()}));

    // Kept only to compare the address the host was told about. The window itself is gone after
    // the next line and must not be used through this pointer.
    TEmbeddedPanel* window = first->Panel.get();
    first.reset();
    EXPECT_EQ(destroyed, (std::vector<TEmbeddedPanel*>{window}));
    EXPECT_EQ(*doc.PanelList, (TPointerList<TPanelObj>{second.get()}));
    // The freed panel has also left its parent window, where only the second one remains.
    EXPECT_EQ(paintPanel.ControlCount(), 1);
    second.reset();
}

// Follows the link between a print copy and the screen panel it came from, with either of them
// freed first.
TEST_F(FloatingObjects, PanelPrintCopyPrintsThroughTheHostUntilTheScreenPanelGoes)
{
    TDocumentOwner viewer;
    doc.Viewer = &viewer;
    std::vector<TEmbeddedPanel*> painted;
    // The handler is set on the screen document and not on the print document, yet printing the
    // copy reaches it and hands over the screen's panel. The bitmap has the measured size: half of
    // 320 is 160, and the ratio of 0.5 gives 80.
    doc.OnPanelPrint = [&](TSender sender, TEmbeddedPanel* panel, const plat::TBitmap* bitmap) {
        EXPECT_EQ(sender, viewer.Sender());
        EXPECT_EQ(bitmap->Width(), 160);
        EXPECT_EQ(bitmap->Height(), 80);
        panel->SetColor(panel->Color()); // touches the screen panel: the sanitizer build catches a freed one
        painted.push_back(panel);
    };
    auto attrs = AttributeList({{WidthSy, "50%"}, {RatioSy, "0.5"}, {AltSy, "Chart"}, {HSpaceSy, "5"}});
    auto screen = std::make_unique<TPanelObj>(doc, *attrs, 2);
    screen->Measure(320);
    // The colour is changed after construction, so finding it in the copy shows that it came from
    // the live window and not from the attributes.
    screen->Panel->SetColor(0x00C0FFEE);

    TestDoc printDoc;
    printDoc.IsPrintCopy = true;
    TImageObjList screenList;
    screenList.Add(std::move(screen));
    auto copies = TImageObjList::CreateClone(printDoc, screenList);
    ASSERT_EQ(copies->Count(), 1);
    auto* copy = dynamic_cast<TPanelObj*>(copies->Items(0));
    ASSERT_NE(copy, nullptr);
    auto* source = dynamic_cast<TPanelObj*>(screenList.Items(0));
    // The copy has a window of its own and in addition remembers the screen's window, which is the
    // one given to the host for printing.
    EXPECT_EQ(copy->SourcePanel, source->Panel.get());
    EXPECT_NE(copy->Panel.get(), source->Panel.get());
    EXPECT_EQ(copy->BoxWidth, 160);
    EXPECT_EQ(copy->BoxHeight, 80);
    EXPECT_EQ(copy->LeftSpace, 5);
    EXPECT_EQ(copy->TextPos, 2);
    EXPECT_EQ(copy->Panel->Color(), 0x00C0FFEE);
    EXPECT_TRUE(copy->SpecWidthIsPercent);
    EXPECT_EQ(copy->Ratio, 0.5);
    // A print copy does not enter itself in the panel list of its document.
    EXPECT_TRUE(printDoc.PanelList->empty());

    auto printer = Canvas();
    copy->PrintPaint(*printer, 100, 200);
    EXPECT_EQ(painted, (std::vector<TEmbeddedPanel*>{source->Panel.get()}));
    // When the host prints the panel, the ALT text is not drawn as well.
    EXPECT_TRUE(printer->TextCalls().empty());

    // The screen document drops its panel while the print copy still lives.
    screenList.Delete(0);
    // Destroying the screen panel has to clear this pointer in the copy, or the next print would
    // hand the host a freed window.
    EXPECT_EQ(copy->SourcePanel, nullptr);
    printer->Calls().clear();
    copy->PrintPaint(*printer, 100, 200);
    EXPECT_EQ(painted.size(), 1u);
    const auto shapes = Shapes(printer->Calls());
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes[0].Kind, plat::TDrawKind::FillRect);
    // Without a host picture the copy fills its box itself: 100 + 160 = 260 and 200 + 80 = 280.
    // The ALT text follows, 15 pixels in from the left edge.
    EXPECT_EQ(shapes[0].Rect, plat::Rect(100, 200, 260, 280));
    EXPECT_EQ(shapes[0].Color, 0x00C0FFEEu & 0xFFFFFF);
    const auto texts = printer->TextCalls();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].X, 115);
    EXPECT_EQ(texts[0].Text.substr(0, 5), "Chart");
    // The caller's canvas is left with a black pen and a solid brush, so what is printed next does
    // not inherit the panel's settings.
    EXPECT_EQ(printer->Pen().Color(), plat::clBlack);
    EXPECT_EQ(printer->Brush().Style(), plat::bsSolid);

    // Gone the other way round: the screen panel must not reach a freed copy.
    auto again = std::make_unique<TPanelObj>(doc, *attrs, 0);
    TestDoc secondPrint;
    secondPrint.IsPrintCopy = true;
    auto lone = TPanelObj::CreateClone(secondPrint, *again);
    // The copy goes first here, so the screen panel, freed after it, must already have forgotten
    // it. There is no value to compare: the step passes if neither destructor touches the other's
    // memory.
    lone.reset();
    again.reset();

    copy->Panel->ShowPanel = false;
    printer->Calls().clear();
    copy->PrintPaint(*printer, 0, 0);
    EXPECT_TRUE(printer->Calls().empty()) << "a panel the host hid is not printed";
}

// Compares a copy with its source field by field. A field added to the image that printing needs
// should be checked here as well.
TEST_F(FloatingObjects, ImageCopiesForPrintingTakeSizeAndPictureButNoCacheUse)
{
    auto attrs = AttributeList({{AltSy, "x"},
                                {WidthSy, "40%"},
                                {HeightSy, "30"},
                                {UseMapSy, "#m"},
                                {IsMapSy, ""},
                                {BorderSy, "0"},
                                {TranspSy, ""},
                                {AlignSy, "left"},
                                {HSpaceSy, "6"},
                                {VSpaceSy, "2"}});
    TImageObj source(doc, *attrs, 9);
    auto canvas = Canvas();
    source.Measure(*canvas, 500, nullptr);
    // Set by hand to a value that nothing else produces, so finding it in the copy proves that it
    // was carried over.
    source.FloatX = 17;

    TestDoc printDoc;
    auto copy = TImageObj::CreateClone(printDoc, source);
    EXPECT_EQ(copy->Document, &printDoc);
    EXPECT_EQ(copy->TextPos, 9);
    EXPECT_EQ(copy->BoxWidth, source.BoxWidth);
    EXPECT_EQ(copy->BoxHeight, source.BoxHeight);
    EXPECT_EQ(copy->AlignKind, 5);
    EXPECT_EQ(copy->FloatX, 17);
    EXPECT_EQ(copy->LeftSpace, 6);
    EXPECT_EQ(copy->RightSpace, 6);
    EXPECT_EQ(copy->TopSpace, 2);
    EXPECT_EQ(copy->BottomSpace, 2);
    EXPECT_EQ(copy->SizeSettled, source.SizeSettled);
    EXPECT_EQ(copy->DrawWidth, source.DrawWidth);
    EXPECT_EQ(copy->DrawHeight, source.DrawHeight);
    // The asked-for size travels as it was given, 40 with the percent flag, and not as the pixels
    // measured on screen.
    EXPECT_EQ(copy->SpecWidth, 40);
    EXPECT_TRUE(copy->SpecWidthIsPercent);
    EXPECT_EQ(copy->SpecHeight, 30);
    EXPECT_TRUE(copy->NoBorder);
    EXPECT_EQ(copy->Alt, "x");
    EXPECT_TRUE(copy->IsMap);
    EXPECT_EQ(copy->Transparent, 1);
    // A copy holds no cache use, so destroying it has nothing to give back.
    EXPECT_EQ(copy->CachedImage, nullptr);
    EXPECT_EQ(copy->PaletteCopy, nullptr);
}

TEST_F(FloatingObjects, UnlinkingTakesObjectsOutOfEveryDocumentList)
{
    doc.ShowImages = true;
    // Each picture is promised for later, which puts the image on the waiting list as soon as it
    // is measured.
    doc.Answer = [&](const std::string&, uint8_t&, bool& delayed, bool&, plat::TBitmap*&) -> plat::TGraphic* {
        delayed = true;
        return nullptr;
    };
    TImageObjList list;
    auto imageAttrs = AttributeList({{SrcSy, "later.gif"}, {IdSy, "pic"}});
    auto image = std::make_unique<TImageObj>(doc, *imageAttrs, 0);
    auto canvas = Canvas();
    image->Measure(*canvas, 500, nullptr);
    TImageObj* imagePtr = image.get();
    // Hovering and animation are entered directly, so that one image stands in all the lists at
    // once without a mouse or a real animation.
    doc.HoverImage = imagePtr;
    doc.AnimatedImages->push_back(imagePtr);
    auto panelAttrs = AttributeList({});
    list.Add(std::move(image));
    list.Add(std::make_unique<TPanelObj>(doc, *panelAttrs, 1));
    // A plain object that registers nowhere is added too, so unlinking has to cope with members
    // that are neither image nor panel.
    list.Add(At(2, 1, 1, 0));
    ASSERT_EQ(doc.PendingImages->Count(), 1);
    ASSERT_EQ(doc.IDNameList->Count(), 1);
    ASSERT_EQ(doc.PanelList->size(), 1u);

    // The objects stay alive and owned by the list. Only the document's references to them are
    // removed.
    list.UnlinkFromDocument();
    EXPECT_EQ(doc.HoverImage, nullptr);
    EXPECT_TRUE(doc.AnimatedImages->empty());
    EXPECT_EQ(doc.PendingImages->Count(), 0);
    EXPECT_EQ(doc.IDNameList->Count(), 0);
    EXPECT_TRUE(doc.PanelList->empty());

    // A name registered again afterwards belongs to someone else and stays.
    TChPosObj other(nullptr, 0);
    doc.IDNameList->AddObject("pic", &other);
    // This frees the image after it was unlinked. Its destructor must not remove the name a second
    // time, because the entry now points to another object.
    list.Delete(0);
    EXPECT_EQ(doc.IDNameList->Count(), 1);
}

} // namespace

// Checks that a print copy can still be measured and painted after both the screen image and the
// cache entry behind it are gone.
TEST_F(FloatingObjects, PrintCopyKeepsItsPicturesWhenTheScreenImageAndTheCacheGo)
{
    using testing_support::Rgb;
    const std::vector<Rgb> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<plat::TGraphic>()> picture; // nullptr: none to be had
        bool withMask;
        bool ownPicture; // the copy's picture is no longer the screen image's
    };
    // Only the broken picture may stay the same object in the copy, since it is a shared bitmap
    // that does not belong to the cache. The other two must be duplicated, or the copy would point
    // into the emptied cache.
    const std::vector<Case> cases = {
        {"still picture with a mask", [] { return std::make_unique<plat::TBitmap>(8, 6); }, true, true},
        {"animated picture",
         [&] {
             // Three frames of 8 by 6, hence 48 pixels each, all in one palette colour.
             std::vector<std::vector<uint8_t>> frames(3, std::vector<uint8_t>(48, 1));
             return std::unique_ptr<plat::TGraphic>(
                 plat::TGifImage::FromData(testing_support::Gif(8, 6, palette, frames)));
         },
         false, true},
        {"broken picture", nullptr, false, false},
    };
    doc.ShowImages = true;
    auto canvas = Canvas();
    for (const Case& c : cases) {
        // A new cache for each case. It stays empty for the broken picture, and the callback then
        // finds nothing to give.
        TStringBitmapList cache;
        if (c.picture) {
            // A black mask: every pixel shows.
            std::unique_ptr<plat::TBitmap> mask;
            if (c.withMask) {
                mask = std::make_unique<plat::TBitmap>(8, 6);
                mask->Canvas().Brush().SetColor(plat::clBlack);
                mask->Canvas().FillRect({0, 0, 8, 6});
            }
            auto item = std::make_unique<TBitmapItem>(c.picture(), std::move(mask), c.withMask ? 2 : 0);
            cache.AddItem("PIC", item);
        }
        doc.ImageCache = &cache;
        // Set anew in each turn because it refers to the cache of that turn. It passes on mask and
        // transparency as stored and takes a use through Fetch, as a document with a cache would.
        doc.Answer = [&](const std::string&, uint8_t& transparent, bool&, bool& fromCache,
                         plat::TBitmap*& mask) -> plat::TGraphic* {
            if (cache.Count() == 0)
                return nullptr;
            fromCache = true;
            mask = cache.Item(0)->Mask.get();
            transparent = cache.Item(0)->Transparency;
            return cache.Fetch(0);
        };
        auto attrs = AttributeList({{SrcSy, "pic"}, {WidthSy, "8"}, {HeightSy, "6"}});
        auto image = std::make_unique<TImageObj>(doc, *attrs, 0);
        image->Measure(*canvas, 500, nullptr);
        // Kept for comparing addresses only; the picture behind it may be freed later in the test.
        const plat::TGraphic* screenPicture = image->Image;
        ASSERT_NE(screenPicture, nullptr) << c.what;

        // The print document has no callback, so a copy that asked for its picture again would get
        // null and come out as the broken image. The width checked at the end would show that for
        // the first two cases.
        TestDoc printDoc;
        printDoc.IsPrintCopy = true;
        printDoc.Printing = true;
        printDoc.ShowImages = true;
        printDoc.ImageCache = &cache;
        auto copy = TImageObj::CreateClone(printDoc, *image);
        EXPECT_EQ(copy->Image != screenPicture, c.ownPicture) << c.what;
        // A mask is expected with the masked bitmap and also with the broken picture, which brings
        // its own.
        EXPECT_EQ(copy->Mask != nullptr, c.withMask || !c.picture) << c.what;

        // The screen document moves on and its cache is emptied while the copy still prints.
        image.reset();
        // The cache is emptied after the screen image has gone, so that image could still give its
        // use back to an existing entry.
        cache.Clear();
        auto printer = Canvas();
        copy->Measure(*printer, 500, nullptr);
        copy->Paint(*printer, 10, 10, 20, nullptr);
        EXPECT_FALSE(printer->Calls().empty()) << c.what;
        ASSERT_NE(copy->Image, nullptr) << c.what;
        // The width comes from the picture the copy kept: 8 for the cached ones, or that of the
        // shared broken bitmap.
        EXPECT_EQ(copy->Image->Width(), c.picture ? 8 : BrokenImageBitmap->Width()) << c.what;
        // The cache ends with this turn of the loop while the document lives on, so the document
        // must not keep its address.
        doc.ImageCache = nullptr;
    }
}
