/*
 * Checks that clipboard text passes through replaceable hooks: with Qt's hooks in place it reaches
 * the system clipboard, and while a recorder exists it is captured there instead.
 */
#include "platform/core/hooks.h"
#include "platform/gui/application.h"

#include "control_recorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using testing_support::QtHooksScope;

TEST(ClipboardUnicode, ReachesTheSystemClipboardThroughQtsHooks)
{
    QtHooksScope qt;
    plat::SetClipboardUnicode(U"Gr\u00FC\u00DFe\r\n\u20AC \u4E9C");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdU32String(U"Gr\u00FC\u00DFe\r\n\u20AC \u4E9C"));
    EXPECT_EQ(plat::ClipboardUnicode(), U"Gr\u00FC\u00DFe\r\n\u20AC \u4E9C");
    // The narrow read converts to code page 1252, where the euro sign is the single byte \x80.
    EXPECT_EQ(plat::ClipboardText(), "Gr\xFC\xDF" "e\r\n\x80 ?"); // outside 1252: '?'
}

TEST(ClipboardUnicode, RecorderTakesThePlaceOfTheClipboardAndGivesItBack)
{
    QtHooksScope qt;
    plat::SetClipboardUnicode(U"before");
    {
        // The inner block ends the recorder's life, and that hands the clipboard back to Qt's
        // hooks.
        plat::HookRecorder rec;
        plat::SetClipboardUnicode(U"recorded");
        plat::SetClipboardText("\x80uro");
        // Narrow text is recorded as Unicode too, so both setters land in one list.
        EXPECT_EQ(rec.clipboardTexts, (std::vector<std::u32string>{U"recorded", U"\u20ACuro"}));
        EXPECT_EQ(rec.clipboard, "\x80uro");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("before"));
    }
    plat::SetClipboardUnicode(U"after");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("after"));
}
