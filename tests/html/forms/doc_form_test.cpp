/*
 * Drives whole forms with Qt mouse and key events and with direct calls, and checks what they
 * submit, restore and reset. FormDoc builds the controls in page order and records the
 * submissions, the control events and the keys that reach the viewer. A control joins the open
 * form, or an implicit one if none has been opened. Pairs() lists the "name=value" strings a form
 * would give at that moment, which lets the tests look at its state without submitting.
 */
#include "form_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace html;
using forms_test::FormDoc;

TEST(DocForm, RadioNamesDifferingInCaseFormOneGroup)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    TRadioButtonFormControlObj& first = doc.Radio({{NameSy, "Colour"}, {ValueSy, "red"}, {CheckedSy, ""}});
    TRadioButtonFormControlObj& second = doc.Radio({{NameSy, "colour"}, {ValueSy, "green"}});
    // The page may mark several buttons of one group. First and third both start checked, so the
    // click on second has two to clear.
    TRadioButtonFormControlObj& third = doc.Radio({{NameSy, "COLOUR"}, {ValueSy, "blue"}, {CheckedSy, ""}});
    TRadioButtonFormControlObj& other = doc.Radio({{NameSy, "size"}, {ValueSy, "big"}, {CheckedSy, ""}});

    QTest::mouseClick(second.Button->Widget(), Qt::LeftButton);
    EXPECT_FALSE(first.Checked());
    EXPECT_TRUE(second.Checked());
    EXPECT_FALSE(third.Checked());
    EXPECT_TRUE(other.Checked()) << "another name is another group";
    // The pair carries the name as the checked button spells it, not as the first of the group
    // does.
    EXPECT_EQ(FormDoc::Pairs(form), (std::vector<std::string>{"colour=green", "size=big"}));
    ASSERT_FALSE(doc.events.empty());
    EXPECT_EQ(doc.events.back(), (forms_test::ControlEvent{"click", &second, ""}));

    // Down walks the group in form order and stops at its end; the keys stay with the group.
    second.Button->SetFocus();
    QTest::keyClick(second.Button->Widget(), Qt::Key_Down);
    EXPECT_TRUE(third.Button->Focused());
    QTest::keyClick(third.Button->Widget(), Qt::Key_Down);
    EXPECT_TRUE(third.Button->Focused());
    // keyClick gives the key to the widget it names, whatever has the focus. Left counts as a key
    // of the group too, so it must not show up in the viewer's keys below.
    QTest::keyClick(third.Button->Widget(), Qt::Key_Left);
    QTest::keyClick(second.Button->Widget(), Qt::Key_Up);
    EXPECT_TRUE(first.Button->Focused());
    QTest::keyClick(first.Button->Widget(), Qt::Key_Up);
    EXPECT_TRUE(first.Button->Focused());
    EXPECT_TRUE(doc.viewer.keys.empty());
    EXPECT_TRUE(second.Checked()) << "moving the focus checks nothing";
}

TEST(DocForm, KeysThatControlsDoNotUseReachTheViewer)
{
    FormDoc doc;
    doc.OpenForm({});
    TCheckBoxFormControlObj& box = doc.CheckBox({{NameSy, "ok"}});
    TRadioButtonFormControlObj& radio = doc.Radio({{NameSy, "r"}});
    box.WinCtl->SetFocus();
    // A check box has no use for these keys, so all three must be passed on, in this order.
    for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Home})
        QTest::keyClick(box.WinCtl->Widget(), k);
    radio.Button->SetFocus();
    QTest::keyClick(radio.Button->Widget(), Qt::Key_End);
    QTest::keyClick(radio.Button->Widget(), Qt::Key_Down); // alone in its group: nowhere to go
    // The list ends with End: the Down sent to the lone radio button is kept by the button
    // although there is nowhere to move.
    EXPECT_EQ(doc.viewer.keys, (std::vector<int>{plat::VK_NEXT, plat::VK_DOWN, plat::VK_HOME, plat::VK_END}));
    EXPECT_TRUE(radio.Button->Focused());
}

TEST(DocForm, EnterSubmitsFromAnEditAndBreaksTheLineInATextArea)
{
    FormDoc doc;
    doc.OpenForm({{ActionSy, "find.cgi"}, {TargetSy, "_top"}, {EncTypeSy, "text/plain"}, {MethodSy, "POST"}});
    TEditFormControlObj& edit = doc.Edit({{NameSy, "q"}, {ValueSy, "zip"}});
    TTextAreaFormControlObj& area = doc.TextArea({{NameSy, "t"}}, "one");
    // A named submit button, present so that its pair would show if Enter counted as a click on
    // it.
    doc.Button({{NameSy, "go"}, {ValueSy, "Go"}}, "submit");

    area.Memo()->SetFocus();
    // Puts the caret behind "one", so that the break follows the text and the value becomes
    // "one\r\n".
    QTest::keyClick(area.Memo()->Widget(), Qt::Key_End);
    QTest::keyClick(area.Memo()->Widget(), Qt::Key_Return);
    EXPECT_TRUE(doc.submissions.empty());
    // The second line is the empty one after the break.
    EXPECT_EQ(area.Memo()->Lines().size(), 2u);

    edit.Edit()->SetFocus();
    QTest::keyClick(edit.Edit()->Widget(), Qt::Key_Return);
    // Stops here if nothing was submitted, because the next line reads the first entry.
    ASSERT_EQ(doc.submissions.size(), 1u);
    const forms_test::Submission& s = doc.submissions[0];
    // The host is told that the viewer sent the submission, not the edit in which Enter was
    // pressed.
    EXPECT_EQ(s.sender, static_cast<TSender>(&doc.viewer));
    EXPECT_EQ(s.action, "find.cgi");
    EXPECT_EQ(s.target, "_top");
    EXPECT_EQ(s.encType, "text/plain");
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.pairs, (std::vector<std::string>{"q=zip", "t=one\r\n"})) << "no button pair";
    EXPECT_EQ(edit.Edit()->Text(), "zip") << "the key is swallowed";
}

TEST(DocForm, ButtonsSubmitWithTheirOwnPairLastOrReset)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    TEditFormControlObj& edit = doc.Edit({{NameSy, "q"}, {ValueSy, "first"}});
    TButtonFormControlObj& named = doc.Button({{NameSy, "go"}, {ValueSy, "Search"}}, "submit");
    TButtonFormControlObj& unnamed = doc.Button({}, "submit");
    TButtonFormControlObj& reset = doc.Button({}, "reset");
    TButtonFormControlObj& plain = doc.Button({{NameSy, "b"}}, "button");
    doc.Hidden({{NameSy, "h"}, {ValueSy, "1"}});

    // Differs from the page's value, so that the submissions show the current text and the reset
    // has something to undo.
    edit.Edit()->SetText("changed");
    QTest::mouseClick(named.Button->Widget(), Qt::LeftButton);
    QTest::mouseClick(unnamed.Button->Widget(), Qt::LeftButton);
    QTest::mouseClick(plain.Button->Widget(), Qt::LeftButton);
    ASSERT_EQ(doc.submissions.size(), 2u) << "a plain button submits nothing";
    // The other pairs keep form order and the clicked button's pair comes last, even after the
    // hidden input that follows the button on the page.
    EXPECT_EQ(doc.submissions[0].pairs, (std::vector<std::string>{"q=changed", "h=1", "go=Search"}));
    // A submit button without a name adds no pair of its own.
    EXPECT_EQ(doc.submissions[1].pairs, (std::vector<std::string>{"q=changed", "h=1"}));
    QTest::mouseClick(reset.Button->Widget(), Qt::LeftButton);
    EXPECT_EQ(edit.Edit()->Text(), "first");
    int clicks = 0;
    // Counts the clicks on the named, unnamed, plain and reset buttons; other kinds of event are
    // skipped.
    for (const forms_test::ControlEvent& e : doc.events)
        clicks += e.kind == "click";
    EXPECT_EQ(clicks, 4) << "every button click is told first";
    EXPECT_EQ(form.VisibleCount, 5) << "the hidden input is not counted";
    EXPECT_EQ(form.Controls.Count(), 6);

    // With no handler set, a click on a submit button must simply do nothing more.
    doc.OnSubmit = nullptr;
    QTest::mouseClick(named.Button->Widget(), Qt::LeftButton);
    EXPECT_EQ(doc.submissions.size(), 2u) << "nothing without a host";
}

TEST(DocForm, FormAttributesAndTheImplicitForm)
{
    FormDoc doc;
    // No form is open yet, so this edit brings the implicit form into being and the check box
    // after it joins the same one.
    TEditFormControlObj& outside1 = doc.Edit({{NameSy, "a"}});
    TCheckBoxFormControlObj& outside2 = doc.CheckBox({{NameSy, "b"}});
    ASSERT_EQ(doc.Forms->Count(), 1);
    TDocForm& implicit = *doc.Forms->Items(0);
    EXPECT_EQ(outside1.OwnerForm, &implicit);
    EXPECT_EQ(outside2.OwnerForm, &implicit);
    EXPECT_EQ(implicit.Method, "Get");
    EXPECT_EQ(implicit.Action, "");
    EXPECT_EQ(doc.build.PendingForm, &implicit) << "the implicit form stays open";

    struct Case
    {
        std::string method, expected;
    };
    // The method is cut to four characters, so "POSTED" becomes "POST", and shorter ones stay as
    // they are. Letter case is kept. An empty attribute gives an empty method, not the "Get" of a
    // form without the attribute.
    const std::vector<Case> cases = {{"post", "post"}, {"POSTED", "POST"}, {"ab", "ab"}, {"", ""}};
    for (const Case& c : cases) {
        // In the first round the implicit form is still open, and the new form must take over as
        // the owner of what follows.
        TDocForm& form = doc.OpenForm({{MethodSy, c.method}, {ActionSy, "a.cgi"}});
        TEditFormControlObj& inside = doc.Edit({});
        EXPECT_EQ(form.Method, c.expected) << c.method;
        EXPECT_EQ(form.Action, "a.cgi");
        EXPECT_EQ(inside.OwnerForm, &form);
        doc.CloseForm();
    }
    // The implicit form and four opened ones make five; two controls outside and one edit in each
    // round make six.
    EXPECT_EQ(doc.Forms->Count(), 5);
    EXPECT_EQ(doc.FormControlList->size(), 6u);
}

TEST(DocForm, EachKindGivesItsPairsToASubmission)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    doc.Hidden({{NameSy, "sid"}, {ValueSy, "42"}});
    TCheckBoxFormControlObj& box = doc.CheckBox({{NameSy, "agree"}});
    doc.CheckBox({{NameSy, "mail"}, {ValueSy, "yes"}, {CheckedSy, ""}});
    TImageFormControlObj& image = doc.Image({{NameSy, "map"}});
    TImageFormControlObj& anonymous = doc.Image({});
    // An edit without a name still submits, with nothing before the equals sign.
    doc.Edit({{ValueSy, "x"}});
    doc.Button({{NameSy, "never"}}, "submit");

    // The unchecked box, both images and the button are missing: a box counts only when checked,
    // and the other two only when clicked.
    EXPECT_EQ(FormDoc::Pairs(form), (std::vector<std::string>{"sid=42", "mail=yes", "=x"}));
    // The box has no VALUE, so once checked it submits "on".
    box.SetChecked(true);
    // The point has to be set before HandleImageClick, which submits at once and sends it along.
    image.HitX = 12;
    image.HitY = 34;
    image.HandleImageClick();
    ASSERT_EQ(doc.submissions.size(), 1u);
    // An image's two pairs stand at its place in the form, unlike a button's pair, which goes to
    // the end.
    EXPECT_EQ(doc.submissions[0].pairs,
              (std::vector<std::string>{"sid=42", "agree=on", "mail=yes", "map.x=12", "map.y=34", "=x"}));
    EXPECT_EQ(doc.events.back(), (forms_test::ControlEvent{"click", &image, ""}));
    EXPECT_EQ(FormDoc::Pairs(form), (std::vector<std::string>{"sid=42", "agree=on", "mail=yes", "=x"}))
        << "the click's point goes with its own submission only";
    // Zero is a valid coordinate and has to be sent as "x=0".
    anonymous.HitX = 0;
    anonymous.HitY = 7;
    anonymous.HandleImageClick();
    // Without a name the pairs are plain "x" and "y", with no dot. The first image's point does
    // not come back.
    EXPECT_EQ(doc.submissions[1].pairs,
              (std::vector<std::string>{"sid=42", "agree=on", "mail=yes", "x=0", "y=7", "=x"}));
}

TEST(DocForm, RestoredValuesSelectCheckAndFill)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    auto& list = doc.Select<TListBoxFormControlObj>({{NameSy, "pick"}, {MultipleSy, ""}},
                                                    {{"One", "1", true}, {"Two", "2"}, {"Three", "3"}, {"Four", "4"}});
    TRadioButtonFormControlObj& a = doc.Radio({{NameSy, "r"}, {ValueSy, "a"}, {CheckedSy, ""}});
    // Spelled with a capital letter, yet in the same group as the two around it.
    TRadioButtonFormControlObj& b = doc.Radio({{NameSy, "R"}, {ValueSy, "b"}});
    TRadioButtonFormControlObj& c = doc.Radio({{NameSy, "r"}, {ValueSy, "c"}, {CheckedSy, ""}});
    TEditFormControlObj& edit = doc.Edit({{NameSy, "q"}, {ValueSy, "page"}});
    TEditFormControlObj& untouched = doc.Edit({{NameSy, "other"}, {ValueSy, "kept"}});
    TCheckBoxFormControlObj& box = doc.CheckBox({{NameSy, "c"}, {CheckedSy, ""}});
    auto& combo = doc.Select<TComboFormControlObj>({{NameSy, "one"}}, {{"A", "a"}, {"B", "b"}});

    plat::TStringList saved;
    // Names match in any letter case, and so does the radio value "B". The entry without an equals
    // sign is passed over. Only the first equals sign splits, so "q=typed=text" gives the value
    // "typed=text". Two entries for "pick" select two options.
    for (const char* s : {"PICK=2", "no equals sign", "pick=4", "r=B", "q=typed=text", "one=b"})
        saved.Add(s);
    form.RestoreNameValues(saved);
    // "One" was selected by the page but has no saved entry, so it is cleared. The edit without a
    // saved value keeps its text, while the check box loses its mark.
    EXPECT_EQ(FormDoc::Pairs(form),
              (std::vector<std::string>{"pick=2", "pick=4", "R=b", "q=typed=text", "other=kept", "one=b"}));
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_FALSE(c.Checked());
    EXPECT_FALSE(box.Checked()) << "a control without a saved value is left cleared";
    EXPECT_EQ(edit.Edit()->Text(), "typed=text");
    EXPECT_EQ(untouched.Edit()->Text(), "kept");

    // What was restored is also what a reset returns to in the lists.
    form.ResetAll();
    // The edit, the radio buttons and the check box go back to the page's state, so both "a" and
    // "c" are checked again. The lists keep the restored choice.
    EXPECT_EQ(FormDoc::Pairs(form),
              (std::vector<std::string>{"pick=2", "pick=4", "r=a", "r=c", "q=page", "other=kept", "c=on", "one=b"}));
    // The restored choice has replaced the page's own marks in InitSelected.
    EXPECT_TRUE(list.Options[1].Obj.InitSelected);
    EXPECT_FALSE(list.Options[0].Obj.InitSelected);
    EXPECT_TRUE(combo.Options[1].Obj.InitSelected);
}

TEST(DocForm, SelectWithoutOptionsSubmitsNothing)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    auto& combo = doc.Select<TComboFormControlObj>({{NameSy, "empty"}}, {});
    auto& list = doc.Select<TListBoxFormControlObj>({{NameSy, "none"}, {SizeSy, "3"}}, {});
    // The cast checks the kind of window that was made; a list box here would give null.
    auto* drop = dynamic_cast<plat::TComboBox*>(combo.WinCtl.get());
    ASSERT_NE(drop, nullptr) << "a SELECT without MULTIPLE or SIZE is a drop-down list";
    // With no options there is no first one to fall back on, so nothing is chosen.
    EXPECT_EQ(drop->ItemIndex(), -1);
    EXPECT_TRUE(FormDoc::Pairs(form).empty());
    plat::TStringList saved;
    saved.Add("empty=x");
    saved.Add("none=y");
    // Saved values that match no option must be passed over without selecting anything.
    form.RestoreNameValues(saved);
    EXPECT_TRUE(FormDoc::Pairs(form).empty());
    // The rows come from SIZE even when there is nothing to fill them.
    EXPECT_EQ(list.Rows, 3);
}

TEST(DocForm, SelectsSubmitTheirChosenOptions)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    // A single-choice list box and a drop-down list take the last option the page selected, else the first.
    doc.Select<TListBoxFormControlObj>({{NameSy, "single"}, {SizeSy, "4"}},
                                       {{"a", "A", true}, {"b", "B"}, {"c", "C", true}});
    // SIZE alone makes a list box, and without MULTIPLE it allows a single choice. No option is
    // marked, so "A" is submitted.
    doc.Select<TListBoxFormControlObj>({{NameSy, "first"}, {SizeSy, "2"}}, {{"a", "A"}, {"b", "B"}});
    doc.Select<TComboFormControlObj>({{NameSy, "drop"}}, {{"x", "X", true}, {"y", "Y"}, {"z", "Z", true}});
    doc.Select<TComboFormControlObj>({{NameSy, "none"}}, {{"x", "X"}, {"y", "Y"}});
    // With MULTIPLE both marked options stay selected, and each gives its own pair under the same
    // name, in option order.
    doc.Select<TListBoxFormControlObj>({{NameSy, "multi"}, {MultipleSy, ""}},
                                       {{"a", "A", true}, {"b", "B"}, {"c", "C", true}});
    EXPECT_EQ(FormDoc::Pairs(form),
              (std::vector<std::string>{"single=C", "first=A", "drop=Z", "none=X", "multi=A", "multi=C"}));
}

TEST(DocForm, HardWrapSubmitsTheLinesAsShown)
{
    FormDoc doc;
    TDocForm& form = doc.OpenForm({});
    const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
    // The WRAP value is matched in any letter case.
    TTextAreaFormControlObj& hard = doc.TextArea({{NameSy, "h"}, {WrapSy, "HARD"}, {ColsSy, "10"}}, text);
    TTextAreaFormControlObj& soft = doc.TextArea({{NameSy, "s"}, {ColsSy, "10"}}, text);
    // Both areas get the same narrow width, so the wrap setting is what makes their submissions
    // differ.
    for (TTextAreaFormControlObj* area : {&hard, &soft})
        area->WinCtl->SetBounds(0, 0, 90, 200);
    // Takes the lines from the control itself, so the expected value holds whatever font decides
    // the breaks.
    const std::vector<std::string> shown = hard.Memo()->DisplayedLines();
    // Without a wrap the joined lines would equal the plain text, and the comparison below would
    // show nothing.
    ASSERT_GT(shown.size(), 2u) << "the text wraps on screen";
    std::string joined = "h=";
    // The break goes between lines only, with none after the last.
    for (size_t i = 0; i < shown.size(); ++i)
        joined += (i ? "\r\n" : "") + shown[i];
    // The soft area submits its text as one line, whatever breaks it shows on screen.
    EXPECT_EQ(FormDoc::Pairs(form), (std::vector<std::string>{joined, "s=" + text}));
}
