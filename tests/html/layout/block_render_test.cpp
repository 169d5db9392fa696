// Nested blocks painted with real fonts on an image, written as PNG and read back: the box model as pixels.
#include "block_builder.h"
#include "html/layout/block.h"
#include "html/layout/text_layout.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"
#include "support/paths.h"

#include "../doc/root_sections.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace html;
using zel_test::AddBlock;

namespace {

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
    zel_test::Paragraphs paragraphs;
    const std::shared_ptr<plat::TAdvanceProvider> qt = plat::QtAdvanceProvider();
    const plat::TScreenProviderScope screen(qt);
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
    // A paragraph that runs beside the float and on below it.
    auto paragraph = paragraphs.Start(doc);
    paragraphs.Put(*paragraph, "Text beside the float keeps to the right of its margin, line under line, until the "
                               "float ends; the lines below it start again at the content edge, as a paragraph "
                               "beside a picture in a post does when it runs on past the picture's foot.");
    TSection& text = *paragraph;
    content.AddSection(std::move(paragraph));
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
    auto canvas = plat::CreateImageCanvas(image, qt);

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

    // Text beside the float starts right of its margin; the lines below it start at the content edge. The bands
    // are those the paint gave each line.
    const int floatBottom = 22 + 60;
    int firstBelow = 0;
    while (firstBelow < text.Lines->Count() && text.Lines->Items(firstBelow)->TopY < floatBottom)
        ++firstBelow;
    ASSERT_GT(firstBelow, 0) << "no line beside the float";
    ASSERT_LT(firstBelow, text.Lines->Count()) << "no line below the float";
    const LineRec& beside = *text.Lines->First();
    EXPECT_EQ(beside.TopY, 22);
    const int besideInk = LeftmostInk(read, beside.TopY, beside.TopY + beside.TextHeight, 102, 386);
    EXPECT_GE(besideInk, 22 + 80 + 6);
    EXPECT_LT(besideInk, 22 + 80 + 6 + 4);
    const LineRec& below = *text.Lines->Items(firstBelow);
    const int belowInk = LeftmostInk(read, below.TopY, below.TopY + below.TextHeight, 14, 386);
    EXPECT_GE(belowInk, 22);
    EXPECT_LT(belowInk, 22 + 4);

    // The nested block below the text: its border and background.
    const int innerTop = text.LayoutY + text.FlowHeight + 10;
    EXPECT_EQ(inner->PosY, innerTop + 2 + 5);
    EXPECT_EQ(read.pixel(22, innerTop), Rgb(Green));
    EXPECT_EQ(read.pixel(30, innerTop + 10), Rgb(Lilac));

    // The absolute block at its offsets, outside the flow.
    EXPECT_EQ(read.pixel(250, 200), Rgb(Green));
    EXPECT_EQ(read.pixel(349, 249), Rgb(Green));
    EXPECT_EQ(read.pixel(350, 250), qRgb(255, 255, 255));
}

} // namespace
