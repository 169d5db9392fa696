/*
 * Checks that a HookRecorder catches beeps, message pumps, message boxes and error boxes while it
 * lives, and that message formatting and the exception classes behave as callers expect.
 */
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"

#include <gtest/gtest.h>

TEST(Hooks, RecorderCountsAndRestores)
{
    {
        plat::HookRecorder rec;
        rec.answer = plat::mrYes;
        plat::Beep();
        plat::ProcessMessages();
        EXPECT_EQ(plat::MessageBox("Sind Sie sicher?", "Ende", plat::MsgKind::Confirmation, plat::mbYes | plat::mbNo),
                  plat::mrYes);
        plat::ShowErrorBox("x");
        int inner = 0;
        // The callback runs during the pump call, and the two kinds of pump are counted apart.
        rec.onPump = [&] { ++inner; };
        plat::ProcessMessagesWithInput();
        plat::SetClipboardText("http://x");
        EXPECT_EQ(plat::ClipboardText(), "http://x");
        EXPECT_EQ(rec.beeps, 1);
        EXPECT_EQ(rec.pumps, 1);
        EXPECT_EQ(rec.inputPumps, 1);
        EXPECT_EQ(inner, 1);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, "Sind Sie sicher?");
        EXPECT_EQ(rec.errors, std::vector<std::string>{"x"});
        {
            // While this second recorder lives, it takes the beep and the outer count stays at 1.
            // When it goes out of scope the outer one is in place again, and its count reaches 2.
            plat::HookRecorder inner;
            plat::Beep();
            EXPECT_EQ(inner.beeps, 1);
        }
        plat::Beep();
        EXPECT_EQ(rec.beeps, 2);
    }
}

TEST(Exceptions, FormatMessageFillsFirstPlaceholder)
{
    EXPECT_EQ(plat::FormatMessage(plat::msg::InvalidInteger, "12x"), "'12x' ist kein g\xFCltiger Integerwert");
    // Split after FC because the b that follows would count as a hex digit.
    EXPECT_EQ(plat::FormatMessage(plat::msg::ListIndexError, "5"), "Listenindex \xFC"
                                                                   "berschreitet das Maximum (5)");
    EXPECT_EQ(plat::FormatMessage("no placeholder", "x"), "no placeholder");
}

TEST(Exceptions, DerivedClassesShareTheBase)
{
    try {
        throw plat::EFOpenError("a");
    } catch (const plat::EStreamError& e) {
        EXPECT_EQ(e.Message(), "a");
    }
    plat::EInOutError io("b", 2);
    EXPECT_EQ(io.ErrorCode, 2);
    const plat::Exception& base = io;
    EXPECT_STREQ(base.what(), "b");
}
