/*
 * Checks the sizes that SetControlSizes gives to the windows of a form's controls. The controls
 * are made and styled first, then one call on the form sizes them, and the window is measured. The
 * first two tests use a recording canvas with fixed metrics, so each expected size can be worked
 * out by hand. The last one measures with real Qt fonts and takes its expected values from the
 * fonts of the widgets themselves.
 */
#include "form_fixture.h"

#include "platform/gui/qt_canvas.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <functional>

using namespace html;
using forms_test::FormDoc;
using testing_support::AttrSpec;

namespace {

using Declarations = FormDoc::Declarations;

// The fixed metrics of the fixture: every byte 8 pixels wide, "A" 16 high in the font of inputs.
constexpr int CharWidth = 8, LineHeight = 16;

// One row of the table. The two -1 values work differently: a width of -1 is not checked at all,
// while a height of -1 must equal the outer height from before the sizing. A row with height -1
// therefore needs clientHeight to be false.
struct SizeCase
{
    const char* what;
    std::function<TFormControlObj&(FormDoc&)> make;
    Declarations style;
    int width, height;              // -1: left as the window had it
    bool clientWidth, clientHeight; // the size is of the client area
};

} // namespace

TEST(ControlSizes, SizesFollowTheFontTheAttributesAndTheStyle)
{
    auto edit = [](const char* size) {
        // The return type must be written out, since a deduced one would drop the reference. The
        // lambda keeps only the pointer, so size has to outlive the table, as a string literal
        // does.
        return [size](FormDoc& d) -> TFormControlObj& { return d.Edit({{SizeSy, size}}); };
    };
    // "Go!" gives 3 * 8 + 20 = 44 by 16 + 8 = 24. A style width of 10 is taken although the
    // caption is wider, but a style height of 15 is dropped because it is less than the 16 pixel
    // line.
    auto button = [](FormDoc& d) -> TFormControlObj& { return d.Button({{ValueSy, "Go!"}}, "submit"); };
    // Without SIZE the rows follow the options: 3 for three, 8 for twelve and 1 for none. With
    // SIZE that number counts instead, up to 1000.
    auto list = [](int options, const char* size) {
        return [options, size](FormDoc& d) -> TFormControlObj& {
            std::vector<FormDoc::Option> o;
            // Only the second option is long, so the width must come from the longest option and
            // not from the first or last.
            for (int i = 0; i < options; ++i)
                o.push_back({i == 1 ? "a longer one" : "opt", "v"});
            std::vector<AttrSpec> a = {{MultipleSy, ""}};
            // A null size leaves the attribute out, which is a different case from an unreadable
            // value.
            if (size)
                a.push_back({SizeSy, size});
            return d.Select<TListBoxFormControlObj>(a, o);
        };
    };
    auto area = [](std::vector<AttrSpec> a) {
        // The attributes are captured by value, because the vector passed in is gone by the time
        // the table is run.
        return [a](FormDoc& d) -> TFormControlObj& { return d.TextArea(a, ""); };
    };
    const int longest = 12 * CharWidth; // "a longer one"
    // An edit of 20 is 20 * 8 + 5 = 165 wide. A size that is no number counts as 15 and one of
    // 5000 as 1000. Style sizes of 9 pixels are ignored for an edit. A text area sized by rows and
    // columns is measured inside its frame, but one sized by style is measured outside. A list's
    // height is the inner one in both cases.
    const std::vector<SizeCase> cases = {
        {"edit of 20", edit("20"), {}, 20 * CharWidth + 5, -1, false, false},
        {"edit without size", edit("none"), {}, 15 * CharWidth + 5, -1, false, false},
        {"edit beyond 1000", edit("5000"), {}, 1000 * CharWidth + 5, -1, false, false},
        {"edit styled", edit("20"), {{"width", "50px"}, {"height", "40px"}}, 50, 40, false, false},
        {"edit style too small",
         edit("20"),
         {{"width", "9px"}, {"height", "9px"}},
         20 * CharWidth + 5,
         -1,
         false,
         false},
        {"button", button, {}, 3 * CharWidth + 20, LineHeight + 8, false, false},
        {"button styled", button, {{"width", "10px"}, {"height", "25px"}}, 10, 25, false, false},
        {"button lower than its text", button, {{"height", "15px"}}, 3 * CharWidth + 20, LineHeight + 8, false, false},
        {"list of 3", list(3, nullptr), {}, plat::ScrollBarWidth + longest + 10, 3 * LineHeight, false, true},
        {"list of 12 shows 8", list(12, nullptr), {}, -1, 8 * LineHeight, false, true},
        {"list without options", list(0, nullptr), {}, plat::ScrollBarWidth + 3 + 10, LineHeight, false, true},
        {"list of size 2", list(3, "2"), {}, -1, 2 * LineHeight, false, true},
        {"list beyond 1000 rows", list(3, "5000"), {}, -1, 1000 * LineHeight, false, true},
        {"list styled", list(3, nullptr), {{"width", "70px"}, {"height", "50px"}}, 70, 50, false, true},
        {"text area", area({}), {}, 30 * CharWidth + 5, 5 * LineHeight + 5, true, true},
        {"text area of 2 by 4",
         area({{RowsSy, "2"}, {ColsSy, "4"}}),
         {},
         4 * CharWidth + 5,
         2 * LineHeight + 5,
         true,
         true},
        {"text area beyond 1000",
         area({{RowsSy, "3000"}, {ColsSy, "2000"}}),
         {},
         1000 * CharWidth + 5,
         1000 * LineHeight + 5,
         true,
         true},
        {"text area styled", area({}), {{"width", "99px"}, {"height", "33px"}}, 99, 33, false, false},
    };
    for (const SizeCase& c : cases) {
        // A fresh document for each row, so the form holds just the one control.
        FormDoc doc;
        TFormControlObj& control = c.make(doc);
        control.ApplyStyle(doc.Style(c.style));
        // Read after the style is applied and before the sizing, so that -1 tells whether
        // SetControlSizes itself left the height alone.
        const int oldHeight = control.WinCtl->Height();
        plat::TRecordingCanvas canvas(style_test::EmIsPixelSizeProvider());
        control.OwnerForm->SetControlSizes(canvas);
        plat::TWinControl& w = *control.WinCtl;
        if (c.width >= 0) {
            EXPECT_EQ(c.clientWidth ? w.ClientWidth() : w.Width(), c.width) << c.what;
        }
        EXPECT_EQ(c.clientHeight ? w.ClientHeight() : w.Height(), c.height >= 0 ? c.height : oldHeight) << c.what;
    }
}

TEST(ControlSizes, DropDownListIsAsWideAsItsLongestOption)
{
    FormDoc doc;
    auto& narrow = doc.Select<TComboFormControlObj>({}, {{"ab", "1"}});
    auto& wide = doc.Select<TComboFormControlObj>({}, {{"ab", "1"}, {"abcdefgh", "2"}});
    auto& styled = doc.Select<TComboFormControlObj>({}, {{"ab", "1"}});
    styled.ApplyStyle(doc.Style({{"width", "77px"}, {"height", "30px"}}));
    auto& low = doc.Select<TComboFormControlObj>({}, {{"ab", "1"}});
    low.ApplyStyle(doc.Style({{"height", "9px"}}));
    // Kept from before the sizing, to compare with afterwards.
    const int lowHeight = low.WinCtl->Height();
    plat::TRecordingCanvas canvas(style_test::EmIsPixelSizeProvider());
    // No form was opened, so all four lists belong to the implicit form and this one call sizes
    // them.
    doc.Forms->Items(0)->SetControlSizes(canvas);
    EXPECT_EQ(narrow.LongestOption, 2 * CharWidth);
    EXPECT_EQ(wide.LongestOption, 8 * CharWidth);
    EXPECT_GE(narrow.WinCtl->Width(), plat::ScrollBarWidth + 2 * CharWidth + 10);
    // Eight characters against two make 6 * 8 = 48 pixels more; whatever else the width contains
    // cancels out.
    EXPECT_EQ(wide.WinCtl->Width() - narrow.WinCtl->Width(), 6 * CharWidth);
    EXPECT_EQ(styled.WinCtl->Width(), 77);
    EXPECT_EQ(styled.WinCtl->Height(), 30);
    EXPECT_EQ(low.WinCtl->Height(), lowHeight) << "a style height of 9 leaves the height";
}

TEST(ControlSizes, RealFontsMeasureAsTheWindowsShowThem)
{
    FormDoc doc;
    // Stands before the first control is made, so that making and sizing both happen within the
    // scope.
    const plat::TScreenProviderScope qt(nullptr);
    TEditFormControlObj& edit = doc.Edit({{SizeSy, "20"}});
    TButtonFormControlObj& button = doc.Button({{ValueSy, "Send it now"}}, "submit");
    auto& list =
        doc.Select<TListBoxFormControlObj>({{MultipleSy, ""}}, {{"Mercury", "1"}, {"Venus", "2"}, {"Earth", "3"}});
    // Serves only for measuring text; nothing is drawn on it. It is declared before its canvas and
    // so outlives it.
    QImage image(10, 10, QImage::Format_RGB32);
    const std::unique_ptr<plat::TCanvas> canvas = plat::CreateImageCanvas(image);
    doc.Forms->Items(0)->SetControlSizes(*canvas);

    const QFontMetrics editFont(edit.WinCtl->Widget()->font());
    // The expected width uses the digit "0" in the widget's own font, so the test does not depend
    // on which fonts are installed.
    EXPECT_EQ(edit.WinCtl->Width(), 20 * editFont.horizontalAdvance('0') + 5);
    const QFontMetrics buttonFont(button.WinCtl->Widget()->font());
    EXPECT_EQ(button.WinCtl->Width(), buttonFont.horizontalAdvance("Send it now") + 20);
    const QFontMetrics listFont(list.WinCtl->Widget()->font());
    EXPECT_EQ(list.LongestOption, listFont.horizontalAdvance("Mercury"));
    // A row is ascent plus descent, without the font's extra line spacing.
    EXPECT_EQ(list.WinCtl->ClientHeight(), 3 * (listFont.ascent() + listFont.descent()));
    auto& box = static_cast<plat::TListBox&>(*list.WinCtl);
    // If the window's own rows were higher than the measured ones, the third would be cut off.
    EXPECT_LE(3 * box.ItemHeight(), box.ClientHeight()) << "three rows show";
}
