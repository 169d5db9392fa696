// The main window's answers to the frame viewer's link clicks and right clicks, and the dialogs they lead to.
#include "window_fixture.h"

#include "app/window/external_site.h"
#include "support/forum_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using window_testing::Window;

// Calls the window's viewer handlers directly, so a link or a hit can be any text without a page
// that holds it. Both tests walk a table and build a new window for each row, which starts the
// beep count, the clipboard record and the list of opened addresses afresh. The first test answers
// a modal dialog from inside its own event loop, the second works the popup menu that the handler
// leaves open.
TEST(LinkClicks, HttpIsOfferedInTheDialogMailtoBeepsAndTheRestIsFollowed)
{
    struct Case
    {
        const char* url;
        bool handled;
        bool dialog;
        bool clickAddress; // in the dialog: the address is clicked, else the dialog is closed with Esc
        int beeps;
        std::vector<std::string> opened;
    };
    // The table rows keep pointers into this string, so it has to outlive them and stay unchanged.
    const std::string tip = "http://www.example.com/tipps/7.html";
    const std::vector<Case> cases = {
        {tip.c_str(), true, true, true, 0, {tip}},
        {tip.c_str(), true, true, false, 0, {}},
        {"http://x/<b>fett</b>", true, true, true, 0, {"http://x/%3Cb%3Efett%3C/b%3E"}},
        {"mailto:user7@example.de", true, false, false, 1, {}},
        {"https://www.example.com/", false, false, false, 0, {}},
        {"HTTP://WWW.EXAMPLE.COM/", false, false, false, 0, {}},
        {"messages/5.htm", false, false, false, 0, {}},
        {"ftp://ftp.example.com/", false, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        Window w(testing_support::ForumCopy());
        w.form().show();
        std::string shown;
        bool dialogSeen = false;
        // Queued before the handler is called, because the dialog blocks that call until it
        // closes. The timer fires in the dialog's own event loop, reads the label and ends the
        // dialog by click or Esc.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<app::TForm3*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialogSeen = true;
            shown = dialog->Label1->text().toStdString();
            EXPECT_EQ(dialog->Label1->textFormat(), Qt::PlainText);
            if (c.clickAddress)
                QTest::mouseClick(dialog->Label1, Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        bool handled = false;
        w.form().FrameViewer1HotSpotTargetClick(nullptr, "", c.url, handled);
        QCoreApplication::processEvents(); // a timer that found no dialog is spent here
        EXPECT_EQ(handled, c.handled) << c.url;
        EXPECT_EQ(dialogSeen, c.dialog) << c.url;
        if (c.dialog) {
            EXPECT_EQ(shown, c.url) << "the whole address";
        }
        // Clicking the address must close the dialog just as Esc does.
        EXPECT_FALSE(app::Form3->isVisible()) << c.url;
        EXPECT_EQ(w.hooks.beeps, c.beeps) << c.url;
        EXPECT_EQ(w.browser.opened, c.opened) << c.url;
    }
}

// Each row checks three things in turn: which menu opens, what its copy item puts on the
// clipboard, and what its open item hands to the browser. An address like messages/5.htm can be
// copied, but opening it only beeps.
TEST(RightClicks, ChooseTheMenuByWhatLiesUnderTheMouseAndItsItemsCopyOrOpenTheAddress)
{
    struct Case
    {
        const char* hitURL;
        bool hitImage;
        const char* menu;
        const char* copyItem;
        const char* copied;
        const char* openItem; // "" where the menu opens nothing
        std::vector<std::string> opened;
        int beeps;
    };
    const std::vector<Case> cases = {
        // Panel 0 names the post loaded before.
        {"", false, "PopupMenu2", "URLZwischenablage3", "42.htm", "", {}, 0},
        {"messages/5.htm", false, "PopupMenu3", "URLZwischenablage2", "messages/5.htm", "URLBrowser1", {}, 1},
        {"http://www.example.com/",
         false,
         "PopupMenu3",
         "URLZwischenablage2",
         "http://www.example.com/",
         "URLBrowser1",
         {"http://www.example.com/"},
         0},
        {"http://www.example.com/bild",
         true,
         "PopupMenu1",
         "URLZwischenablage1",
         "http://www.example.com/bild",
         "URL1",
         {"http://www.example.com/bild"},
         0},
        {"seite3.dat", true, "PopupMenu1", "URLZwischenablage1", "seite3.dat", "URL1", {}, 1},
    };
    for (const Case& c : cases) {
        Window w(testing_support::ForumCopy());
        app::TForm1& f = w.form();
        f.show();
        // Loading post 42 puts 42.htm in panel 0, the text that the copy item of PopupMenu2 must
        // deliver when nothing lies under the mouse.
        f.Edit2->setText(QStringLiteral("42"));
        f.Button9Click();
        ASSERT_EQ(f.PanelText(0), "42.htm");
        f.FrameViewer1RightClick(nullptr, c.hitURL, c.hitImage);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << c.hitURL;
        EXPECT_EQ(menu->objectName().toStdString(), c.menu) << c.hitURL;
        EXPECT_EQ(f.RightClickURL(), c.hitURL);
        // The items are triggered directly, copy first. The clipboard is compared after both, so
        // opening an address must leave the copied text alone.
        menu->findChild<QAction*>(QString::fromLatin1(c.copyItem))->trigger();
        if (*c.openItem)
            menu->findChild<QAction*>(QString::fromLatin1(c.openItem))->trigger();
        menu->close();
        EXPECT_EQ(w.hooks.clipboard, c.copied) << c.hitURL;
        EXPECT_EQ(w.browser.opened, c.opened) << c.hitURL;
        // The count runs from the window's creation, so loading post 42 has to be silent too.
        EXPECT_EQ(w.hooks.beeps, c.beeps) << c.hitURL;
    }
}
