// Message boxes, the clipboard, cursors and the canvas seam, as the Qt side provides them.
#include "control_recorder.h"

#include "platform/gui/control_widget.h"
#include "platform/gui/cursors_qt.h"
#include "platform/gui/canvas.h"
#include "platform/gui/scrollbars.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>
#include <gtest/gtest.h>

namespace {

using QtHooks = testing_support::QtHooksScope;

} // namespace

TEST(MessageBox, ShowsGermanButtonsAndAnswersWithThePressedOne)
{
    QtHooks hooks;
    struct Case
    {
        unsigned buttons;
        std::vector<std::string> texts;
        // Must be spelled as the button shows it, with the & that marks the shortcut letter.
        std::string press;
        int answer;
    };
    const std::vector<Case> cases = {
        {plat::mbYes | plat::mbNo, {"&Ja", "&Nein"}, "&Nein", plat::mrNo},
        {plat::mbYes | plat::mbNo, {"&Ja", "&Nein"}, "&Ja", plat::mrYes},
        {plat::mbOK | plat::mbCancel, {"OK", "Abbrechen"}, "Abbrechen", plat::mrCancel},
        {plat::mbOK, {"OK"}, "OK", plat::mrOk},
    };
    for (const Case& k : cases) {
        std::vector<std::string> seen;
        std::string title;
        // MessageBox does not return until the box is answered, so the press is queued beforehand
        // and runs inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle().toStdString();
            // As plain text, a message that holds < or & is shown as it is and not read as markup.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            QAbstractButton* toPress = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                seen.push_back(b->text().toStdString());
                if (b->text().toStdString() == k.press)
                    toPress = b;
            }
            ASSERT_NE(toPress, nullptr);
            toPress->click();
        });
        const int answer = plat::MessageBox("Sind Sie sicher?", "Ende", plat::MsgKind::Confirmation, k.buttons);
        // The order in which the box lists its buttons is not under test, so both lists are sorted
        // before they are compared.
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> expected = k.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(answer, k.answer) << k.press;
        EXPECT_EQ(title, "Ende");
    }
}

TEST(MessageBox, EnterAnswersTheFirstButtonAndEscTheCancellingOne)
{
    QtHooks hooks;
    struct Case
    {
        unsigned buttons;
        Qt::Key key;
        int answer;
    };
    // Esc takes Cancel where there is one, otherwise No, and a lone OK is also the answer to Esc.
    // With Yes, No and Cancel together it must therefore give mrCancel and not mrNo.
    const std::vector<Case> cases = {
        {plat::mbYes | plat::mbNo, Qt::Key_Return, plat::mrYes},
        {plat::mbYes | plat::mbNo, Qt::Key_Escape, plat::mrNo},
        {plat::mbOK | plat::mbCancel, Qt::Key_Return, plat::mrOk},
        {plat::mbOK | plat::mbCancel, Qt::Key_Escape, plat::mrCancel},
        {plat::mbYes | plat::mbNo | plat::mbCancel, Qt::Key_Escape, plat::mrCancel},
        {plat::mbOK, Qt::Key_Escape, plat::mrOk},
    };
    for (const Case& k : cases) {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            // The key goes to the box itself and not to a button, so the box has to choose the
            // button that answers.
            QTest::keyClick(box, k.key);
        });
        EXPECT_EQ(plat::MessageBox("Sind Sie sicher?", "Ende", plat::MsgKind::Confirmation, k.buttons), k.answer)
            << k.buttons << " " << k.key;
    }
}

TEST(Clipboard, TextTravelsAsAnsiBytes)
{
    QtHooks hooks;
    // The bytes are in the Windows-1252 code page: FC is ü and 80 is the euro sign. The second one
    // matters because Latin-1 has a control character there, so a Latin-1 conversion would pass
    // for ü and fail for the euro. Reading back must give the same single bytes.
    plat::SetClipboardText("http://x/\xFC\x80");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("http://x/\xC3\xBC\xE2\x82\xAC"));
    EXPECT_EQ(plat::ClipboardText(), "http://x/\xFC\x80");
    // While this recorder lives, both calls go to it, so the text read back below comes from its
    // field and not from Qt's clipboard.
    plat::HookRecorder rec; // tests replace it
    plat::SetClipboardText("ersetzt");
    EXPECT_EQ(rec.clipboard, "ersetzt");
    EXPECT_EQ(plat::ClipboardText(), "ersetzt");
}

TEST(Cursors, SlotsHoldBuiltInCursorsAndOurPanPictures)
{
    // Slots 1, 3 and 5 are filled, one with a built-in cursor and two with drawn pictures. Slot 4
    // stays empty for the checks of an unknown cursor further down.
    plat::RegisterCursor(1, plat::crHandPoint);
    plat::RegisterCursor(3, plat::CursorArt::PanUpDown);
    plat::RegisterCursor(5, plat::CursorArt::PanDownOnly);
    // This call must change nothing: crArrow still gives the arrow below, not the hand.
    plat::RegisterCursor(plat::crArrow, plat::crHandPoint); // built-in values are not slots
    EXPECT_EQ(plat::QtCursorFor(1).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(plat::QtCursorFor(plat::crArrow).shape(), Qt::ArrowCursor);
    EXPECT_EQ(plat::QtCursorFor(plat::crIBeam).shape(), Qt::IBeamCursor);
    EXPECT_EQ(plat::QtCursorFor(plat::crHSplit).shape(), Qt::SplitHCursor);
    EXPECT_EQ(plat::QtCursorFor(plat::crVSplit).shape(), Qt::SplitVCursor);
    const QCursor pan = plat::QtCursorFor(3);
    EXPECT_EQ(pan.shape(), Qt::BitmapCursor);
    EXPECT_EQ(pan.hotSpot(), QPoint(16, 16));
    // Up-and-down shows an arrow head above the hot spot; down-only does not.
    EXPECT_GT(pan.pixmap().toImage().pixelColor(16, 6).alpha(), 0);
    // The pixel at (16, 6) lies ten above the hot spot at (16, 16), where just the upward arrow
    // head has colour. Its alpha of 0 tells the down-only picture from the other one.
    EXPECT_EQ(plat::QtCursorFor(5).pixmap().toImage().pixelColor(16, 6).alpha(), 0);
    EXPECT_TRUE(plat::IsCursorKnown(3));
    EXPECT_FALSE(plat::IsCursorKnown(4));
    // An empty slot falls back to the arrow, so a control with an unregistered number still gets a
    // usable cursor.
    EXPECT_EQ(plat::QtCursorFor(4).shape(), Qt::ArrowCursor);

    plat::TWinControl parent, c;
    c.SetParent(&parent);
    // The child's own cursor wins even though the parent's is set after it. Going back to
    // crDefault then has to pick up the parent's slot 1, the hand, without another call on the
    // parent.
    c.SetCursor(plat::crIBeam);
    parent.SetCursor(1);
    EXPECT_EQ(c.Widget()->cursor().shape(), Qt::IBeamCursor);
    c.SetCursor(plat::crDefault);
    EXPECT_EQ(c.Widget()->cursor().shape(), Qt::PointingHandCursor) << "the default is the parent's";
    c.SetParent(nullptr);
}

TEST(Cursors, ScreenCursorOverridesOnceAndGoesBack)
{
    // Qt keeps override cursors on a stack, so three plain pushes would need three restores.
    // Setting the screen cursor must replace the top entry instead, or the single crDefault below
    // would leave an hourglass behind.
    plat::SetScreenCursor(plat::crHourGlass);
    plat::SetScreenCursor(plat::crHourGlass);
    plat::SetScreenCursor(plat::crHandPoint);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(plat::ScreenCursor(), plat::crHandPoint);
    plat::SetScreenCursor(plat::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one restore undoes it, however often it was set";
    EXPECT_EQ(plat::ScreenCursor(), plat::crDefault);
}

TEST(CanvasBridge, PaintGetsTheClipOfEachPaintAfterTheBackground)
{
    testing_support::ShownHost host;
    plat::TWinControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 80, 60);
    c.SetColor(0x00FF00);
    std::vector<plat::TRect> clips;
    // The third argument, which would paint the control, is left unnamed and not called. The red
    // pixel is therefore the one thing drawn over the background.
    plat::SetCanvasBridge([&](QImage& surface, const plat::TRect& clip, const std::function<void(plat::TCanvas&)>&) {
        clips.push_back(clip);
        EXPECT_EQ(surface.size(), QSize(80, 60));
        EXPECT_EQ(surface.pixelColor(clip.Left, clip.Top), QColor(0, 255, 0)) << "the background comes first";
        surface.setPixelColor(clip.Left, clip.Top, Qt::red);
    });
    // Black is used by neither the control nor the bridge, so it marks the pixels that were not
    // painted.
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The region starts at (10, 5) and is 20 by 15 in size. The bridge still gets a surface of the
    // full 80 by 60 with the clip in control coordinates, while the picture receives the region
    // moved to its own corner.
    c.Widget()->render(&picture, QPoint(), QRegion(10, 5, 20, 15));
    // The bridge refers to locals of this test, so it has to go before they do. It is removed
    // ahead of the ASSERT, which would leave the function on failure.
    plat::SetCanvasBridge(nullptr);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], plat::Bounds(10, 5, 20, 15));
    // The picture holds the region from its corner on.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red)) << "what the bridge drew is shown";
    // The region covers columns 0 to 19 and rows 0 to 14 of the picture, so this is its last pixel
    // and (20, 15) is the first one diagonally past it.
    EXPECT_EQ(picture.pixelColor(19, 14), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(20, 15), QColor(Qt::black)) << "nothing outside the clip";
}

TEST(CanvasSeam, QtHooksLetControlsPaintThroughTheScreenCanvasInsideTheClip)
{
    QtHooks hooks;
    // Fills its whole area in the colour given (none: leaves its picture as it is).
    struct FillingControl : plat::TWinControl
    {
        // Without this the background would be painted first and wipe out what earlier paints
        // left, which is what the test looks at.
        FillingControl() { SetEraseBackground(false); }
        std::optional<plat::TColor> fill;
        void Paint(plat::TCanvas& canvas) override
        {
            if (!fill)
                return;
            canvas.Brush().SetColor(*fill);
            // Fills the whole control on purpose: it is left to the clip to hold the second fill
            // to the invalid part.
            canvas.FillRect({0, 0, Width(), Height()});
        }
    };
    testing_support::ShownHost host;
    FillingControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 80, 60);
    QImage picture(80, 60, QImage::Format_RGB32);
    c.fill = 0x00FF00;
    QCoreApplication::processEvents(); // the first paint on the screen, with the whole picture
    c.fill = 0x0000FF; // red in $00BBGGRR
    // These are edges, not a size, and the right and bottom ones are exclusive: columns 10 to 29
    // and rows 5 to 19 turn red. Hence (29, 19) is red while (30, 19) and (10, 20) stay green.
    c.InvalidateRect({10, 5, 30, 20});
    // Paints at once, while fill is still red; a paint left to the event loop would come after the
    // reset below.
    c.Update();
    // With no fill the render adds nothing of its own, so the picture shows what the two earlier
    // paints left.
    c.fill.reset();
    c.Widget()->render(&picture);
    plat::SetCanvasBridge(nullptr);
    EXPECT_EQ(picture.pixelColor(10, 5), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(29, 19), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(30, 19), QColor(0, 255, 0)) << "outside the clip nothing is drawn";
    EXPECT_EQ(picture.pixelColor(9, 5), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(10, 20), QColor(0, 255, 0));
}

TEST(ScrollBarThickness, IsTheStylesExtent)
{
    EXPECT_EQ(plat::TScrollBar::SystemThickness(), 16);
}
