// Nested blocks painted with real fonts on an image, written as PNG and read back: the box model as pixels.
#include "block_builder.h"
#include "html/layout/block.h"
#include "platform/gui/qt_canvas.h"
#include "support/paths.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace html;
using zel_test::AddBlock;

namespace {

// Lines of text that stand between the float edges of their Y, one line every LineHeight pixels, as a paragraph
// beside a float does.
class LinesSection : public TSectionBase
{
public:
    static constexpr int32_t LineHeight = 16;

    LinesSection(TDocState* document, std::string text, int lines)
        : TSectionBase(document), text_(std::move(text)), lines_(lines)
    {
    }
    LinesSection(TDocState* document, const LinesSection& source)
        : TSectionBase(document, source), text_(source.text_), lines_(source.lines_)
    {
    }

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override
    {
        return std::make_unique<LinesSection>(document, *this);
    }
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override
    {
        lineLeft_.clear();
        for (int i = 0; i < lines_; ++i)
            lineLeft_.push_back(iMgr.LeftEdgeAt(y + i * LineHeight) - x);
        FlowHeight = lines_ * LineHeight;
        return TSectionBase::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
    }
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect&, IndentManager&, int32_t x, int32_t, int32_t) override
    {
        plat::SetBkMode(*canvas, plat::TRANSPARENT);
        canvas->Font().SetName("Arial");
        canvas->Font().SetSize(10);
        canvas->Font().SetColor(plat::clBlack);
        for (int i = 0; i < lines_; ++i)
            canvas->TextOut(x + lineLeft_[static_cast<size_t>(i)], LayoutY + i * LineHeight - Document->YOff, text_);
        return LayoutY + FlowHeight;
    }

private:
    std::string text_;
    int lines_;
    std::vector<int32_t> lineLeft_;
};

QRgb Rgb(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The leftmost pixel of rows top .. bottom - 1 between x0 and x1 that is dark (text ink); -1 for none.
int LeftmostInk(const QImage& image, int top, int bottom, int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

constexpr TColor Blue = 0xFF0000, Red = 0x0000FF, Green = 0x00FF00, Pale = 0xCCFFFF, Lilac = 0xFFCCCC;

TEST(BlockRender, NestedBoxesFloatTextAndAnAbsoluteBlockLandWhereTheBoxModelPutsThem)
{
    zel_test::TestDocument doc;
    TCell root(&doc);
    root.OwnerTag = "body";
    // Outer: margin 10, border 4, padding 8: the content starts at 22.
    TBlock* outer = AddBlock(&root, "div",
                             {{"margin", "10px"},
                              {"border-width", "4px"},
                              {"border-color", "#0000ff"},
                              {"padding", "8px"},
                              {"background-color", "#ffffcc"}});
    TCellBasic& content = *outer->ContentCell;
    AddBlock(&content, "div",
             {{"float", "left"},
              {"width", "80px"},
              {"height", "60px"},
              {"margin-right", "6px"},
              {"background-color", "#ff0000"}});
    content.AddSection(std::make_unique<LinesSection>(&doc, "Beside the float", 5));
    TBlock* inner = AddBlock(&content, "div",
                             {{"margin-top", "10px"},
                              {"padding", "5px"},
                              {"border-width", "2px"},
                              {"border-color", "#00ff00"},
                              {"background-color", "#ccccff"},
                              {"height", "20px"}});
    AddBlock(&content, "div",
             {{"position", "absolute"},
              {"top", "200px"},
              {"left", "250px"},
              {"width", "100px"},
              {"height", "50px"},
              {"background-color", "#00ff00"}});

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto canvas = plat::CreateImageCanvas(image, plat::QtAdvanceProvider());

    // Laid out and painted as the body lays out its content: references at 0.
    IndentManager m;
    m.SetEdges(0, 400);
    m.Width = 400;
    int32_t maxWidth = 0, curs = 0;
    {
        const IndentLimitsScope limits(m, &root, 0, 400, 0);
        outer->LayOut(canvas.get(), 0, 0, 0, 0, 400, 300, m, maxWidth, curs);
    }
    m.SetEdges(0, 400);
    outer->Paint(canvas.get(), {0, 0, 400, 300}, m, 0, 0, 0);
    canvas.reset();

    const std::filesystem::path png = testing_support::FreshTempDir() / "blocks.png";
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    QImage read;
    ASSERT_TRUE(read.load(QString::fromStdString(png.string()), "PNG"));
    ASSERT_EQ(read.size(), image.size());
    read = read.convertToFormat(QImage::Format_RGB32);

    // Border ring: 4 pixels from 10 on every side; inside it the padding band.
    const int bottom = outer->FlowBottom - 10;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{10, 100}, {13, 100}, {389, 100}, {200, 10}, {200, 13}, {200, bottom - 1}})
        EXPECT_EQ(read.pixel(x, y), Rgb(Blue)) << x << "," << y;
    EXPECT_EQ(read.pixel(9, 100), qRgb(255, 255, 255)) << "the margin stays clear";
    EXPECT_EQ(read.pixel(14, 100), Rgb(Pale)) << "padding band";
    EXPECT_EQ(read.pixel(385, 15), Rgb(Pale));

    // The float box: 80 x 60 at the content corner.
    EXPECT_EQ(read.pixel(22, 22), Rgb(Red));
    EXPECT_EQ(read.pixel(101, 81), Rgb(Red));
    EXPECT_EQ(read.pixel(102, 50), Rgb(Pale));
    EXPECT_EQ(read.pixel(50, 82), Rgb(Pale));

    // Text beside the float starts right of its margin; the lines below it start at the content edge.
    const int besideInk = LeftmostInk(read, 22, 22 + LinesSection::LineHeight, 102, 386);
    EXPECT_GE(besideInk, 22 + 80 + 6);
    EXPECT_LT(besideInk, 22 + 80 + 6 + 4);
    const int belowTop = 22 + 4 * LinesSection::LineHeight;
    const int belowInk = LeftmostInk(read, belowTop, belowTop + LinesSection::LineHeight, 14, 386);
    EXPECT_GE(belowInk, 22);
    EXPECT_LT(belowInk, 22 + 4);

    // The nested block below the text: its border and background.
    const int innerTop = 22 + 5 * LinesSection::LineHeight + 10;
    EXPECT_EQ(inner->PosY, innerTop + 2 + 5);
    EXPECT_EQ(read.pixel(22, innerTop), Rgb(Green));
    EXPECT_EQ(read.pixel(30, innerTop + 10), Rgb(Lilac));

    // The absolute block at its offsets, outside the flow.
    EXPECT_EQ(read.pixel(250, 200), Rgb(Green));
    EXPECT_EQ(read.pixel(349, 249), Rgb(Green));
    EXPECT_EQ(read.pixel(350, 250), qRgb(255, 255, 255));
}

} // namespace
