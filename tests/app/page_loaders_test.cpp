// The tool bar's loaders and the start-up, driven through the window's controls.
#include "window_fixture.h"

#include "app/requests/page_loaders.h"
#include "support/capture.h"
#include "support/forum_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using window_testing::Window;

namespace {

// Gives the entry's bytes as the unzip tool extracts them, to compare with what the program's own
// zip code delivered to the viewer.
std::string UnzipEntry(const fs::path& archive, const std::string& entry)
{
    return testing_support::Capture("unzip -p '" + archive.string() + "' '" + entry + "'");
}

// Sends real key events, so the field's own input handling takes part, unlike with setText. The
// field is cleared first because keys add to what is already there.
void Type(QLineEdit* edit, const char* text)
{
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

} // namespace

TEST(StartUp, TestsTheIndexPageThenLoadsItOnceAtTheRealWidthBeforeTheWindowShows)
{
    const fs::path start = testing_support::ForumCopy();
    ASSERT_FALSE(start.empty());
    Window w(start);
    // A load shows up as three entries: a test extraction that checks whether the page exists, the
    // viewer's load, and the extraction that answers the viewer's request. The number ending an
    // extract line is 1 when the entry was found and 0 when it was not.
    const std::vector<std::string> expected = {"extract forumA\\x.zip 1", "load index.htm", "extract forumA\\x.zip 1"};
    EXPECT_EQ(w.log, expected);
    ASSERT_EQ(w.viewer->loads.size(), 1u);
    const auto& load = w.viewer->loads[0];
    EXPECT_FALSE(load.windowShown);
    // The page must be laid out at the final width although the window is still hidden; a load
    // made before the layout was settled would see another pane size.
    EXPECT_EQ(load.paneWidth, w.form().width());
    EXPECT_EQ(load.paneWidth, 800);
    EXPECT_EQ(load.paneHeight, w.form().centralWidget()->height());
    EXPECT_GT(load.paneHeight, 400);
    EXPECT_EQ(load.bytes, UnzipEntry(start / "forumA/x.zip", "index.htm"));
    EXPECT_EQ(w.hooks.beeps, 0);
    EXPECT_TRUE(w.hooks.errors.empty());

    // The forum list, the chosen forum and both ranges stand before the window shows.
    std::vector<std::string> items;
    for (int i = 0; i < w.form().ComboBox1->count(); ++i)
        items.push_back(w.form().ComboBox1->itemText(i).toStdString());
    // The generated copy also holds a folder Forum3, which is not listed, while the plain file
    // forumnotes.txt is. A listed name is therefore no proof of a forum folder.
    EXPECT_EQ(items, (std::vector<std::string>{"forumA", "forumB", "forumnotes.txt"}));
    EXPECT_EQ(w.form().ComboBox1->currentIndex(), 0);
    EXPECT_EQ(w.form().State().CurrentForum, "forumA");
    EXPECT_EQ(w.form().State().StartDir, fs::current_path().string());
    EXPECT_EQ(w.form().SaveDir(), w.form().State().StartDir);
    EXPECT_EQ(w.form().Label3->text().toStdString(), "(1 .. 12)");
    EXPECT_EQ(w.form().Label4->text().toStdString(), "(1 .. 39999)");
    // Loading the index page leaves panel 0 empty; the panel names posts and archive pages.
    EXPECT_EQ(w.form().PanelText(0), "");
    // The dialogs come after the main window, in the program's order.
    EXPECT_NE(app::Form2, nullptr);
    EXPECT_NE(app::Form3, nullptr);
    EXPECT_NE(app::Form4, nullptr);
    EXPECT_EQ(app::Form1, &w.form());
}

// The folder forumA exists but has no x.zip. The failure must be reported with one beep and one
// error naming the page, the ranges fall back to their empty forms, and the window can still be
// shown.
TEST(StartUp, MissingIndexArchiveBeepsShowsTheErrorAndStillOpensTheWindow)
{
    const fs::path start = testing_support::FreshTempDir();
    fs::create_directories(start / "forumA");
    Window w(start);
    EXPECT_EQ(w.hooks.beeps, 1) << "the request handler's";
    ASSERT_EQ(w.hooks.errors.size(), 1u);
    EXPECT_NE(w.hooks.errors[0].find("index.htm"), std::string::npos) << w.hooks.errors[0];
    EXPECT_EQ(w.form().Label3->text().toStdString(), "(0 .. 0)");
    EXPECT_EQ(w.form().Label4->text().toStdString(), "(? .. ?)");
    w.form().show();
    EXPECT_TRUE(w.form().isVisible());
}

// Each row names the input, the control, and the log, beeps and panel text that must follow. Input
// that is no positive number beeps without touching an archive and leaves the panel empty. A valid
// number sets the panel even if the page turns out to be missing.
TEST(ToolBarLoaders, LoadWhatTheTestExtractionFindsAndBeepOtherwise)
{
    const fs::path start = testing_support::ForumCopy();
    struct Case
    {
        const char* post;    // typed into the post field, nullptr: none
        const char* page;    // typed into the archive field
        const char* control; // what is clicked or pressed
        std::vector<std::string> log;
        int beeps;
        const char* panel0;
    };
    // The post archive follows from the number's ten-thousands: 42 lies in x0xxxx.zip, 12345 in
    // x1xxxx.zip and 20000 in x2xxxx.zip. The entry name keeps the text as typed, so "007" looks
    // for 007.htm, is not found and only beeps.
    const std::string index = "forumA\\x.zip", first = "forumA\\x0xxxx.zip";
    const std::vector<Case> cases = {
        {"42", nullptr, "Button9", {"extract " + first + " 1", "load 42.htm", "extract " + first + " 1"}, 0, "42.htm"},
        {"007", nullptr, "Button9", {"extract " + first + " 0"}, 1, "007.htm"},
        {"20000", nullptr, "Button9", {}, 1, "20000.htm"}, // x2xxxx.zip is missing
        {"abc", nullptr, "Button9", {}, 1, ""},
        {"-3", nullptr, "Button9", {}, 1, ""},
        {"12345",
         nullptr,
         "Button9",
         {"extract forumA\\x1xxxx.zip 1", "load 12345.htm", "extract forumA\\x1xxxx.zip 1"},
         0,
         "12345.htm"},
        {nullptr,
         "7",
         "Button10",
         {"extract " + index + " 1", "load seite7.dat", "extract " + index + " 1"},
         0,
         "seite7.dat"},
        {nullptr, "13", "Button10", {"extract " + index + " 0"}, 1, "seite13.dat"},
        {nullptr, "0", "Button10", {}, 1, ""},
        {nullptr, "abc", "Button10", {}, 1, ""},
        {nullptr, nullptr, "Button4", {"extract " + index + " 1", "load index.htm", "extract " + index + " 1"}, 0, ""},
        // Alt+L is the post loader's, wherever the focus is.
        {"42", "7", "Alt+L", {"extract " + first + " 1", "load 42.htm", "extract " + first + " 1"}, 0, "42.htm"},
    };
    for (const Case& c : cases) {
        // A new window for each row, so beeps, panel text and typed fields cannot carry over from
        // the row before.
        Window w(start);
        app::TForm1& f = w.form();
        f.show();
        if (c.post)
            Type(f.Edit2, c.post);
        if (c.page)
            Type(f.Edit3, c.page);
        // Start-up has already loaded the index page; clearing both records leaves just what the
        // control causes.
        w.log.clear();
        w.viewer->loads.clear();
        const std::string control = c.control;
        // Both the post and the archive button are labelled "&Laden", so Alt+L could mean either.
        // Focus is put in the archive field, with both fields filled, to show that the post loader
        // still wins.
        if (control == "Alt+L") {
            f.activateWindow();
            // Key shortcuts are matched against the active window, so the key must not be sent
            // before activation.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.Edit3->setFocus();
            QTest::keyClick(f.Edit3, Qt::Key_L, Qt::AltModifier);
            // The shortcut clicks the button after its short press animation.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.log.size() >= c.log.size(); }, 2000));
        } else {
            QTest::mouseClick(f.findChild<QPushButton*>(QString::fromLatin1(c.control)), Qt::LeftButton);
        }
        const std::string what = std::string(c.control) + " " + (c.post ? c.post : "") + (c.page ? c.page : "");
        EXPECT_EQ(w.log, c.log) << what;
        EXPECT_EQ(w.hooks.beeps, c.beeps) << what;
        EXPECT_EQ(f.PanelText(0), c.panel0) << what;
        EXPECT_EQ(f.StatusPanels[0]->text().toStdString(), c.panel0) << what;
        EXPECT_TRUE(w.hooks.errors.empty()) << what;
        // Rows that beep have no loads, so this loop checks only the successful ones: the viewer's
        // request was answered, and with a page that is not empty.
        for (const auto& load : w.viewer->loads) {
            EXPECT_TRUE(load.answered) << what;
            EXPECT_FALSE(load.bytes.empty()) << what;
        }
    }
}

TEST(ToolBarLoaders, LoadedPostIsTheArchiveEntry)
{
    const fs::path start = testing_support::ForumCopy();
    Window w(start);
    Type(w.form().Edit2, "42");
    QTest::mouseClick(w.form().Button9, Qt::LeftButton);
    // The first load is the index page from start-up and the second is the clicked post, so
    // loads[1] is safe to read only after this assertion.
    ASSERT_EQ(w.viewer->loads.size(), 2u);
    EXPECT_EQ(w.viewer->loads[1].bytes, UnzipEntry(start / "forumA/x0xxxx.zip", "42.htm"));
}

// Covers re-entry: extraction pumps messages, so clicks can reach the window in the middle of a
// load. The outer load has to finish as if nothing had happened, with each inner attempt answered
// by a beep.
TEST(ToolBarLoaders, EveryLoaderAndTheForumChangeBeepWhileAnExtractionOrALoadRuns)
{
    const fs::path start = testing_support::ForumCopy();
    Window w(start);
    app::TForm1& f = w.form();
    f.show();
    Type(f.Edit2, "42");
    Type(f.Edit3, "7");
    w.log.clear();
    // Every click arrives from the zip component's message pump, during the outer load's extractions.
    int pumps = 0;
    int refusedBeeps = 0;
    w.hooks.onPump = [&] {
        // Acts on the first two pumps only. The counter goes up before the clicks are sent, so a
        // pump caused by one of them would be counted as well.
        if (pumps++ > 1)
            return;
        const int before = w.hooks.beeps;
        EXPECT_TRUE(f.Loaders().Busy());
        QTest::mouseClick(f.Button9, Qt::LeftButton);
        QTest::mouseClick(f.Button10, Qt::LeftButton);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        f.ComboBox1->setFocus();
        // Down would move the choice from forumA to forumB. The refused change has to restore the
        // box as well as leave the current forum alone, or the two would disagree.
        QTest::keyClick(f.ComboBox1, Qt::Key_Down);
        refusedBeeps += w.hooks.beeps - before;
    };
    QTest::mouseClick(f.Button9, Qt::LeftButton);
    ASSERT_GE(pumps, 2) << "the extractions never pumped messages";
    const std::vector<std::string> expected = {"extract forumA\\x0xxxx.zip 1", "load 42.htm",
                                               "extract forumA\\x0xxxx.zip 1"};
    EXPECT_EQ(w.log, expected);
    // Four attempts, three buttons and the forum box, on each of two pumps make 8. The total
    // number of beeps is also 8, so the outer load itself added none.
    EXPECT_EQ(refusedBeeps, 8);
    EXPECT_EQ(w.hooks.beeps, 8);
    EXPECT_EQ(f.State().CurrentForum, "forumA");
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0) << "the refused choice is taken back";
    EXPECT_EQ(f.PanelText(0), "42.htm");
    EXPECT_FALSE(f.Loaders().Busy());
}

TEST(ForumChange, ChoosingAnotherCopyEmptiesTheHistoryAndShowsItsIndexAndRanges)
{
    const fs::path start = testing_support::ForumCopy();
    Window w(start);
    app::TForm1& f = w.form();
    f.show();
    w.log.clear();
    // Set by the program, not chosen by the user: nothing happens.
    f.ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(w.log.empty());
    // Back to the first entry, so that the Down key below moves from forumA to forumB.
    f.ComboBox1->setCurrentIndex(0);
    f.ComboBox1->setFocus();
    QTest::keyClick(f.ComboBox1, Qt::Key_Down);
    // The history is erased before the new index is loaded, since its entries belong to the forum
    // being left.
    const std::vector<std::string> expected = {"erase history", "extract forumB\\x.zip 1", "load index.htm",
                                               "extract forumB\\x.zip 1"};
    EXPECT_EQ(w.log, expected);
    EXPECT_EQ(f.State().CurrentForum, "forumB");
    // Forum B's index archive holds no seite pages and the folder has no post archives, so both
    // ranges take their empty forms.
    EXPECT_EQ(f.Label3->text().toStdString(), "(0 .. 0)");
    EXPECT_EQ(f.Label4->text().toStdString(), "(? .. ?)");
    ASSERT_FALSE(w.viewer->loads.empty());
    EXPECT_EQ(w.viewer->loads.back().bytes, UnzipEntry(start / "forumB/x.zip", "index.htm"));
    EXPECT_EQ(w.hooks.beeps, 0);
    // The combo box takes no typing.
    EXPECT_FALSE(f.ComboBox1->isEditable());
}

TEST(ForumChange, AFailedIndexLoadKeepsThePreviousRanges)
{
    // forumnotes.txt is a file: its index archive cannot exist.
    const fs::path start = testing_support::ForumCopy();
    Window w(start);
    app::TForm1& f = w.form();
    f.show();
    w.log.clear();
    f.ComboBox1->setFocus();
    // End picks the last entry, forumnotes.txt. The current forum changes although its index
    // cannot be loaded, while the range labels keep forum A's values, so after a failure labels
    // and forum no longer match.
    QTest::keyClick(f.ComboBox1, Qt::Key_End);
    EXPECT_EQ(f.State().CurrentForum, "forumnotes.txt");
    EXPECT_EQ(w.hooks.beeps, 1);
    EXPECT_EQ(w.hooks.errors.size(), 1u);
    EXPECT_EQ(f.Label3->text().toStdString(), "(1 .. 12)");
    EXPECT_EQ(f.Label4->text().toStdString(), "(1 .. 39999)");
}

// Position 0 is the end that ">" moves towards, and "<" raises the position up to count - 1. With
// 3 entries, "<" goes from 0 to 1 but beeps at 2, while ">" goes from 2 to 1 but beeps at 0. With
// one entry or none both buttons beep.
TEST(HistoryButtons, MoveOneEntryAndBeepAtEitherEnd)
{
    struct Case
    {
        int count, pos;
        const char* button;
        int newPos; // -1: a beep and no move
    };
    const std::vector<Case> cases = {
        {0, 0, "Button5", -1}, {0, 0, "Button8", -1}, {3, 0, "Button8", -1}, {3, 0, "Button5", 1},
        {3, 2, "Button5", -1}, {3, 2, "Button8", 1},  {1, 0, "Button5", -1}, {1, 0, "Button8", -1},
    };
    const fs::path start = testing_support::ForumCopy();
    for (const Case& c : cases) {
        Window w(start);
        // The history is set directly on the test's viewer, so no pages need loading to reach a
        // given position.
        w.viewer->historyCount = c.count;
        w.viewer->historyPos = c.pos;
        w.log.clear();
        QTest::mouseClick(w.form().findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        const std::string what =
            std::string(c.button) + " at " + std::to_string(c.pos) + " of " + std::to_string(c.count);
        if (c.newPos < 0) {
            EXPECT_EQ(w.hooks.beeps, 1) << what;
            EXPECT_TRUE(w.log.empty()) << what;
        } else {
            EXPECT_EQ(w.hooks.beeps, 0) << what;
            EXPECT_EQ(w.log, std::vector<std::string>{"history " + std::to_string(c.newPos)}) << what;
        }
    }
}

// Calls the two handlers directly instead of clicking a control. They write the entry to a file
// under tmp in the start folder rather than loading it into the viewer.
TEST(UnboundExtractions, WriteTheTypedPostOrPageIntoTmp)
{
    const fs::path source = testing_support::ForumCopy();
    struct Case
    {
        const char* post;
        const char* page;
        bool post6;       // Button6Click, else Button7Click
        const char* file; // written under tmp, "" for a beep
    };
    const std::vector<Case> cases = {
        {"42", "", true, "42.htm"},     {"007", "", true, ""}, {"abc", "", true, ""},
        {"", "7", false, "seite7.dat"}, {"", "0", false, ""},
    };
    for (const Case& c : cases) {
        const fs::path start = testing_support::FreshTempDir();
        // Only the forum folder is linked. The start folder itself is new for each row, so tmp
        // cannot hold a file left by an earlier one and the shared copy is not written to.
        fs::create_directory_symlink(source / "forumA", start / "forumA");
        Window w(start);
        w.form().Edit2->setText(QString::fromLatin1(c.post));
        w.form().Edit3->setText(QString::fromLatin1(c.page));
        if (c.post6)
            w.form().Button6Click();
        else
            w.form().Button7Click();
        const std::string what = std::string(c.post) + c.page;
        if (*c.file) {
            EXPECT_EQ(w.hooks.beeps, 0) << what;
            EXPECT_EQ(w.form().PanelText(0), c.file) << what;
            EXPECT_TRUE(fs::is_regular_file(start / "tmp" / c.file)) << what;
        } else {
            EXPECT_EQ(w.hooks.beeps, 1) << what;
            // Unlike the bound post loader, which shows 007.htm even after a failed test, a beep
            // here leaves the panel empty.
            EXPECT_EQ(w.form().PanelText(0), "") << what;
        }
    }
}
