#include "platform/gui/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(ClipboardText, ReachesTheSystemClipboardWithoutARecorder)
{
    plat::SetClipboardText(U"Gr\u00FC\u00DFe\r\n\u20AC");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdU32String(U"Gr\u00FC\u00DFe\r\n\u20AC"));
}

TEST(ClipboardText, RecorderTakesThePlaceOfTheClipboardAndGivesItBack)
{
    plat::SetClipboardText(U"before");
    {
        plat::ClipboardRecorder rec;
        plat::SetClipboardText(U"recorded");
        EXPECT_EQ(rec.texts, std::vector<std::u32string>{U"recorded"});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("before"));
    }
    plat::SetClipboardText(U"after");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("after"));
}
