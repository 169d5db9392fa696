// A long session of seeded random user actions on the main window with its real frame viewer: whatever the user
// does, the window stays alive, shows a page, keeps its history in bounds and its status bar sane.
// ZEL_SESSION_SEEDS="1 2 3" and ZEL_SESSION_STEPS=N run other sessions locally.
#include "app/window/browser.h"
#include "app/window/forms.h"
#include "app/window/frame_viewer_pane.h"
#include "app/window/main_window.h"
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/core/hooks.h"
#include "platform/gui/application.h"
#include "platform/gui/control_widget.h"
#include "support/forum_fixture.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the real window through a chain of random actions and checks the same set of rules after
// each one. SessionWindow builds the forms and answers whatever would block: questions through the
// hooks, dialogs through a timer that presses Escape. Session draws every choice from one seeded
// generator, performs a step and returns its description, which the test keeps for the failure
// message. Because loads pump the event queue, the page under the mouse can be replaced in the
// middle of a step, so panels are held by guarded pointers.
struct ScreenPainting
{
    ScreenPainting() { plat::InstallScreenPainting(); }
    ~ScreenPainting() { plat::SetCanvasBridge(nullptr); }
};

// Member order matters. The hooks and the start folder stand before the forms are made, and
// destruction runs backwards: the timer goes first, then the forms, then the folder, hooks and
// painting they were made under.
struct SessionWindow
{
    explicit SessionWindow(const fs::path& start) : in(start)
    {
        // Every question is answered "Ja"; a file dialog would block, and no action here opens one.
        hooks.answer = plat::mrYes;
        // Work that pumps messages (extraction, parsing) runs painting, timers and posted messages as in the
        // program, so what they do in the middle of a load is part of the session.
        plat::CurrentHooks().processMessages = [this] {
            ++pumps;
            // Input waiting in the queue stays there until the event loop runs without this flag,
            // so a pump inside a load does not deliver it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        forms = app::CreateForms([this](app::TForm1& form, QWidget& pane) {
            auto commands = app::FrameViewerFactory()(form, pane);
            // A plain pointer to the viewer behind the commands object, which is handed on to the
            // forms. It must not be used after they are gone.
            fv = app::FrameViewerOf(*commands);
            return commands;
        });
        // A dialog (the external address, the save dialog) is answered as the user who presses Escape would.
        answerer.setInterval(5);
        // A modal dialog runs its own event loop, so this timer keeps firing while the step that
        // opened the dialog is still waiting. Each tick closes one dialog; one lying beneath it is
        // met by a later tick.
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++dialogs;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        answerer.start();
    }
    app::TForm1& form() { return *forms.Form1; }

    ScreenPainting painting;
    plat::HookRecorder hooks;
    testing_support::InFolder in;
    app::BrowserRecorder browser;
    html::TFrameViewer* fv = nullptr;
    app::TForms forms;
    QTimer answerer;
    int dialogs = 0;
    int pumps = 0;
};

// The generator is shared by all choices, so adding, removing or reordering a single draw changes
// everything that follows for a given seed.
class Session
{
public:
    Session(SessionWindow& w, unsigned seed) : w_(w), rng_(seed) {}

    // One random action; returns what it did, for the failure message.
    std::string Step()
    {
        app::TForm1& f = w_.form();
        // Twenty equally likely numbers. Loading a post and clicking a link own two each, so each
        // comes up in about one step in ten; 14 and 15 have no case of their own and fall to
        // hovering.
        switch (Pick(20)) {
        case 16: {
            const QSize sizes[] = {{800, 600}, {420, 300}, {1100, 700}, {200, 150}};
            const QSize size = sizes[Pick(4)];
            f.resize(size);
            // Lets the resize and the layout it causes happen within this step, so that the checks
            // see their result.
            QCoreApplication::processEvents();
            return "resize " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        }
        case 17:
            f.Info1->trigger();
            return "Info";
        case 18: {
            // Enter in the field is a second way to load, beside the button click in TypeAndLoad.
            QLineEdit* edit = Pick(2) ? f.Edit2 : f.Edit3;
            edit->setText(QString::fromStdString(edit == f.Edit2 ? PostNumber() : ArchiveNumber()));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            return "Enter in " + edit->objectName().toStdString();
        }
        case 19: {
            // The question to end is answered "Nein": the window stays.
            w_.hooks.answer = plat::mrNo;
            f.close();
            // Restored at once, so that questions in later steps are answered with yes again.
            w_.hooks.answer = plat::mrYes;
            return "close, Nein";
        }
        case 0:
        case 1:
            return TypeAndLoad(*f.Edit2, *f.Button9, PostNumber());
        case 2:
            return TypeAndLoad(*f.Edit3, *f.Button10, ArchiveNumber());
        case 3:
            QTest::mouseClick(f.Button4, Qt::LeftButton);
            return "Index-Seite";
        case 4:
            QTest::mouseClick(f.Button5, Qt::LeftButton);
            return "<";
        case 5:
            QTest::mouseClick(f.Button8, Qt::LeftButton);
            return ">";
        case 6: {
            // An empty list must not reach Pick, whose range would then be 0 to -1.
            if (f.ComboBox1->count() == 0)
                return "no forum";
            const int index = Pick(f.ComboBox1->count());
            f.ComboBox1->setCurrentIndex(index);
            // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
            // the signal is emitted by hand. It goes out even when the forum was already selected.
            emit f.ComboBox1->activated(index);
            return "forum " + f.ComboBox1->itemText(index).toStdString();
        }
        case 7:
        case 8:
            return ClickLink();
        case 9:
            return OnPanel("double click",
                           [this](QPointer<QWidget>& p) { QTest::mouseDClick(p, Qt::LeftButton, {}, Point(p)); });
        case 10:
            return OnPanel("drag", [this](QPointer<QWidget>& p) {
                const QPoint from = Point(p), to = Point(p);
                QTest::mousePress(p, Qt::LeftButton, {}, from);
                QTest::mouseMove(p, (from + to) / 2);
                // Handling the previous event can destroy the panel, which sets the guarded
                // pointer to null; the rest of the drag is then dropped.
                if (p)
                    QTest::mouseMove(p, to);
                if (p)
                    QTest::mouseRelease(p, Qt::LeftButton, {}, to);
            });
        case 11:
            return OnPanel("wheel", [this](QPointer<QWidget>& p) {
                const QPoint at = Point(p);
                // 120 is one notch of an ordinary wheel, positive for away from the user.
                const int delta = Pick(2) ? 120 : -120;
                if (!p)
                    return;
                QWheelEvent wheel(at, p->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                // sendEvent delivers before it returns and does not take ownership, so the event
                // may live on the stack.
                QApplication::sendEvent(p, &wheel);
            });
        case 12:
            return Key();
        case 13:
            return OnPanel("right click", [this](QPointer<QWidget>& p) {
                const QPoint at = Point(p);
                QTest::mouseMove(p, at);
                if (p)
                    QTest::mouseClick(p, Qt::RightButton, {}, at);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                // Now and then one of its enabled items is chosen, else it is closed again.
                std::vector<QAction*> items;
                for (QAction* action : menu->actions())
                    // Printing would reach a real printer where one is set up.
                    if (action->isEnabled() && !action->isSeparator() &&
                        !action->objectName().startsWith(QStringLiteral("Drucken")))
                        items.push_back(action);
                // Closed before an item is triggered, because the item may load a page or open a
                // dialog, and no popup may be left when the step is checked.
                menu->close();
                // About one menu in three gets an item chosen.
                if (!items.empty() && Pick(3) == 0)
                    items[Pick(int(items.size()))]->trigger();
            });
        default:
            return OnPanel("hover", [this](QPointer<QWidget>& p) { QTest::mouseMove(p, Point(p)); });
        }
    }

    // What must hold after every action.
    void CheckInvariants(const std::string& step)
    {
        SCOPED_TRACE(step);
        app::TForm1& f = w_.form();
        // A failed ASSERT leaves only this function. The test loop has to ask for failures itself
        // in order to stop.
        ASSERT_TRUE(f.isVisible());
        ASSERT_NE(w_.fv->CurFrameSet(), nullptr);
        ASSERT_GE(w_.fv->ViewerTotal(), 1);
        for (int i = 0; i < w_.fv->ViewerTotal(); ++i)
            ASSERT_NE(w_.fv->ViewerByIndex(i), nullptr);
        const int count = w_.fv->History().Count();
        EXPECT_LE(count, w_.fv->HistoryMaxCount());
        // Titles and addresses are parallel lists, so every change to the history must reach both.
        EXPECT_EQ(w_.fv->TitleHistory().Count(), count);
        if (count > 0) {
            // With 3 entries the position may be 0, 1 or 2; an empty history has to stand at 0.
            EXPECT_GE(w_.fv->HistoryPos(), 0);
            EXPECT_LT(w_.fv->HistoryPos(), count);
        } else {
            EXPECT_EQ(w_.fv->HistoryPos(), 0);
        }
        for (int panel = 0; panel < 2; ++panel) {
            const std::string& text = f.PanelText(panel);
            EXPECT_LT(text.size(), 1024u);
            EXPECT_EQ(text.find('\0'), std::string::npos);
            EXPECT_EQ(f.StatusPanels[panel]->text().toStdString().find('\n'), std::string::npos);
        }
        // A forum whose copy cannot be read (the plain file named like a forum) falls back to the disk and
        // shows the file-open error; any other error box is a fault.
        for (const std::string& error : w_.hooks.errors)
            EXPECT_NE(error.find(" kann nicht ge\xF6"
                                 "ffnet werden"),
                      std::string::npos)
                << error;
        // Emptied so that the next step is judged by its own messages.
        w_.hooks.errors.clear();
        // Whatever a step opens, it must also have closed by now.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

private:
    // Returns 0 to n - 1, so n has to be at least 1. The standard leaves the distribution's
    // algorithm open, so a seed repeats its session only with the same standard library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // One draw in three takes an odd text: empty, negative, not a number, padded, or too large for
    // 32 bits. The others are 1 to 39999.
    std::string PostNumber()
    {
        static const std::vector<std::string> odd = {"", "0", "-1", "abc", "99999999999", "007", " 12", "1e3", "40000"};
        if (Pick(3) == 0)
            return odd[Pick(int(odd.size()))];
        return std::to_string(1 + Pick(39999));
    }
    std::string ArchiveNumber()
    {
        // 2147483648 is one more than a signed 32-bit integer can hold.
        static const std::vector<std::string> odd = {"", "0", "-3", "x", "2147483648", "9999"};
        if (Pick(3) == 0)
            return odd[Pick(int(odd.size()))];
        return std::to_string(1 + Pick(12));
    }

    std::string TypeAndLoad(QLineEdit& edit, QPushButton& button, const std::string& text)
    {
        // Typed keys add to what the field already holds, so it is emptied first. For an empty
        // text no key is sent and the button meets an empty field.
        edit.clear();
        QTest::keyClicks(&edit, QString::fromStdString(text));
        QTest::mouseClick(&button, Qt::LeftButton);
        return button.objectName().toStdString() + " '" + text + "'";
    }

    // The paint panel of a random viewer of the set on show, or null.
    QWidget* Panel()
    {
        const int total = w_.fv->ViewerTotal();
        // Keeps Pick from being called with an empty range.
        if (total <= 0)
            return nullptr;
        html::TPageViewer* page = w_.fv->ViewerByIndex(Pick(total));
        return page ? page->PaintPanel().Widget() : nullptr;
    }
    QPoint Point(const QPointer<QWidget>& panel)
    {
        if (!panel)
            return {};
        // Points run from 0 to width - 1 and height - 1; a panel of zero size still yields 0,0.
        return QPoint(Pick(std::max(1, panel->width())), Pick(std::max(1, panel->height())));
    }
    // Hands the action a reference to the guarded pointer itself, so the action can test after
    // each event whether the panel still exists. With no visible panel the step does nothing and
    // says so in its description.
    template <typename Act> std::string OnPanel(const char* what, Act act)
    {
        QPointer<QWidget> panel = Panel();
        if (!panel || !panel->isVisible())
            return std::string(what) + " (no panel)";
        act(panel);
        return what;
    }

    // A left click on a pixel of link blue, or on a random point where the panel shows none.
    std::string ClickLink()
    {
        QPointer<QWidget> panel = Panel();
        if (!panel || !panel->isVisible())
            return "link (no panel)";
        const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<QPoint> links;
        // Looking at every second pixel in both directions reads a quarter of the picture.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb c = image.pixel(x, y);
                // Pure blue (0, 0, 255) passes; black fails for lack of blue and white for its red
                // and green.
                if (qBlue(c) >= 150 && qRed(c) < 100 && qGreen(c) < 100)
                    links.push_back(QPoint(x, y));
            }
        const QPoint at = links.empty() ? Point(panel) : links[Pick(int(links.size()))];
        QTest::mouseMove(panel, at);
        // The move alone can run handlers that replace the page, so the panel is tested again
        // before the click.
        if (panel)
            QTest::mouseClick(panel, Qt::LeftButton, {}, at);
        std::ostringstream what;
        what << "link click at " << at.x() << "," << at.y() << (links.empty() ? " (no link)" : "");
        return what.str();
    }

    std::string Key()
    {
        // Static, so the description handed to OnPanel and the reference caught by the lambda stay
        // valid.
        static const std::vector<std::pair<Qt::Key, const char*>> keys = {
            {Qt::Key_PageDown, "Page Down"}, {Qt::Key_PageUp, "Page Up"},
            {Qt::Key_Home, "Home"},          {Qt::Key_End, "End"},
            {Qt::Key_Down, "Down"},          {Qt::Key_Up, "Up"},
            {Qt::Key_Left, "Left"},          {Qt::Key_Right, "Right"},
        };
        const auto& key = keys[Pick(int(keys.size()))];
        return OnPanel(key.second, [&key](QPointer<QWidget>& p) {
            // Key events belong to the widget with the focus, which an earlier step may have left
            // in an edit field.
            p->setFocus();
            QTest::keyClick(p, key.first);
        });
    }

    SessionWindow& w_;
    std::mt19937 rng_;
};

std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds;
    if (const char* env = std::getenv("ZEL_SESSION_SEEDS")) {
        std::istringstream in(env);
        // Reading stops at the first word that is not a number: "4 x 5" gives only seed 4. If
        // nothing could be read, the default seed below is used.
        for (unsigned seed; in >> seed;)
            seeds.push_back(seed);
    }
    if (seeds.empty())
        seeds.push_back(2004);
    return seeds;
}

int Steps()
{
    const char* env = std::getenv("ZEL_SESSION_STEPS");
    // atoi turns text that is not a number into 0, and then no step is run.
    return env ? std::atoi(env) : 300;
}

} // namespace

TEST(WindowSession, RandomUserActionsKeepTheWindowShowingAPageWithSaneHistoryAndStatus)
{
    // One copy of the forum serves all seeds, while each seed gets a new window.
    const fs::path start = testing_support::ForumCopy();
    ASSERT_FALSE(start.empty());
    for (unsigned seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SessionWindow w(start);
        w.form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form()));
        Session session(w, seed);
        std::vector<std::string> done;
        for (int step = 0; step < Steps(); ++step) {
            done.push_back(session.Step());
            session.CheckInvariants("step " + std::to_string(step) + ": " + done.back());
            // These ask about the whole test so far, so the first failed check of either kind ends
            // the run, remaining seeds included.
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) {
                std::string trail;
                // Shows at most the last 12 steps: after 30 steps it starts at index 18. The
                // comparison keeps the unsigned subtraction from wrapping in a shorter run.
                for (size_t i = done.size() > 12 ? done.size() - 12 : 0; i < done.size(); ++i)
                    trail += "  " + done[i] + "\n";
                FAIL() << "after steps:\n" << trail;
            }
        }
        // The loads pumped messages, so the session ran timers and posted messages in the middle of them.
        EXPECT_GT(w.pumps, 0);
    }
}
