/*
 * Operates the form controls as a user would, by key and mouse events sent to their Qt widgets,
 * and checks state and raised events against the same changes made by program. User actions raise
 * events such as OnClick; setting a check mark or a selection from code raises no click. Handlers
 * are lambdas that count or collect calls in local variables of the test. Text goes in and out as
 * single-byte strings, and key codes are the virtual ones, not Qt's.
 */
#include "control_recorder.h"

#include "platform/gui/form_controls.h"
#include "platform/gui/panels.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::RecordingControl;
using testing_support::ShownHost;

TEST(FormControls, PageDownInAnEditDoesNotReachItsParent)
{
    ShownHost host;
    // Qt offers a key or mouse event that a widget ignores to its parent widget. The recorder sits
    // there to catch whatever the edit lets through.
    RecordingControl panel; // stands for the viewer's paint panel
    panel.SetParent(&host.control);
    panel.SetBounds(0, 0, 300, 200);
    plat::TEdit edit;
    edit.SetParent(&panel);
    edit.SetBounds(10, 10, 120, 20);
    std::vector<int> keys;
    edit.OnKeyDown = [&](plat::TComponent*, int& key, plat::TShiftState) { keys.push_back(key); };
    int enters = 0, exits = 0;
    edit.OnEnter = [&](plat::TComponent*) { ++enters; };
    edit.OnExit = [&](plat::TComponent*) { ++exits; };
    edit.SetFocus();
    EXPECT_EQ(enters, 1);
    // Sent straight to the widget, so the edit keeps the real focus for the keys that follow.
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(edit.Widget(), &toPopup);
    EXPECT_EQ(exits, 0) << "a pop-up menu is no exit";
    // Each click is a press and a release; OnKeyDown sees only the press, hence one entry per key
    // below.
    for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Up, Qt::Key_F5})
        QTest::keyClick(edit.Widget(), k);
    QTest::mouseClick(edit.Widget(), Qt::LeftButton);
    EXPECT_EQ(keys, (std::vector<int>{plat::VK_NEXT, plat::VK_PRIOR, plat::VK_UP, plat::VK_F1 + 4}));
    // The panel's log is not empty, since setting its bounds logs a size. Only key and press
    // entries are ruled out.
    for (const std::string& s : panel.log)
        EXPECT_TRUE(s.rfind("key", 0) != 0 && s.rfind("down", 0) != 0) << s;
}

TEST(FormControls, EditKeysCanBeSwallowedAndPasswordShowsStars)
{
    ShownHost host;
    plat::TEdit edit;
    edit.SetParent(&host.control);
    edit.SetFocus();
    int changes = 0;
    edit.OnChange = [&](plat::TComponent*) { ++changes; };
    // The key is passed by reference, and a handler that sets it to 0 keeps the character from the
    // edit.
    edit.OnKeyPress = [&](plat::TComponent*, char& key) {
        if (key == '\r' || key == 'x')
            key = 0; // as the form's Enter handler does
    };
    QTest::keyClicks(edit.Widget(), "abxc");
    QTest::keyClick(edit.Widget(), Qt::Key_Return);
    EXPECT_EQ(edit.Text(), "abc");
    // One change each for a, b and c. The swallowed x and Enter leave the text alone and raise
    // none.
    EXPECT_EQ(changes, 3);
    // Changes only what is displayed; Text goes on returning the real characters.
    edit.SetPasswordChar('*');
    EXPECT_EQ(edit.DisplayText(), "***");
    edit.SetText("\xE4\xF6");
    EXPECT_EQ(edit.Text(), "\xE4\xF6"); // windows-1252 bytes both ways
    EXPECT_EQ(edit.DisplayText(), "**");
    edit.SetMaxLength(2);
    edit.SetText("");
    // With a limit of 2 the third character is dropped.
    QTest::keyClicks(edit.Widget(), "abc");
    EXPECT_EQ(edit.Text(), "ab");
}

TEST(FormControls, RadioButtonIsNeverUncheckedByAClick)
{
    ShownHost host;
    plat::TPanel container;
    container.SetParent(&host.control);
    container.SetBevelOuter(plat::bvNone);
    container.SetBounds(0, 0, 100, 60);
    plat::TRadioButton a, b;
    a.SetParent(&container);
    b.SetParent(&container);
    a.SetBounds(0, 0, 13, 14);
    b.SetBounds(0, 20, 13, 14);
    int clicks = 0;
    a.OnClick = [&](plat::TComponent*) { ++clicks; };
    QTest::mouseClick(a.Widget(), Qt::LeftButton);
    EXPECT_TRUE(a.Checked());
    QTest::mouseClick(a.Widget(), Qt::LeftButton);
    EXPECT_TRUE(a.Checked()) << "a second click leaves it checked";
    QTest::mouseClick(b.Widget(), Qt::LeftButton);
    EXPECT_TRUE(a.Checked()) << "not exclusive by itself: the engine's form unchecks the group";
    EXPECT_TRUE(b.Checked());
    // Both clicks on a count, also the second one that changed nothing. The click on b is not
    // included, as b has no handler.
    EXPECT_EQ(clicks, 2);
    a.SetChecked(false);
    EXPECT_FALSE(a.Checked());
    EXPECT_EQ(clicks, 2) << "setting the state is no click";
}

TEST(FormControls, CheckBoxTogglesByClickAndSpace)
{
    ShownHost host;
    plat::TCheckBox box;
    box.SetParent(&host.control);
    box.SetBounds(0, 0, 13, 13);
    int clicks = 0;
    box.OnClick = [&](plat::TComponent*) { ++clicks; };
    QTest::mouseClick(box.Widget(), Qt::LeftButton);
    EXPECT_TRUE(box.Checked());
    // The space key acts on the control that has the focus.
    box.SetFocus();
    QTest::keyClick(box.Widget(), Qt::Key_Space);
    EXPECT_FALSE(box.Checked());
    box.SetChecked(true);
    // One for the mouse and one for the space key; SetChecked adds none.
    EXPECT_EQ(clicks, 2);
}

TEST(FormControls, ButtonClickRaisesOnClickOnce)
{
    ShownHost host;
    plat::TButton button;
    button.SetParent(&host.control);
    button.SetCaption("Submit");
    int clicks = 0;
    button.OnClick = [&](plat::TComponent* sender) {
        // The sender is the button itself, so one handler could serve several controls and tell
        // them apart.
        EXPECT_EQ(sender, &button);
        ++clicks;
    };
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.Caption(), "Submit");
}

TEST(FormControls, ListBoxSingleAndMultipleSelection)
{
    ShownHost host;
    plat::TListBox single, multi;
    single.SetParent(&host.control);
    multi.SetParent(&host.control);
    multi.SetLeft(150);
    multi.SetMultiSelect(true);
    for (plat::TListBox* l : {&single, &multi})
        l->SetItems({"eins", "zwei", "drei"});
    int clicks = 0;
    single.OnClick = [&](plat::TComponent*) { ++clicks; };

    single.SetItemIndex(2);
    EXPECT_EQ(single.ItemIndex(), 2);
    EXPECT_TRUE(single.Selected(2));
    // Without multiple selection, selecting item 0 takes the selection away from item 2, so the
    // count stays 1.
    single.SetSelected(0, true);
    EXPECT_FALSE(single.Selected(2));
    EXPECT_EQ(single.SelCount(), 1);
    EXPECT_EQ(clicks, 0) << "changes made by the program raise no click";
    // The cast relies on the list box being built on a QListWidget. Its items are drawn in the
    // viewport, so the click goes there, in the viewport's coordinates.
    auto* view = static_cast<QListWidget*>(single.Widget());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(1)).center());
    EXPECT_EQ(single.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);

    multi.SetSelected(0, true);
    multi.SetSelected(2, true);
    multi.SetItemIndex(1); // the caret only
    // Items 0 and 2 remain selected; moving the caret to item 1 neither selects it nor clears the
    // others.
    EXPECT_EQ(multi.SelCount(), 2);
    EXPECT_TRUE(multi.Selected(0));
    EXPECT_FALSE(multi.Selected(1));
    EXPECT_EQ(multi.Item(2), "drei");
}

TEST(FormControls, DropDownListReportsTheUsersChoice)
{
    ShownHost host;
    plat::TComboBox combo;
    combo.SetParent(&host.control);
    std::vector<std::string> events;
    combo.OnClick = [&](plat::TComponent*) { events.push_back("click"); };
    combo.OnChange = [&](plat::TComponent*) { events.push_back("change"); };
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItems({"a", "b"});
    // A QComboBox makes the first item current when an empty list is filled, so the state without
    // a current item is asked for explicitly.
    combo.SetItemIndex(-1);
    EXPECT_EQ(combo.ItemIndex(), -1) << "a list without current item";
    combo.SetItemIndex(0);
    EXPECT_TRUE(events.empty());
    combo.SetFocus();
    // The list stays closed; Down moves the choice from item 0 to item 1 directly.
    QTest::keyClick(combo.Widget(), Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 1);
    // The order is part of the check: OnClick comes before OnChange.
    EXPECT_EQ(events, (std::vector<std::string>{"click", "change"}));
}

TEST(FormControls, MemoKeepsLinesAndShowsWrappedOnes)
{
    ShownHost host;
    plat::TMemo memo;
    memo.SetParent(&host.control);
    memo.SetScrollBars(plat::ssVertical);
    memo.SetBounds(0, 0, 120, 100);
    // Mixes both line ends: CR LF and a lone CR each end a line, and Text gives both back as CR
    // LF.
    memo.SetText("eins\r\nzwei drei vier fuenf sechs sieben acht neun\rzehn");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"eins", "zwei drei vier fuenf sechs sieben acht neun", "zehn"}));
    EXPECT_EQ(memo.Text(), "eins\r\nzwei drei vier fuenf sechs sieben acht neun\r\nzehn");
    const std::vector<std::string> shown = memo.DisplayedLines();
    EXPECT_GT(shown.size(), 3u) << "the long line wraps";
    std::string joined;
    for (const std::string& s : shown)
        joined += s;
    // Joined without separators, the displayed lines give the whole text again, so wrapping
    // neither drops the space at a break nor adds anything.
    EXPECT_EQ(joined, "einszwei drei vier fuenf sechs sieben acht neunzehn");
    memo.SetWordWrap(false);
    // Without wrapping each stored line is shown as one, which makes three.
    EXPECT_EQ(memo.DisplayedLines().size(), 3u);
    memo.SetSelStart(0);
    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_EQ(memo.SelLength(), 0);
    memo.SetFocus();
    int keys = 0;
    memo.OnKeyPress = [&](plat::TComponent*, char& key) { keys += key == '\r'; };
    // The caret stands at position 0, so Enter puts an empty line before "eins" and the three
    // lines become four. The handler only counts the key and leaves it unchanged, so it still
    // reaches the memo.
    QTest::keyClick(memo.Widget(), Qt::Key_Return);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(memo.Lines().size(), 4u) << "Enter breaks the line in a memo";
}
