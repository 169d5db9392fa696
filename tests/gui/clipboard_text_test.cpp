#include "platform/gui/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(ClipboardUnicode, ReachesTheSystemClipboardWithoutARecorder)
{
    plat::SetClipboardUnicode(U"Gr\u00FC\u00DFe\r\n\u20AC");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdU32String(U"Gr\u00FC\u00DFe\r\n\u20AC"));
}

TEST(ClipboardUnicode, RecorderTakesThePlaceOfTheClipboardAndGivesItBack)
{
    plat::SetClipboardUnicode(U"before");
    {
        plat::ClipboardRecorder rec;
        plat::SetClipboardUnicode(U"recorded");
        EXPECT_EQ(rec.texts, std::vector<std::u32string>{U"recorded"});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("before"));
    }
    plat::SetClipboardUnicode(U"after");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("after"));
}
