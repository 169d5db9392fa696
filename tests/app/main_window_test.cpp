/*
 * Drives the main form and compares its title, tool bar, menus, status bar and ways of closing
 * with fixed expectations. Apart from the first test, each builds the window over a generated
 * forum copy through the fixture, which records message boxes in hooks and printing in log, so
 * that a question asked or a print started can be counted. The layout tests show the form before
 * they measure it. The tests on ending run the real event loop and arm a timer with its own exit
 * code, since a form that failed to quit would otherwise block the run.
 */
#include "app/window/main_window.h"

#include "platform/core/hooks.h"
#include "support/forum_fixture.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using window_testing::Window;

TEST(MainWindow, CarriesTheProgramTitleAndCloses)
{
    // Declared before the form, so it outlives the form. Closing asks a question, and without the
    // mrYes answer set here close() would be refused.
    plat::HookRecorder hooks;
    hooks.answer = plat::mrYes;
    app::TForm1 form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zelmorin 0.1.0 (2004-04-24)"));
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

// Walks the bar's actions and the expected list in step, so a missing, extra or swapped control
// fails. Two separators in a row are intended and count as two entries.
TEST(MainWindow, ToolBarHoldsEveryControlInOrderAndFitsTheWindow)
{
    Window w(testing_support::ForumCopy());
    app::TForm1& f = w.form();
    f.show();
    struct Item
    {
        const char* name; // "|" for a separator
        const char* text;
        int width; // 0: as its text needs
    };
    const std::vector<Item> expected = {
        {"ComboBox1", "forumA", 89},
        {"|", "", 8},
        {"Button4", "Index-Seite", 0},
        {"|", "", 8},
        {"|", "", 8},
        {"Button5", "<", 0},
        {"|", "", 8},
        {"Button8", ">", 0},
        {"|", "", 8},
        {"|", "", 8},
        {"Label5", "Beitrag-Nr.: ", 0},
        {"Edit2", "", 59},
        {"|", "", 8},
        {"Button9", "&Laden", 0},
        {"|", "", 8},
        {"Label4", "(1 .. 39999)", 0},
        {"|", "", 8},
        {"|", "", 8},
        {"Label6", "Archiv-Nr.: ", 0},
        {"Edit3", "", 60},
        {"|", "", 8},
        {"Button10", "&Laden", 0},
        {"|", "", 8},
        {"Label3", "(1 .. 12)", 0},
    };
    const QList<QAction*> actions = f.ToolBar1->actions();
    ASSERT_EQ(static_cast<size_t>(actions.size()), expected.size());
    // Right edge of the previous widget. Each widget must start at or beyond it, which proves both
    // the left-to-right order and that nothing overlaps; after the loop it is the edge of the last
    // label and must still lie inside the bar.
    int right = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget* widget = f.ToolBar1->widgetForAction(actions[static_cast<int>(i)]);
        ASSERT_NE(widget, nullptr) << i;
        const Item& e = expected[i];
        // Separators share one object name, so the table marks them with "|" and the real name is
        // filled in here.
        const std::string name = *e.name == '|' ? "ToolSeparator" : e.name;
        EXPECT_EQ(widget->objectName().toStdString(), name) << i;
        EXPECT_TRUE(widget->isVisible()) << name << " is pushed out of the bar";
        EXPECT_GE(widget->x(), right) << name;
        right = widget->x() + widget->width();
        if (e.width) {
            EXPECT_EQ(widget->width(), e.width) << name;
        }
        // Stays empty for a widget that is none of the four kinds below, which is what the
        // separator rows expect. Button texts keep their "&", as text() returns the mnemonic
        // marker too.
        std::string text;
        if (auto* b = qobject_cast<QPushButton*>(widget)) {
            text = b->text().toStdString();
            EXPECT_EQ(b->height(), 23) << name;
        } else if (auto* l = qobject_cast<QLabel*>(widget)) {
            text = l->text().toStdString();
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << name;
        } else if (auto* c = qobject_cast<QComboBox*>(widget)) {
            text = c->currentText().toStdString();
            EXPECT_EQ(c->maxVisibleItems(), 20);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            text = edit->text().toStdString();
        }
        EXPECT_EQ(text, e.text) << name;
    }
    EXPECT_LE(right, f.ToolBar1->width());
    EXPECT_FALSE(f.ToolBar1->isMovable());
}

TEST(MainWindow, MenusCarryTheirItemsWithTheirEnabledStates)
{
    Window w(testing_support::ForumCopy());
    app::TForm1& f = w.form();
    struct Item
    {
        const char* text;
        bool enabled;
    };
    // Flattens a menu to pairs of text and enabled state, so one comparison covers order, wording,
    // state and number of items.
    auto itemsOf = [](const QMenu* menu) {
        std::vector<std::pair<std::string, bool>> out;
        for (const QAction* a : menu->actions())
            out.emplace_back(a->text().toStdString(), a->isEnabled());
        return out;
    };
    using Items = std::vector<std::pair<std::string, bool>>;
    struct Menu
    {
        const QMenu* menu;
        const char* title;
        Items items;
    };
    const QList<QAction*> bar = f.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    const std::vector<Menu> menus = {
        {bar[0]->menu(), "&Bearbeiten", {{"Speichern &unter ...", false}, {"&Drucken", true}, {"&Beenden", true}}},
        {bar[1]->menu(), "&Ansicht", {{"&Quelltext", false}}},
        {bar[2]->menu(), "&Hilfe", {{"&Info...", true}}},
        {f.PopupMenu1,
         "",
         {{"URL -> Browser", true},
          {"URL -> Zwischenablage", true},
          {"Bild -> Browser", false},
          {"Bild-URL -> Zwischenablage", false}}},
        {f.PopupMenu2,
         "",
         {{"&Quelltext anzeigen", false},
          {"Quelltext -> Zwischenablage", false},
          {"Speichern &unter...", false},
          {"&Drucken", true},
          {"URL -> Zwischenablage", true},
          {"URL -> Browser", false}}},
        {f.PopupMenu3, "", {{"URL -> Browser", true}, {"URL -> Zwischenablage", true}}},
    };
    // The menu pointer is asserted first because the title and items are read through it. Pop-up
    // menus have an empty title in the table, and for them the title check is skipped.
    for (const Menu& m : menus) {
        ASSERT_NE(m.menu, nullptr) << m.title;
        if (*m.title) {
            EXPECT_EQ(m.menu->title().toStdString(), m.title);
        }
        EXPECT_EQ(itemsOf(m.menu), m.items) << m.title;
    }
}

TEST(MainWindow, PrintingFromTheMenuAndThePopUpPrintsPagesOneTo9999)
{
    Window w(testing_support::ForumCopy());
    // Drops what start-up logged, so that the two prints are the only entries left to compare.
    w.log.clear();
    w.form().Drucken1->trigger();
    w.form().PopupMenu2->findChild<QAction*>(QStringLiteral("Drucken2"))->trigger();
    EXPECT_EQ(w.log, (std::vector<std::string>{"print 1..9999", "print 1..9999"}));
}

TEST(MainWindow, StatusBarKeepsPanelZeroAt200AndStretchesTheLastOne)
{
    Window w(testing_support::ForumCopy());
    app::TForm1& f = w.form();
    f.show();
    // Lets pending layout events run, so the widths below are those of a laid-out bar. It is
    // repeated after the long text is set, because a label that grew with its text would only
    // widen the window then.
    QCoreApplication::processEvents();
    const std::string longUrl = "http://www.example.com/" + std::string(300, 'a') + ".html";
    f.FrameViewer1HotSpotTargetCovered(nullptr, "", longUrl);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.StatusPanels[0]->width(), 200);
    EXPECT_GT(f.StatusPanels[1]->width(), 500) << "the last panel takes the rest of the bar";
    EXPECT_EQ(f.width(), 800) << "a long address does not widen the window";
    EXPECT_EQ(f.StatusPanels[1]->text().toStdString(), longUrl);
    EXPECT_EQ(f.PanelText(1), longUrl);
    // The mouse left the link.
    f.FrameViewer1HotSpotTargetCovered(nullptr, "", "");
    EXPECT_EQ(f.StatusPanels[1]->text().toStdString(), "");
    // Plain text matters because addresses come from pages: a label that detects rich text could
    // render markup inside one instead of showing it.
    EXPECT_EQ(f.StatusPanels[1]->textFormat(), Qt::PlainText);
}

// Answers No first, then Yes on the same form, to show that a refused close leaves the window
// usable and that the next attempt asks anew.
TEST(MainWindow, ClosingAsksOnceAndOnlyYesCloses)
{
    Window w(testing_support::ForumCopy(), plat::mrNo);
    app::TForm1& f = w.form();
    f.show();
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    // Asserted rather than expected, since boxes[0] is read next and an empty list would make that
    // access invalid.
    ASSERT_EQ(w.hooks.boxes.size(), 1u);
    const auto& box = w.hooks.boxes[0];
    EXPECT_EQ(box.text, "Sind Sie sicher?");
    EXPECT_EQ(box.kind, plat::MsgKind::Confirmation);
    EXPECT_EQ(box.buttons, unsigned(plat::mbYes | plat::mbNo));
    w.hooks.answer = plat::mrYes;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    // The total over both attempts: one box from the refused close and one from the accepted
    // close, so neither asked twice.
    EXPECT_EQ(w.hooks.boxes.size(), 2u);
}

TEST(MainWindow, ClosingTheWindowEndsTheMessageLoopAfterOneQuestion)
{
    Window w(testing_support::ForumCopy(), plat::mrYes);
    w.form().show();
    // A zero timer fires only once exec() is running, so the close happens inside the loop it has
    // to end.
    QTimer::singleShot(0, &w.form(), [&] { w.form().close(); });
    QTimer guard;
    // Exit code 99 after five seconds tells a loop that never ended from the expected 0.
    guard.callOnTimeout([] { QCoreApplication::exit(99); });
    guard.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(w.hooks.boxes.size(), 1u);
}

// The menu item ends the loop but does not hide the form: visible is true for Yes as well as for
// No. With Yes exec() returns 0 before the timer fires; with No the loop runs on until the timer
// ends it with 7, and in both cases one box was shown.
TEST(MainWindow, BeendenEndsAfterOneQuestionOnYesAndDoesNothingOnNo)
{
    struct Case
    {
        int answer;
        int exitCode; // 7: the loop ran on until the test ended it
        bool visible;
    };
    const std::vector<Case> cases = {{plat::mrYes, 0, true}, {plat::mrNo, 7, true}};
    for (const Case& c : cases) {
        Window w(testing_support::ForumCopy(), c.answer);
        w.form().show();
        QTimer::singleShot(0, &w.form(), [&] { w.form().Beenden1->trigger(); });
        QTimer stop; // ends a loop that Beenden leaves running
        stop.setSingleShot(true);
        stop.callOnTimeout([] { QCoreApplication::exit(7); });
        // Long enough for the queued trigger to run first. In the No case this wait is the normal
        // way out, so it also sets how long that case takes.
        stop.start(200);
        EXPECT_EQ(QCoreApplication::exec(), c.exitCode) << c.answer;
        EXPECT_EQ(w.hooks.boxes.size(), 1u) << c.answer;
        EXPECT_EQ(w.form().isVisible(), c.visible) << c.answer;
    }
}
