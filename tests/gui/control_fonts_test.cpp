/*
 * Checks that real Qt widgets behind the controls use the same fonts as the engine's own canvas,
 * and that fonts and arrow keys affect controls as expected. Widths are compared between the
 * widget's font metrics and a canvas on a small image, so text laid out by one fits the other.
 * Controls are placed on a shown host first, because their widgets and the keyboard focus are
 * tested live.
 */
#include "control_recorder.h"

#include "platform/gui/form_controls.h"
#include "platform/gui/qt_canvas.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testing_support::ShownHost;

namespace {

plat::TFont Font(const char* name, int points, plat::TFontStyles style = 0)
{
    plat::TFont f;
    f.SetName(name);
    f.SetSize(points);
    f.SetStyle(style);
    return f;
}

// What the engine's canvas measures for text in a font, with the Qt provider.
int CanvasWidth(const plat::TFont& font, const char* text)
{
    // Measuring draws nothing, so the image can be far smaller than the text.
    QImage image(10, 10, QImage::Format_RGB32);
    auto canvas = plat::CreateImageCanvas(image);
    canvas->SetFont(font);
    return canvas->TextWidth(text);
}

} // namespace

TEST(ControlFonts, ControlsShowAndMeasureTheEnginesFonts)
{
    ShownHost host;
    // Declared after the host, so the controls are destroyed before the parent they sit on.
    std::vector<std::unique_ptr<plat::TWinControl>> controls;
    controls.push_back(std::make_unique<plat::TEdit>());
    controls.push_back(std::make_unique<plat::TButton>());
    controls.push_back(std::make_unique<plat::TListBox>());
    controls.push_back(std::make_unique<plat::TComboBox>());
    controls.push_back(std::make_unique<plat::TMemo>());
    const plat::TFont fonts[] = {Font("Arial", 12), Font("Courier New", 10, plat::fsBold),
                                 Font("Times New Roman", 18, plat::fsItalic)};
    for (auto& c : controls) {
        c->SetParent(&host.control);
        EXPECT_EQ(c->Font().Name(), "MS Sans Serif") << "the class library's default font to begin with";
        // The default font is measured before any SetFont call, so a control that starts with Qt's
        // own font fails here.
        EXPECT_EQ(QFontMetrics(c->Widget()->font()).horizontalAdvance("0000"), CanvasWidth(c->Font(), "0000"));
        for (const plat::TFont& f : fonts) {
            c->SetFont(f);
            EXPECT_TRUE(c->Font().SameFace(f));
            EXPECT_EQ(QFontMetrics(c->Widget()->font()).horizontalAdvance("Wide words 0123"),
                      CanvasWidth(f, "Wide words 0123"))
                << f.Name();
        }
    }
    plat::TFont red = Font("Arial", 10);
    // The low byte is red in a TColor, while QColor takes red first, so 0x0000FF has to arrive as
    // (255, 0, 0).
    red.SetColor(0x0000FF);
    controls[0]->SetFont(red);
    EXPECT_EQ(controls[0]->Widget()->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(ControlFonts, EditTakesTheHeightOfItsFont)
{
    plat::TEdit edit;
    // The height of 20 is just a start value: SetFont replaces it, and the width of 120 must come
    // through unchanged.
    edit.SetBounds(0, 0, 120, 20);
    int lastHeight = 0;
    // Sizes go up, so each height must exceed the last; a control stuck at one height fails from
    // the second round on.
    for (int points : {8, 12, 24}) {
        const plat::TFont f = Font("Arial", points);
        edit.SetFont(f);
        const QFontMetrics fm(plat::MakeQFont(f));
        EXPECT_EQ(edit.Height(), fm.ascent() + fm.descent() + plat::TEdit::AutoSizeExtra) << points;
        EXPECT_GT(edit.Height(), lastHeight);
        lastHeight = edit.Height();
    }
    EXPECT_EQ(edit.Width(), 120);
}

namespace {

// Sets the wish at construction, so the same kind of check box can be run with and without it.
class ArrowCheckBox : public plat::TCheckBox
{
public:
    explicit ArrowCheckBox(bool want) { SetWantArrows(want); }
};

} // namespace

TEST(ControlFonts, ArrowKeysStayAtAControlThatWantsThem)
{
    for (bool want : {false, true}) {
        ShownHost host;
        // The second check box, placed below the first, gives Qt somewhere to move the focus when
        // Down is pressed.
        ArrowCheckBox first(want), second(false);
        first.SetParent(&host.control);
        second.SetParent(&host.control);
        second.SetTop(30);
        std::vector<int> keys;
        first.OnKeyDown = [&](plat::TComponent*, int& key, plat::TShiftState) { keys.push_back(key); };
        first.SetFocus();
        // Without the focus at the start, the final check would say nothing about the key, so the
        // test stops here.
        ASSERT_TRUE(first.Focused());
        QTest::keyClick(first.Widget(), Qt::Key_Down);
        // The handler sees the key exactly once in both runs; the wish changes where the focus
        // goes, not whether the key is reported.
        EXPECT_EQ(keys, std::vector<int>{plat::VK_DOWN});
        EXPECT_EQ(first.Focused(), want) << "without the wish Qt moves the focus on";
    }
}
