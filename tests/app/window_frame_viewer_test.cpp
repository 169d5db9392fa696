// The main window with its real frame viewer, as the program makes it.
#include "app/window/forms.h"
#include "app/window/frame_viewer_pane.h"
#include "app/window/main_window.h"
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/core/hooks.h"
#include "platform/gui/application.h"
#include "platform/gui/control_widget.h"
#include "support/capture.h"
#include "support/forum_fixture.h"
#include "support/paths.h"
#include "tools/screen_check/shot_check.h"
#include "zip/component/zip_extractor.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string UnzipEntry(const fs::path& archive, const std::string& entry)
{
    return testing_support::Capture("unzip -p '" + archive.string() + "' '" + entry + "'");
}

// The controls paint as on the screen for the lifetime of the object.
struct ScreenPainting
{
    ScreenPainting() { plat::InstallScreenPainting(); }
    ~ScreenPainting() { plat::SetCanvasBridge(nullptr); }
};

// The forms on a start folder, the frame viewer made by the program's own factory. Each request the frame viewer
// makes is logged with the viewer's size and whether the window showed at that moment.
struct RealWindow
{
    struct Request
    {
        std::string name;
        int width, height;
        bool windowShown;
    };

    explicit RealWindow(const fs::path& start) : in(start)
    {
        forms = app::CreateForms([this](app::TForm1& form, QWidget& pane) {
            auto commands = app::FrameViewerFactory()(form, pane);
            fv = app::FrameViewerOf(*commands);
            auto handler = fv->OnStreamRequest;
            fv->OnStreamRequest = [this, &form, handler](plat::TComponent* sender, const std::string& src,
                                                         plat::TStream*& stream) {
                requests.push_back({src, fv->Width(), fv->Height(), form.isVisible()});
                handler(sender, src, stream);
            };
            form.Requests().ZipExtractor1().OnUnZipComplete = [this](zip::TZipExtractor& z, int count) {
                extractions.push_back(z.ZipName() + " " + std::to_string(count));
            };
            return commands;
        });
    }
    app::TForm1& form() { return *forms.Form1; }
    html::TPageViewer* page() { return fv->ViewerTotal() == 1 ? fv->ViewerByIndex(0) : nullptr; }

    ScreenPainting painting;
    plat::HookRecorder hooks;
    testing_support::InFolder in;
    html::TFrameViewer* fv = nullptr;
    std::vector<Request> requests;
    std::vector<std::string> extractions;
    app::TForms forms;
};

std::vector<std::string> RequestNames(const RealWindow& w)
{
    std::vector<std::string> names;
    for (const auto& request : w.requests)
        names.push_back(request.name);
    return names;
}

// The widget's picture counted as the page's white and as dark text.
struct TPanePixels
{
    int white = 0, ink = 0, all = 0;
};
TPanePixels CountPixels(QWidget& widget)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    TPanePixels counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            counts.white += (c & 0xFFFFFF) == 0xFFFFFF;
            counts.ink += qGray(c) < 100;
            ++counts.all;
        }
    return counts;
}

// Most of the pane shows the page's white background, with text on it.
void ExpectPageShown(QWidget& pane)
{
    const TPanePixels pixels = CountPixels(pane);
    EXPECT_GT(pixels.white * 2, pixels.all);
    EXPECT_GT(pixels.ink, 1000);
}

} // namespace

TEST(WindowFrameViewer, StartUpRequestsTheIndexOnceAndLaysItOutAtThePanesWidthBeforeTheWindowShows)
{
    const fs::path start = testing_support::ForumCopy();
    ASSERT_FALSE(start.empty());
    RealWindow w(start);
    app::TForm1& f = w.form();

    // One test extraction, then the frame viewer's one request, which extracts the page again; the page's
    // style sheet comes through the same handler.
    EXPECT_EQ(w.extractions, (std::vector<std::string>{"forumA\\x.zip 1", "forumA\\x.zip 1", "forumA\\x.zip 1"}));
    ASSERT_EQ(RequestNames(w), (std::vector<std::string>{"index.htm", "style.css"}));
    EXPECT_FALSE(w.requests[0].windowShown);
    EXPECT_EQ(w.requests[0].width, f.Pane1->width());
    EXPECT_EQ(w.requests[0].width, 800);
    EXPECT_GT(w.requests[0].height, 400);
    EXPECT_EQ(w.requests[0].height, f.Pane1->height());
    EXPECT_EQ(w.hooks.beeps, 0);
    EXPECT_TRUE(w.hooks.errors.empty());

    // The page stands laid out for that width while the window is still hidden.
    EXPECT_FALSE(f.isVisible());
    ASSERT_NE(w.fv->CurFrameSet(), nullptr);
    EXPECT_EQ(w.fv->CurFrameSet()->CurrentFile, "index.htm");
    html::TPageViewer* page = w.page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->DocumentText, UnzipEntry(start / "forumA/x.zip", "index.htm"));
    EXPECT_GT(page->Width(), 780);
    EXPECT_LE(page->Width(), 800);
    EXPECT_GT(page->DocHeight, 0);
    EXPECT_GT(page->DocWidth, 0);
    EXPECT_LE(page->DocWidth, page->Width());
    EXPECT_EQ(w.fv->History().Count(), 1);
    EXPECT_EQ(w.fv->HistoryMaxCount(), 20);
    EXPECT_FALSE(w.fv->ViewImages);

    // Showing the window keeps that layout: nothing is requested again and the page is painted.
    const int docHeight = page->DocHeight;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(w.requests.size(), 2u);
    EXPECT_EQ(page->DocHeight, docHeight);
    EXPECT_EQ(w.fv->Widget()->geometry(), f.Pane1->contentsRect());
    ExpectPageShown(*f.Pane1);
}

TEST(WindowFrameViewer, PostLoaderShowsThePostAndKeepsTheIndexInTheHistory)
{
    const fs::path start = testing_support::ForumCopy();
    RealWindow w(start);
    app::TForm1& f = w.form();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    w.requests.clear();
    w.extractions.clear();

    f.Edit2->setText(QStringLiteral("42"));
    QTest::mouseClick(f.Button9, Qt::LeftButton);
    EXPECT_EQ(w.extractions,
              (std::vector<std::string>{"forumA\\x0xxxx.zip 1", "forumA\\x0xxxx.zip 1", "forumA\\x.zip 1"}));
    EXPECT_EQ(RequestNames(w), (std::vector<std::string>{"42.htm", "style.css"}));
    EXPECT_EQ(f.PanelText(0), "42.htm");
    EXPECT_EQ(w.hooks.beeps, 0);
    ASSERT_NE(w.page(), nullptr);
    EXPECT_EQ(w.fv->CurFrameSet()->CurrentFile, "42.htm");
    EXPECT_EQ(w.page()->DocumentText, UnzipEntry(start / "forumA/x0xxxx.zip", "42.htm"));
    ExpectPageShown(*f.Pane1);

    // "<" goes back to the index page through the frame viewer's history, ">" forward to the post again.
    ASSERT_EQ(w.fv->History().Count(), 2);
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    EXPECT_EQ(w.fv->HistoryPos(), 1);
    EXPECT_EQ(w.fv->CurFrameSet()->CurrentFile, "index.htm");
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    EXPECT_EQ(w.fv->HistoryPos(), 0);
    EXPECT_EQ(w.fv->CurFrameSet()->CurrentFile, "42.htm");
    // At the newest entry ">" only beeps.
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    EXPECT_EQ(w.hooks.beeps, 1);

    // A missing post beeps and leaves the post on show.
    f.Edit2->setText(QStringLiteral("007"));
    QTest::mouseClick(f.Button9, Qt::LeftButton);
    EXPECT_EQ(w.hooks.beeps, 2);
    EXPECT_EQ(w.fv->CurFrameSet()->CurrentFile, "42.htm");
}

TEST(ScreenshotCheck, FindsTheWindowsPartsOnlyWhereTheyAreShown)
{
    const fs::path start = testing_support::ForumCopy();
    struct Case
    {
        const char* what;
        bool viewer; // the real frame viewer, else none: the pane stays empty
        bool window; // the window on the screen at all
        const char* forum;
        bool ok;
        std::vector<std::string> missing; // beginnings of the findings that report a missing part
    };
    const std::vector<Case> cases = {
        {"the index page on show", true, true, "forumA", true, {}},
        {"another forum's name", true, true, "forumB", false, {"tool bar: no"}},
        {"an empty pane", false, true, "forumA", false, {"page: no white page"}},
        {"an empty screen", false, false, "forumA", false, {"no window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage screen(1024, 768, QImage::Format_RGB32);
        screen.fill(Qt::black);
        if (c.window) {
            ScreenPainting painting;
            plat::HookRecorder hooks;
            testing_support::InFolder in(start);
            app::TForms forms = app::CreateForms(c.viewer ? app::FrameViewerFactory() : app::TViewerFactory());
            forms.Form1->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(forms.Form1.get()));
            // As on a screen where the window never got the focus: the forum's name is not highlighted.
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            QPainter(&screen).drawImage(112, 84, forms.Form1->grab().toImage());
        }
        const shot::TShotReport report = shot::CheckMainWindowShot(screen, c.forum);
        std::string findings;
        for (const std::string& line : report.findings)
            findings += line + "\n";
        EXPECT_EQ(report.ok, c.ok) << findings;
        if (c.window) {
            EXPECT_EQ(report.window, QRect(112, 84, 800, 600)) << findings;
        }
        for (const std::string& missing : c.missing)
            EXPECT_NE(findings.find(missing), std::string::npos) << missing << "\n" << findings;
    }
}

namespace {

// The first pixel of a link's blue text in the widget's picture, scanning from the top.
std::optional<QPoint> FirstLinkPixel(QWidget& widget)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qBlue(c) >= 150 && qRed(c) < 100 && qGreen(c) < 100)
                return QPoint(x, y);
        }
    return std::nullopt;
}

} // namespace

TEST(WindowFrameViewer, MouseOnThePageOpensLinksAndTheMenuForWhatIsUnderIt)
{
    RealWindow w(testing_support::ForumCopy());
    app::TForm1& f = w.form();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_NE(w.page(), nullptr);
    QWidget* panel = w.page()->PaintPanel().Widget();
    // The first link of the index page is the archive's "Seite 1".
    const std::optional<QPoint> link = FirstLinkPixel(*panel);
    ASSERT_TRUE(link.has_value());
    const QPoint blank(panel->width() - 40, 4);

    struct Case
    {
        QPoint at;
        const char* menu;
        std::string url;
    };
    for (const Case& c : std::vector<Case>{{*link, "PopupMenu3", "seite1.dat"}, {blank, "PopupMenu2", ""}}) {
        QTest::mouseMove(panel, c.at);
        QTest::mouseClick(panel, Qt::RightButton, {}, c.at);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(menu->objectName().toStdString(), c.menu);
        EXPECT_EQ(f.RightClickURL(), c.url);
        menu->close();
    }

    // A left click follows the link through the request handler.
    w.requests.clear();
    QTest::mouseMove(panel, *link);
    QTest::mouseClick(panel, Qt::LeftButton, {}, *link);
    ASSERT_FALSE(w.requests.empty());
    EXPECT_EQ(w.requests[0].name, "seite1.dat");
    EXPECT_EQ(w.fv->CurFrameSet()->CurrentFile, "seite1.dat");
    EXPECT_EQ(w.hooks.beeps, 0);
}
