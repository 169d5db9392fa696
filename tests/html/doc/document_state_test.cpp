/*
 * Checks what one document state takes over from another when its settings block is assigned, and
 * that a font name too long for its field is cut. Values are set both inside and outside the
 * block, so the expectations draw its border: members inside must match the source, members
 * outside must keep what the copy had.
 */
#include "html/doc/document_state.h"

#include <gtest/gtest.h>

using namespace html;

TEST(DocumentState, PrintCopyTakesTheSettingsBlockWholeAndNothingElse)
{
    TDocState screen;
    screen.ShowImages = true;
    screen.YOff = 1234;
    screen.SelStart = 3;
    screen.SelEnd = 9;
    screen.SetPreFontName("Courier New");
    screen.VisitedColor = 0x800080;
    screen.PrintMonoBlack = true;
    screen.BackgroundColor = 0xC0C0C0;
    int clicks = 0;
    screen.OnObjectClick = [&](TSender, void*, const std::string&) { ++clicks; };
    screen.PageBottom = 777;
    screen.LayoutPass = 4;
    // A unique_ptr cannot be copied, so this member has to stay outside a block that is assigned
    // as a whole.
    screen.Forms = std::make_unique<TFreeList<TDocForm>>();

    TDocState copy;
    copy.IsPrintCopy = true;
    // Set before the assignment, which overwrites it with false; a printing caller has to set it
    // afterwards.
    copy.Printing = true;
    copy.Settings() = screen.Settings();

    EXPECT_TRUE(copy.ShowImages);
    EXPECT_FALSE(copy.Printing); // the screen document's value, until printing sets it
    EXPECT_EQ(copy.YOff, 1234);
    EXPECT_EQ(copy.SelEnd, 9);
    EXPECT_EQ(copy.PreFontName, "Courier New");
    EXPECT_EQ(copy.VisitedColor, 0x800080u);
    EXPECT_TRUE(copy.PrintMonoBlack);
    EXPECT_EQ(copy.BackgroundColor, 0xC0C0C0u);
    ASSERT_TRUE(copy.OnObjectClick);
    copy.OnObjectClick(nullptr, nullptr, "");
    EXPECT_EQ(clicks, 1);
    // Outside the block the copy keeps its own.
    EXPECT_TRUE(copy.IsPrintCopy);
    EXPECT_EQ(copy.PageBottom, 0);
    EXPECT_EQ(copy.LayoutPass, 0);
    EXPECT_EQ(copy.Forms, nullptr);
}

TEST(DocumentState, PreFontNameIsCutToItsShortStringLength)
{
    TDocSettings s;
    // Of 40 characters the first 33 stay, and the rest is dropped without an error.
    s.SetPreFontName(std::string(40, 'x'));
    EXPECT_EQ(s.PreFontName, std::string(33, 'x'));
}
