// The about box, the external-site dialog, the source window and the browser seam behind them.
#include "window_fixture.h"

#include "app/window/about_box.h"
#include "app/window/external_site.h"
#include "app/window/source_window.h"
#include "support/forum_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <set>

using window_testing::Window;

TEST(Browser, OnlyWebAndMailAddressesLeaveTheProgram)
{
    struct Case
    {
        const char* url;
        const char* opened; // nullptr: a beep
    };
    const std::vector<Case> cases = {
        {"http://www.example.com/tipps/7.html", "http://www.example.com/tipps/7.html"},
        {"https://www.example.com/", "https://www.example.com/"},
        {"HTTP://WWW.EXAMPLE.COM/", "http://www.example.com/"},
        {"mailto:user7@example.de", "mailto:user7@example.de"},
        {"http://www.example.com/M\xFCller", "http://www.example.com/M\xFCller"},
        {"messages/5.htm", nullptr},
        {"index.htm", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://ftp.example.com/", nullptr},
        {"http://", nullptr},
        {"mailto:", nullptr},
        {"", nullptr},
        {" http://www.example.com/", nullptr},
    };
    for (const Case& c : cases) {
        plat::HookRecorder hooks;
        app::BrowserRecorder browser;
        EXPECT_EQ(app::OpenInBrowser(c.url), c.opened != nullptr) << c.url;
        EXPECT_EQ(hooks.beeps, c.opened ? 0 : 1) << c.url;
        EXPECT_EQ(browser.opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{}) << c.url;
    }
}

TEST(AboutBox, ShowsNameDateAndAddressAndOpensTheAddress)
{
    Window w(testing_support::ForumCopy());
    app::TForm2& about = *w.forms.Form2;
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Info über Zelmorin"));
    EXPECT_EQ(about.size(), QSize(326, 145));
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Zelmorin 0.1.0"));
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_EQ(about.Label1->font().pixelSize(), 19);
    EXPECT_EQ(about.Label2->text(), QStringLiteral("24. April 2004"));
    EXPECT_EQ(about.Label3->text().toStdString(), app::MakerAddress);
    EXPECT_EQ(about.Button1->text(), QStringLiteral("&OK"));
    // Plain text keeps Qt from reading markup in a label's text.
    for (const QLabel* label : about.findChildren<QLabel*>())
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    // The picture is drawn, not a flat box.
    const QImage picture = about.Image1->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(49, 41));
    // All 49 x 41 pixels go into the set, so its size is the number of distinct colours; a single
    // fill would leave 1.
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    EXPECT_GE(colours.size(), 5u);

    // "&Info..." shows it modally; the address opens the browser, "&OK" closes it.
    bool modal = false;
    // The trigger() below returns only once the box is closed, so the clicks are queued first and
    // run inside its modal loop. The address is clicked before Button1, which closes the box.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == &about;
        QTest::mouseClick(about.Label3, Qt::LeftButton);
        QTest::mouseClick(about.Button1, Qt::LeftButton);
    });
    w.form().Info1->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(w.browser.opened, std::vector<std::string>{app::MakerAddress});
}

TEST(ExternalSiteDialog, IsASizeableToolWindowThatOpensOnlyWebAddresses)
{
    Window w(testing_support::ForumCopy());
    app::TForm3& dialog = *w.forms.Form3;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Externe Website im Standardbrowser aufrufen"));
    EXPECT_EQ(dialog.size(), QSize(535, 96));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Auf den Link klicken um die URL im Standardbrowser zu starten."));
    EXPECT_EQ(dialog.Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.Label2->textFormat(), Qt::PlainText);
    // Whatever the caption holds, only a web address is handed on; the dialog closes either way.
    dialog.Label1->SetCaption("javascript:alert(1)");
    dialog.show();
    // The refusal must show as one beep with nothing recorded, and the dialog must be hidden all
    // the same.
    dialog.Label1Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(w.hooks.beeps, 1);
    EXPECT_TRUE(w.browser.opened.empty());
}

TEST(SourceWindow, RichEditFollowsTheWindowsSizeAndReceivesTheSelection)
{
    Window w(testing_support::ForumCopy());
    app::TForm4& source = *w.forms.Form4;
    EXPECT_EQ(source.windowTitle(), QStringLiteral("Quelltext"));
    EXPECT_EQ(source.size(), QSize(701, 561));
    EXPECT_EQ(source.RichEdit1->geometry(), QRect(0, 0, 692, 513));
    EXPECT_EQ(source.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(source.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // \xFC is a single ANSI byte; it passes through the edit's Unicode text and ToAnsi brings it
    // back, so the comparison below covers both conversions.
    w.viewer->selection = "<p>Auswahl \xFC</p>";
    bool modal = false;
    std::string pasted;
    // Runs inside the modal loop of ShowSelectionAsSource: the text must be read while the window
    // is open, and reject() ends the loop so that the call can return.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == &source;
        pasted = plat::ToAnsi(source.RichEdit1->toPlainText());
        source.resize(801, 611);
        QCoreApplication::processEvents();
        source.reject();
    });
    w.log.clear();
    w.form().ShowSelectionAsSource();
    EXPECT_EQ(w.log, std::vector<std::string>{"copy selection"});
    EXPECT_TRUE(modal);
    EXPECT_EQ(pasted, "<p>Auswahl \xFC</p>");
    // The window went from 701 x 561 to 801 x 611, so the edit's 692 x 513 grows by the same 100
    // and 50.
    EXPECT_EQ(source.RichEdit1->size(), QSize(792, 563)) << "grown by the window's growth";
}

// The panel may hold a bare name or one below "messages/"; the dialog then proposes the last part,
// with a filter chosen by its extension. A deeper folder, a path leading upwards or an empty panel
// gives one beep and no dialog.
TEST(SaveDocumentAs, CopiesThePageNamedInPanelZeroFromTmpAndRefusesOtherNames)
{
    const std::filesystem::path source = testing_support::ForumCopy();
    struct Case
    {
        const char* panel0;
        const char* offered; // the file name the dialog proposes; nullptr: a beep and no dialog
        const char* filter;
    };
    const std::vector<Case> cases = {
        {"42.htm", "42.htm", "HTML Files (*.htm)"},
        {"messages/42.htm", "42.htm", "HTML Files (*.htm)"},
        {"seite7.dat", "seite7.dat", "DAT Files (*.dat)"},
        {"messages/sub/42.htm", nullptr, nullptr},
        {"..\\forumA\\x.zip", nullptr, nullptr},
        {"../forumA", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::filesystem::path start = testing_support::FreshTempDir();
        // Each case gets its own start folder, so its tmp and saved folders begin empty, while the
        // forum archives are shared through the link.
        std::filesystem::create_directory_symlink(source / "forumA", start / "forumA");
        std::filesystem::create_directories(start / "saved");
        Window w(start);
        app::TForm1& f = w.form();
        // The pages as the unbound extractions leave them in tmp.
        f.Edit2->setText(QStringLiteral("42"));
        f.Button6Click();
        f.Edit3->setText(QStringLiteral("7"));
        f.Button7Click();
        f.SetPanelText(0, c.panel0);
        const std::filesystem::path target = start / "saved" / "kopie";
        std::string offered, filter;
        bool dialog = false;
        // When a dialog opens, this runs in its modal loop. When the name is refused no loop runs,
        // so the processEvents() after the call delivers it, finds no file dialog and leaves
        // dialog false. It must run before the iteration ends, because it captures locals by
        // reference.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            dialog = true;
            offered = std::filesystem::path(d->selectedFiles().value(0).toStdString()).filename().string();
            filter = d->selectedNameFilter().toStdString();
            EXPECT_EQ(d->directory().absolutePath().toStdString(), start.string());
            d->selectFile(QString::fromStdString(target.string()));
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept(); // the file dialog checks the name as its Save button does
        });
        f.SaveDocumentAs();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog, c.offered != nullptr) << c.panel0;
        if (c.offered) {
            EXPECT_EQ(offered, c.offered) << c.panel0;
            EXPECT_EQ(filter, c.filter) << c.panel0;
            // The chosen name "kopie" has no extension, and the copy is expected as "kopie.htm" in
            // each accepted case, even for seite7.dat.
            EXPECT_EQ(testing_support::ReadFile(target.string() + ".htm"),
                      testing_support::ReadFile(start / "tmp" / c.offered))
                << c.panel0;
            EXPECT_EQ(f.SaveDir(), (start / "saved").string()) << "the next dialog opens where this one was left";
            EXPECT_EQ(w.hooks.beeps, 0) << c.panel0;
        } else {
            EXPECT_EQ(w.hooks.beeps, 1) << c.panel0;
            EXPECT_EQ(f.SaveDir(), start.string());
        }
    }
}
