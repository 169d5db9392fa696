/*
 * Checks how form controls are built from attributes, how they behave as windows in a paint panel,
 * and which events they raise. The tests make their controls through FormDoc, which adds them to a
 * document with an open parse, and then read back the control's fields, the platform window behind
 * it or the recorded events. FormDoc appends to one event list for its whole life, so a test
 * clears that list before the step it wants to measure. The last test fills a control list of its
 * own and asks it about character positions.
 */
#include "form_fixture.h"

#include "html/forms/form_control_list.h"
#include "html/layout/image_obj.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace html;
using forms_test::ControlEvent;
using forms_test::FormDoc;
using testing_support::AttrSpec;

TEST(FormControls, ConstructionTakesTheAttributes)
{
    struct EditCase
    {
        const char* size;
        int expected;
    };
    // SIZE is read as a number; one written as "width, height" counts by its first part, 20 when that is none.
    const std::vector<EditCase> sizes = {{"20", 20},     {"0", 15},      {"-4", 15},   {"wide", 15},
                                         {"x y,z", 20},  {"0 ,2", 0},    {" 9,9", 15}, {"abc,d e", 20},
                                         {"5000", 1000}, {"1001", 1000}, {"7,", 7},    {"a,b", 15}};
    FormDoc doc;
    // Without a comma, zero, negative numbers and words fall back to 15, and 1001 and 5000 are
    // both cut to 1000. With a comma the zero of "0 ,2" is kept, though "0" alone becomes 15.
    for (const EditCase& c : sizes)
        EXPECT_EQ(doc.Edit({{SizeSy, c.size}}).EditSize, c.expected) << c.size;

    // The type argument decides the masking, not an attribute: "password" gives an asterisk and
    // "text" gives 0, which means the characters are shown.
    TEditFormControlObj& password = doc.Edit({{ValueSy, "secret"}, {MaxLengthSy, "8"}}, "password");
    EXPECT_EQ(password.Edit()->PasswordChar(), '*');
    EXPECT_EQ(password.Edit()->MaxLength(), 8);
    EXPECT_EQ(password.Edit()->Text(), "secret");
    EXPECT_EQ(doc.Edit({}, "text").Edit()->PasswordChar(), 0);

    struct ButtonCase
    {
        const char* type;
        const char* value;
        TButtonFormControlObj::TButtonKind kind;
        const char* caption;
    };
    // An empty VALUE leaves the caption to the kind, and an unknown type such as "other" counts as
    // Plain. A VALUE with text replaces the caption but not the kind, as the "Send" row shows.
    const std::vector<ButtonCase> buttons = {{"submit", "", TButtonFormControlObj::Submit, "Submit"},
                                             {"reset", "", TButtonFormControlObj::Reset, "Reset"},
                                             {"button", "", TButtonFormControlObj::Plain, "Button"},
                                             {"other", "", TButtonFormControlObj::Plain, "Button"},
                                             {"submit", "Send", TButtonFormControlObj::Submit, "Send"}};
    for (const ButtonCase& c : buttons) {
        TButtonFormControlObj& b = doc.Button({{ValueSy, c.value}}, c.type);
        EXPECT_EQ(b.ButtonKind, c.kind) << c.type;
        EXPECT_EQ(b.Button->Caption(), c.caption) << c.type;
    }

    // CHECKED counts by being there, so its empty text still checks the box. VALUE is left out
    // here, which is what makes "on" the default.
    TCheckBoxFormControlObj& box = doc.CheckBox({{CheckedSy, ""}});
    EXPECT_EQ(box.ValueText, "on");
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(box.InitChecked);
    EXPECT_EQ(box.AlignKind, TFormControlObj::AlignBaseline);
    EXPECT_EQ(doc.CheckBox({{ValueSy, ""}}).ValueText, "") << "a VALUE that is given stays, even empty";
    // A radio has two windows: WinCtl is the panel that gets placed and sized, and WindowControl()
    // is the button inside it. Focus and clicks belong to the button, geometry to the panel.
    TRadioButtonFormControlObj& radio = doc.Radio({{NameSy, "Grp"}});
    EXPECT_EQ(radio.Button->GroupName, "Grp");
    EXPECT_FALSE(radio.Checked());
    EXPECT_EQ(radio.WindowControl(), radio.Button);
    EXPECT_EQ(radio.Button->Parent(), radio.WinCtl.get()) << "the button stands alone on its panel";
    EXPECT_EQ(radio.WinCtl->Width(), 13);
    EXPECT_EQ(radio.WinCtl->Height(), 14);
    EXPECT_EQ(doc.Hidden({}).AlignKind, TFormControlObj::AlignBottom);

    struct AreaCase
    {
        std::vector<AttrSpec> attributes;
        TTextAreaFormControlObj::TWrapKind wrap;
        int rows, cols;
        bool wordWrap;
        plat::TScrollStyle bars;
    };
    // WRAP is matched without regard to case. Only "off" stops the word wrap, and then long lines
    // need the horizontal bar too, hence ssBoth. "virtual" gives the same WrapSoft as no attribute
    // at all. Missing ROWS and COLS become 5 and 30, and ROWS of 2000 is limited to 1000.
    const std::vector<AreaCase> areas = {
        {{}, TTextAreaFormControlObj::WrapSoft, 5, 30, true, plat::ssVertical},
        {{{WrapSy, "OFF"}, {RowsSy, "3"}, {ColsSy, "40"}},
         TTextAreaFormControlObj::WrapOff,
         3,
         40,
         false,
         plat::ssBoth},
        {{{WrapSy, "Hard"}}, TTextAreaFormControlObj::WrapHard, 5, 30, true, plat::ssVertical},
        {{{WrapSy, "virtual"}, {RowsSy, "2000"}}, TTextAreaFormControlObj::WrapSoft, 1000, 30, true, plat::ssVertical},
    };
    for (const AreaCase& c : areas) {
        TTextAreaFormControlObj& area = doc.TextArea(c.attributes, "");
        EXPECT_EQ(area.WrapKind, c.wrap);
        EXPECT_EQ(area.Rows, c.rows);
        EXPECT_EQ(area.Cols, c.cols);
        EXPECT_EQ(area.Memo()->WordWrap(), c.wordWrap);
        EXPECT_EQ(area.Memo()->ScrollBars(), c.bars);
    }
}

TEST(FormControls, WindowsWaitOnThePaintPanelAndGoWithTheirControl)
{
    FormDoc doc;
    // The form has to be open before the controls are made, because the test later deletes one
    // through the form's own Controls list.
    doc.OpenForm({});
    TEditFormControlObj& edit = doc.Edit({{IdSy, "Search"}, {NameSy, "q"}});
    THiddenFormControlObj& hidden = doc.Hidden({{IdSy, "h1"}});
    EXPECT_EQ(edit.WinCtl->Parent(), &doc.panel);
    // A new window starts above the visible part of the panel, so it cannot be seen before it is
    // given a place.
    EXPECT_EQ(edit.WinCtl->Top(), -400);
    // A hidden control has no window at all, so code that walks over the controls must expect null
    // from both.
    EXPECT_EQ(hidden.WinCtl, nullptr);
    EXPECT_EQ(hidden.WindowControl(), nullptr);
    EXPECT_EQ(edit.IdText, "Search");
    int index;
    // The id was written "Search" and is found as "search", so lookups ignore case. Find also sets
    // index, which is used only once the name is known to be there.
    ASSERT_TRUE(doc.IDNameList->Find("search", index));
    EXPECT_EQ(doc.IDNameList->Objects(index), &edit);
    // The id list holds the control itself, so a new TopY shows at once through PositionY() and
    // the entry needs no update.
    edit.TopY = 345;
    EXPECT_EQ(doc.IDNameList->Objects(index)->PositionY(), 345);
    EXPECT_EQ(*doc.FormControlList, (TPointerList<TFormControlObj>{&edit, &hidden}));

    const int children = doc.panel.ControlCount();
    // Deleting the control from its form destroys it, and with it go its window, its id and its
    // place in the document's control list. The reference edit is dead from here on; only hidden
    // may still be used.
    doc.Forms->Items(0)->Controls.Delete(0);
    EXPECT_EQ(doc.panel.ControlCount(), children - 1);
    EXPECT_FALSE(doc.IDNameList->Find("search", index));
    EXPECT_TRUE(doc.IDNameList->Find("h1", index));
    EXPECT_EQ(*doc.FormControlList, (TPointerList<TFormControlObj>{&hidden}));
}

TEST(FormControls, FocusAndClicksRaiseTheDocumentsEvents)
{
    FormDoc doc;
    doc.OpenForm({});
    TEditFormControlObj& edit =
        doc.Edit({{OnFocusSy, "f()"}, {OnBlurSy, "b()"}, {OnChangeSy, "c()"}, {OnClickSy, "k()"}, {ValueSy, "v"}});
    TCheckBoxFormControlObj& quiet = doc.CheckBox({});
    TCheckBoxFormControlObj& placed = doc.CheckBox({});
    // The two check boxes differ in Placed: this one must keep its position when the focus moves,
    // while quiet, which is hidden and unplaced, must be made reachable again.
    placed.Placed = true;
    placed.WinCtl->SetLeft(50);
    quiet.WinCtl->Hide();

    edit.Edit()->SetFocus();
    EXPECT_TRUE(edit.HasFocus);
    // "enter" comes first and carries no text; "focus" follows with the text of ONFOCUS.
    EXPECT_EQ(doc.events, (std::vector<ControlEvent>{{"enter", &edit, ""}, {"focus", &edit, "f()"}}));
    // The unplaced windows are parked off the panel where the focus can still reach them.
    EXPECT_TRUE(quiet.WinCtl->Visible());
    EXPECT_EQ(quiet.WinCtl->Left(), -4000);
    EXPECT_EQ(placed.WinCtl->Left(), 50);

    doc.events.clear();
    // The typed key makes the text differ from the "v" held when the focus came. Moving on to
    // quiet then raises the change before the blur, and both before quiet's own "enter".
    QTest::keyClicks(edit.Edit()->Widget(), "w");
    quiet.WinCtl->SetFocus();
    EXPECT_FALSE(edit.HasFocus);
    // One call in total, although the focus has moved twice by now.
    EXPECT_EQ(doc.hideCalls, 1);
    EXPECT_EQ(doc.events,
              (std::vector<ControlEvent>{{"change", &edit, "c()"}, {"blur", &edit, "b()"}, {"enter", &quiet, ""}}))
        << "a control without ONFOCUS raises no focus event";

    // Leaving without a change raises none.
    doc.events.clear();
    edit.Edit()->SetFocus();
    quiet.WinCtl->SetFocus();
    // The four are enter and focus for edit, then blur for edit and enter for quiet. The "w" typed
    // earlier no longer counts, since the value is saved afresh when the focus comes back.
    EXPECT_EQ(doc.events.size(), 4u);
    EXPECT_EQ(std::count(doc.events.begin(), doc.events.end(), ControlEvent{"change", &edit, "c()"}), 0);

    doc.events.clear();
    // quiet already has the focus from the step above, so the click brings no second "enter".
    QTest::mouseClick(quiet.WinCtl->Widget(), Qt::LeftButton);
    EXPECT_EQ(doc.events, (std::vector<ControlEvent>{{"click", &quiet, ""}})) << "told also without ONCLICK";
}

TEST(FormControls, ChangeEventsCompareWithTheValueAtTheFocus)
{
    FormDoc doc;
    doc.OpenForm({});
    auto& list = doc.Select<TListBoxFormControlObj>({{MultipleSy, ""}, {OnChangeSy, "l"}}, {{"a", "1"}, {"b", "2"}});
    auto& combo = doc.Select<TComboFormControlObj>({{OnChangeSy, "d"}}, {{"a", "1"}, {"b", "2"}});
    TTextAreaFormControlObj& area = doc.TextArea({{OnChangeSy, "t"}}, "text");
    TRadioButtonFormControlObj& r1 = doc.Radio({{NameSy, "r"}, {OnChangeSy, "r1"}, {CheckedSy, ""}});
    TRadioButtonFormControlObj& r2 = doc.Radio({{NameSy, "r"}});

    struct Case
    {
        TFormControlObj* control;
        std::function<void()> change;
        const char* text;
    };
    // These changes are made directly on the controls and raise no event by themselves, so a
    // "change" in the record can only come from CheckChanged().
    const std::vector<Case> cases = {
        {&list, [&] { static_cast<plat::TListBox&>(*list.WinCtl).SetSelected(1, true); }, "l"},
        {&combo, [&] { static_cast<plat::TComboBox&>(*combo.WinCtl).SetItemIndex(1); }, "d"},
        {&area, [&] { area.Memo()->SetText("other"); }, "t"},
        {&r1, [&] { r1.SetChecked(false); }, "r1"},
    };
    // SaveValue() takes the value to compare with. The first CheckChanged() finds it unaltered and
    // stays silent; the second, after the change, raises exactly one event with the control's
    // ONCHANGE text.
    for (const Case& c : cases) {
        c.control->SaveValue();
        doc.events.clear();
        c.control->CheckChanged();
        EXPECT_TRUE(doc.events.empty()) << c.text;
        c.change();
        c.control->CheckChanged();
        EXPECT_EQ(doc.events, (std::vector<ControlEvent>{{"change", c.control, c.text}}));
    }

    // A radio unchecked by a click on another of its group is told when it had been saved as checked.
    r1.SetChecked(true);
    // The last case above left r1 unchecked, so it is checked again and saved in that state. The
    // click on r2 then unchecks it, and r1's change is told between r2's "enter" and "click". r2
    // changes as well but has no ONCHANGE.
    r1.SaveValue();
    doc.events.clear();
    QTest::mouseClick(r2.Button->Widget(), Qt::LeftButton);
    EXPECT_EQ(doc.events, (std::vector<ControlEvent>{{"enter", &r2, ""}, {"change", &r1, "r1"}, {"click", &r2, ""}}));
}

TEST(FormControls, APrintCopyTakesNoFocus)
{
    FormDoc doc;
    doc.IsPrintCopy = true;
    TEditFormControlObj& edit = doc.Edit({{OnFocusSy, "f"}});
    // The same call raises "enter" and "focus" in an ordinary document. In a print copy not even
    // "enter" may appear, and HasFocus stays false.
    edit.Edit()->SetFocus();
    EXPECT_FALSE(edit.HasFocus);
    EXPECT_TRUE(doc.events.empty());
}

TEST(FormControls, StyleGivesMarginsSizeAndAlignment)
{
    FormDoc doc;
    TEditFormControlObj& edit = doc.Edit({});
    edit.ApplyStyle(doc.Style({{"margin-left", "7px"},
                               {"margin-right", "10%"},
                               {"width", "50%"},
                               {"height", "2em"},
                               {"vertical-align", "middle"}}));
    EXPECT_EQ(edit.MarginLeft, 7);
    // 10% of 200 is 20, and 50% for the width below is 100. The base is not the width of the
    // panel, which is 300.
    EXPECT_EQ(edit.MarginRight, 20) << "percentages of 200 pixels";
    EXPECT_EQ(edit.StyleWidth, 100);
    // The height in em depends on the font, so only its being set is checked.
    EXPECT_GT(edit.StyleHeight, 0);
    EXPECT_EQ(edit.AlignKind, TFormControlObj::AlignMiddle);

    TEditFormControlObj& plain = doc.Edit({});
    // A width of 0 and a height of "auto" both end as 0, the same as having no size from the
    // style.
    plain.ApplyStyle(doc.Style({{"width", "0"}, {"height", "auto"}}));
    EXPECT_EQ(plain.StyleWidth, 0);
    EXPECT_EQ(plain.StyleHeight, 0);
    EXPECT_EQ(plain.MarginLeft, 0);
    EXPECT_EQ(plain.AlignKind, TFormControlObj::AlignBottom);

    auto attributes = forms_test::AttributeList({{SrcSy, "go.gif"}});
    TImageObj picture(doc, *attributes, 0);
    TImageFormControlObj& image = doc.Image({});
    // The picture must be attached before ApplyStyle(), because the size and alignment are passed
    // on to it.
    image.Image = &picture;
    image.ApplyStyle(doc.Style({{"width", "40px"}, {"height", "30px"}, {"vertical-align", "top"}}));
    EXPECT_EQ(picture.SpecWidth, 40);
    EXPECT_EQ(picture.SpecHeight, 30);
    EXPECT_EQ(picture.AlignKind, TFormControlObj::AlignTop);
}

TEST(FormControlList, AnswersByCharacterPosition)
{
    FormDoc doc;
    TFormControlList list;
    // 9999 is the answer when no control follows, for an empty list as well as behind the last
    // control.
    EXPECT_EQ(list.DistanceToNextControl(0), 9999);
    TEditFormControlObj& a = doc.Edit({}, "text", 3);
    a.MarginLeft = 2;
    a.MarginRight = 5;
    a.WinCtl->SetBounds(0, 0, 80, 22);
    TCheckBoxFormControlObj& b = doc.CheckBox({}, 10);
    list.push_back(&a);
    list.push_back(&b);

    struct Case
    {
        int pos;
        TFormControlObj* at;
        int height, width, distance;
    };
    // The controls stand at 3 and 10. From 4 the next one is 10 - 4 = 6 away, at a control the
    // distance is 0, and from 11 on there is none. Sizes are -1 where no control stands.
    const std::vector<Case> cases = {
        {0, nullptr, -1, -1, 3}, {3, &a, 22, 80, 0},          {4, nullptr, -1, -1, 6},
        {10, &b, 13, 13, 0},     {11, nullptr, -1, -1, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.ControlAt(c.pos), c.at) << c.pos;
        AlignKind align = 0;
        EXPECT_EQ(list.ControlHeightAt(c.pos, align), c.height) << c.pos;
        if (c.at) {
            EXPECT_EQ(align, c.at->AlignKind);
        }
        int left = -1, right = -1;
        // The margins come back through left and right and are not part of the result: a answers
        // 80, with 2 and 5 beside it.
        EXPECT_EQ(list.ControlWidthAt(c.pos, left, right), c.width) << c.pos;
        if (c.at == &a) {
            EXPECT_EQ(std::make_pair(left, right), std::make_pair(2, 5));
        }
        EXPECT_EQ(list.DistanceToNextControl(c.pos), c.distance) << c.pos;
    }
    // Only positions greater than the argument move, each down by one: a at 3 stays and b goes
    // from 10 to 9. With 2 as the argument both move, to 2 and 8.
    list.ShiftPositionsAfter(3);
    EXPECT_EQ(a.CharPos, 3);
    EXPECT_EQ(b.CharPos, 9);
    list.ShiftPositionsAfter(2);
    EXPECT_EQ(a.CharPos, 2);
    EXPECT_EQ(b.CharPos, 8);
}
