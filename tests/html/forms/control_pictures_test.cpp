/*
 * Prints form controls through PrintPaint onto a recording canvas and compares the recorded draw
 * calls with worked-out positions, so no screen or image is needed. Print() paints one control at
 * a fixed offset and hands back the record; the small helpers then pick out the black pixels, the
 * ellipses or the texts. The tests set the bounds by hand where the expected numbers depend on
 * them. The last test records the controls first, destroys their form and then expects the print
 * copies to draw the same.
 */
#include "form_fixture.h"

#include "html/forms/control_picture.h"
#include "platform/gui/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace html;
using forms_test::FormDoc;

namespace {

// The fixture's inputs: 10 points, ascent 13, lines 16 high.
constexpr int Ascent = 13;
// Where each control is painted. The two differ and neither is zero, so a picture that ignores the
// offset or swaps the axes cannot match.
constexpr int X = 100, Y = 50;

// Holds the recorded calls by value, because the canvas they come from ends with Print().
struct Printed
{
    std::vector<plat::TDrawCall> calls;
    std::vector<plat::TDrawCall> texts;
};

// The pen and brush get odd colours first, so a control that changes them without restoring them
// is noticed. The checks do not stop the test, and the record is returned either way.
Printed Print(TFormControlObj& control)
{
    plat::TRecordingCanvas canvas(style_test::EmIsPixelSizeProvider());
    canvas.Pen().SetColor(0x123456);
    canvas.Brush().SetColor(0x654321);
    control.PrintPaint(canvas, X, Y);
    EXPECT_EQ(canvas.Pen().Color(), 0x123456u) << "pen given back";
    EXPECT_EQ(canvas.Brush().Color(), 0x654321u) << "brush given back";
    return {canvas.Calls(), canvas.TextCalls()};
}

// Gives positions relative to the control's corner, unlike the other helpers. The set drops order
// and duplicates, so a pixel where two strokes meet counts once. Black lines and ellipses are left
// out.
std::set<std::pair<int, int>> BlackPixels(const Printed& p)
{
    std::set<std::pair<int, int>> points;
    for (const plat::TDrawCall& c : p.calls)
        if (c.Kind == plat::TDrawKind::Pixels && c.Color == plat::clBlack)
            for (const plat::TPoint& pt : c.Points)
                points.insert({pt.X - X, pt.Y - Y});
    return points;
}

// Boxes stay in canvas coordinates and in drawing order, so expected values must include X and Y.
std::vector<plat::TRect> Ellipses(const Printed& p, plat::TColor color)
{
    std::vector<plat::TRect> boxes;
    for (const plat::TDrawCall& c : p.calls)
        if (c.Kind == plat::TDrawKind::Ellipse && c.Color == color)
            boxes.push_back(c.Rect);
    return boxes;
}

// Each text call as "text@x,top clipped to left,top,right,bottom".
std::vector<std::string> Texts(const Printed& p)
{
    std::vector<std::string> out;
    for (const plat::TDrawCall& c : p.texts) {
        // The record holds the baseline, so the ascent is taken off to get the top of the line: a
        // baseline of 67 gives 54. A text drawn without a clip gets no " in" part and so cannot
        // match a clipped one.
        std::string s = c.Text + "@" + std::to_string(c.X) + "," + std::to_string(c.Baseline - Ascent);
        if (c.Clipped)
            s += " in " + std::to_string(c.Clip.Left) + "," + std::to_string(c.Clip.Top) + "," +
                 std::to_string(c.Clip.Right) + "," + std::to_string(c.Clip.Bottom);
        out.push_back(s);
    }
    return out;
}

} // namespace

TEST(ControlPictures, EditsPrintTheirTextOrStarsInsideTheFrame)
{
    FormDoc doc;
    TEditFormControlObj& plain = doc.Edit({{ValueSy, "Hello"}});
    TEditFormControlObj& password = doc.Edit({{ValueSy, "secret"}}, "password");
    for (TEditFormControlObj* e : {&plain, &password})
        e->WinCtl->SetBounds(0, 0, 120, 24);
    // The edit covers 100,50 to 220,74. The clip takes 4 off the left and 8 off the right but
    // keeps the full height. The 16 pixel line leaves 4 above and 4 below, so its top is at 54.
    const std::string inside = " in 104,50,212,74";
    EXPECT_EQ(Texts(Print(plain)), std::vector<std::string>{"Hello@104,54" + inside});
    EXPECT_EQ(Texts(Print(password)), std::vector<std::string>{"******@104,54" + inside});
    const Printed frame = Print(plain);
    ASSERT_FALSE(frame.calls.empty());
    // The white background has to be the first call, or it would cover what was drawn before it.
    EXPECT_EQ(frame.calls[0].Kind, plat::TDrawKind::FillRect);
    EXPECT_EQ(frame.calls[0].Color, plat::clWhite);
}

TEST(ControlPictures, CheckBoxesAndRadioButtonsShowTheirState)
{
    FormDoc doc;
    TCheckBoxFormControlObj& box = doc.CheckBox({});
    EXPECT_TRUE(BlackPixels(Print(box)).empty());
    box.SetChecked(true);
    // The tick runs from the left middle down two pixels and up to the right; line ends are left out.
    const int m = 13 / 2;
    // With m = 6 the tick goes down through (3,6), (4,7) and (5,8), then up through (6,7), (7,6)
    // and (8,5).
    EXPECT_EQ(BlackPixels(Print(box)),
              (std::set<std::pair<int, int>>{{3, m}, {4, m + 1}, {5, m + 2}, {6, m + 1}, {7, m}, {8, m - 1}}));

    TRadioButtonFormControlObj& radio = doc.Radio({});
    const Printed off = Print(radio);
    EXPECT_EQ(Ellipses(off, plat::clWhite), (std::vector<plat::TRect>{{X, Y, X + 14, Y + 14}}));
    EXPECT_TRUE(Ellipses(off, plat::clBlack).empty());
    int rings = 0;
    for (const plat::TDrawCall& c : off.calls)
        rings += c.Kind == plat::TDrawKind::Polyline;
    EXPECT_EQ(rings, 2) << "two half rings";
    radio.SetChecked(true);
    // The dot is 4 pixels wide and leaves 5 on each side of the 14 pixel circle.
    EXPECT_EQ(Ellipses(Print(radio), plat::clBlack), (std::vector<plat::TRect>{{X + 5, Y + 5, X + 9, Y + 9}}));
}

TEST(ControlPictures, ListsAndTextAreasPrintTheRowsTheyShow)
{
    FormDoc doc;
    std::vector<FormDoc::Option> options;
    for (const char* t : {"zero", "one", "two", "three", "four"})
        options.push_back({t, t});
    auto& list = doc.Select<TListBoxFormControlObj>({{SizeSy, "3"}}, options);
    list.WinCtl->SetBounds(0, 0, 90, 60);
    // The 90 by 60 list loses 4 at the left and top and 8 at the right and bottom: 100 + 90 - 8 =
    // 182 and 50 + 60 - 8 = 102. The 48 pixels left hold three rows of 16, so the last two options
    // are not printed.
    const std::string clip = " in 104,54,182,102";
    EXPECT_EQ(Texts(Print(list)),
              (std::vector<std::string>{"zero@104,54" + clip, "one@104,70" + clip, "two@104,86" + clip}));

    // Only the chosen option is printed. Its line would reach down to 70, so the clip at 69 cuts
    // off the last pixel row.
    auto& drop = doc.Select<TComboFormControlObj>({}, {{"first", "1"}, {"second", "2", true}});
    drop.WinCtl->SetBounds(0, 0, 80, 22);
    EXPECT_EQ(Texts(Print(drop)), std::vector<std::string>{"second@104,54 in 104,54,172,69"});
    auto& empty = doc.Select<TComboFormControlObj>({}, {});
    const Printed none = Print(empty);
    EXPECT_TRUE(none.texts.empty());
    EXPECT_FALSE(none.calls.empty()) << "the frame is printed";

    TTextAreaFormControlObj& area = doc.TextArea({{RowsSy, "2"}, {WrapSy, "off"}}, "l1\r\nl2\r\nl3");
    area.WinCtl->SetBounds(0, 0, 200, 50);
    // The clip is 38 high and two rows take 32. A third would run from 86 to 102, past the clip's
    // end at 92, so "l3" is left out altogether.
    const std::string areaClip = " in 104,54,292,92";
    EXPECT_EQ(Texts(Print(area)), (std::vector<std::string>{"l1@104,54" + areaClip, "l2@104,70" + areaClip}));

    TButtonFormControlObj& button = doc.Button({{ValueSy, "OK"}}, "submit");
    // In numbers: 100 + 30 - 8 = 122 and 50 + (26 - 16) / 2 = 55. The clip is the whole button.
    button.WinCtl->SetBounds(0, 0, 60, 26);
    // Centred: half the width less half the caption's 16 pixels; the height of "A" centred in 26.
    EXPECT_EQ(Texts(Print(button)), std::vector<std::string>{"OK@122,55 in 100,50,160,76"});
}

TEST(ControlPictures, APrintCopyKeepsPrintingAfterItsControlIsGone)
{
    FormDoc doc;
    FormDoc copyDoc;
    doc.OpenForm({});
    TEditFormControlObj& edit = doc.Edit({{ValueSy, "kept"}}, "password");
    TCheckBoxFormControlObj& box = doc.CheckBox({{CheckedSy, ""}});
    auto& list = doc.Select<TListBoxFormControlObj>({{SizeSy, "2"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    TTextAreaFormControlObj& area = doc.TextArea({}, "text");
    TRadioButtonFormControlObj& radio = doc.Radio({{CheckedSy, ""}});
    edit.WinCtl->SetBounds(0, 0, 120, 24);
    edit.CharPos = 7;
    edit.MarginLeft = 3;
    edit.AlignKind = TFormControlObj::AlignMiddle;

    // Declared after both documents, so the copies are destroyed while the document they point to
    // still exists.
    std::vector<std::unique_ptr<TFormControlObj>> copies;
    std::vector<std::vector<plat::TDrawCall>> before;
    for (TFormControlObj* c : std::initializer_list<TFormControlObj*>{&edit, &box, &list, &area, &radio}) {
        copies.push_back(c->CreatePrintCopy(copyDoc));
        // Recorded in the same order as the copies, so one index serves both, and before the
        // originals are changed.
        before.push_back(Print(*c).calls);
    }
    EXPECT_EQ(copies[0]->ControlWidth(), 120);
    EXPECT_EQ(copies[0]->ControlHeight(), 24);
    EXPECT_EQ(copies[0]->CharPos, 7);
    EXPECT_EQ(copies[0]->MarginLeft, 3);
    EXPECT_EQ(copies[0]->AlignKind, TFormControlObj::AlignMiddle);
    // A copy has no window, so the width and height above must come from values it keeps itself.
    EXPECT_EQ(copies[0]->WinCtl, nullptr);
    EXPECT_EQ(copies[0]->Document, &copyDoc);
    EXPECT_TRUE(copyDoc.FormControlList->empty()) << "a print copy stands in no list";

    // The screen document is emptied, as a reload does.
    edit.Edit()->SetText("changed afterwards");
    // The references to the original controls must not be used after this line.
    doc.Forms.reset();
    EXPECT_TRUE(doc.FormControlList->empty());
    for (size_t i = 0; i < copies.size(); ++i) {
        const std::vector<plat::TDrawCall> after = Print(*copies[i]).calls;
        ASSERT_EQ(after.size(), before[i].size()) << i;
        for (size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].Kind, before[i][k].Kind) << i;
            EXPECT_EQ(after[k].Text, before[i][k].Text) << i;
            EXPECT_EQ(after[k].Rect, before[i][k].Rect) << i;
        }
    }
}
