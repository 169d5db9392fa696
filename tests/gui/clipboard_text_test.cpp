#include "platform/gui/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(ClipboardText, ReachesTheSystemClipboardWithoutARecorder)
{
    plat::SetClipboardText(u"Gr\u00FC\u00DFe\r\n\u20AC");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdU16String(u"Gr\u00FC\u00DFe\r\n\u20AC"));
}

TEST(ClipboardText, RecorderTakesThePlaceOfTheClipboardAndGivesItBack)
{
    plat::SetClipboardText(u"before");
    {
        plat::ClipboardRecorder rec;
        plat::SetClipboardText(u"recorded");
        EXPECT_EQ(rec.texts, std::vector<std::u16string>{u"recorded"});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("before"));
    }
    plat::SetClipboardText(u"after");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("after"));
}
