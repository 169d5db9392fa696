// A post of a forum copy written by tools/make_forum.py, shown in a 640 x 480 viewer with the Qt fonts, its
// style sheet served through the stream request: the grabbed picture agrees with the structure the layout
// reports.
#include "html/doc/section_list.h"
#include "html/layout/block.h"
#include "html/layout/block_kinds.h"
#include "html/layout/small_sections.h"
#include "html/layout/table.h"
#include "html/layout/text_layout.h"
#include "html/layout/text_section.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/gui/scrollbars.h"
#include "platform/gui/screen_metrics.h"

#include "gui/control_recorder.h"
#include "html/support/sheet_serving.h"
#include "support/capture.h"
#include "support/forum_fixture.h"
#include "support/paths.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace html;

namespace {

constexpr int ViewerWidth = 640, ViewerHeight = 480;

// A rectangle in panel coordinates, right and bottom excluded.
struct Band
{
    int left, top, right, bottom;
    bool Holds(int x, int y, int slack) const
    {
        return x >= left - slack && x < right + slack && y >= top - slack && y < bottom + slack;
    }
};

// Where the last paint put the text lines that hold characters, the list markers (left of an item's first
// line), the rules and the tables.
struct Structure
{
    std::vector<Band> lines, markers, rules, tables;
};

void Collect(const TCellBasic& cell, Structure& out);

void CollectTable(const TDocTable& table, Structure& out)
{
    out.tables.push_back({table.RowsX, table.DrawnTop, table.RowsX + table.TableWidth, table.DrawnBottom});
    for (int r = 0; r < table.Rows.Count(); ++r) {
        const TCellList& row = *table.Rows.Items(r);
        for (int c = 0; c < row.Count(); ++c)
            if (row.Items(c))
                Collect(*row.Items(c)->Cell, out);
    }
}

void Collect(const TCellBasic& cell, Structure& out)
{
    for (int i = 0; i < cell.Count(); ++i) {
        const TSectionBase* section = cell.Items(i);
        if (const auto* text = dynamic_cast<const TSection*>(section)) {
            for (int l = 0; text->Lines && l < text->Lines->Count(); ++l) {
                const LineRec& line = *text->Lines->Items(l);
                if (line.CharCount > 0)
                    out.lines.push_back({line.LeftX, line.TopY, line.LeftX + line.LineWidth, line.TopY + line.Height()});
            }
        } else if (const auto* rule = dynamic_cast<const THorzLine*>(section)) {
            out.rules.push_back({rule->RuleX, rule->DrawnTop, rule->RuleX + rule->RuleWidth, rule->DrawnBottom});
        } else if (const auto* tableBlock = dynamic_cast<const TTableBlock*>(section)) {
            CollectTable(*tableBlock->Table, out);
        } else if (const auto* block = dynamic_cast<const TBlock*>(section)) {
            const size_t first = out.lines.size();
            Collect(*block->ContentCell, out);
            if (dynamic_cast<const TBlockLI*>(block) && out.lines.size() > first) {
                const Band& line = out.lines[first];
                out.markers.push_back({0, line.top, line.left, line.bottom});
            }
        }
    }
}

bool IsDark(const QColor& c)
{
    return c.red() + c.green() + c.blue() < 3 * 96;
}

} // namespace

TEST(PageViewerForum, PostPictureMatchesTheReportedLayout)
{
    // Real painting: Qt's fonts, and the layer's canvas on each control's picture.
    plat::TScreenProviderScope provider{nullptr};
    testing_support::QtHooksScope qt;
    testing_support::ShownHost host;
    host.control.SetBounds(0, 0, ViewerWidth, ViewerHeight);

    const std::filesystem::path copy = testing_support::ForumCopy();
    const std::string index = (copy / "forumA" / "x.zip").string();
    const std::string posts = (copy / "forumA" / "x0xxxx.zip").string();
    testing_support::SheetServing<TPageViewer> viewer;
    viewer.Sheets["style.css"] = testing_support::Capture("unzip -p '" + index + "' style.css");
    ASSERT_FALSE(viewer.Sheets["style.css"].empty());
    viewer.SetParent(&host.control);
    viewer.SetBounds(0, 0, ViewerWidth, ViewerHeight);

    // The first post taller than the window, so that the vertical bar shows.
    const std::filesystem::path dir = testing_support::FreshTempDir();
    for (int number = 1; number <= 100 && viewer.DocHeight <= ViewerHeight; ++number) {
        const std::string file = (dir / (std::to_string(number) + ".htm")).string();
        std::ofstream(file, std::ios::binary)
            << testing_support::Capture("unzip -p '" + posts + "' " + std::to_string(number) + ".htm");
        viewer.LoadHtmlFile(file);
    }
    QCoreApplication::processEvents();
    ASSERT_FALSE(viewer.TitleText.empty());
    ASSERT_GT(viewer.DocHeight, ViewerHeight);
    ASSERT_FALSE(viewer.Requests.empty());
    EXPECT_EQ(viewer.Requests.back(), "style.css") << "the sheet came through the stream request";

    const QImage whole = viewer.Widget()->grab().toImage();
    const QImage picture = viewer.PaintPanel().Widget()->grab().toImage();
    picture.save(QString::fromStdString((dir / "post.png").string()));
    ASSERT_EQ(whole.size(), QSize(ViewerWidth, ViewerHeight));

    Structure layout;
    Collect(viewer.Document(), layout);
    ASSERT_EQ(layout.tables.size(), 1u);
    ASSERT_FALSE(layout.lines.empty());
    ASSERT_FALSE(layout.markers.empty());
    ASSERT_EQ(layout.rules.size(), 1u);

    // The vertical bar along the right edge inside the frame, none at the bottom; the panel takes the rest.
    const plat::T32ScrollBar& bar = viewer.VScrollBar();
    const int sbw = viewer.ScrollBarWidth;
    ASSERT_TRUE(bar.Visible());
    EXPECT_FALSE(viewer.HScrollBar().Visible());
    EXPECT_EQ(bar.Left(), ViewerWidth - sbw - 1);
    EXPECT_EQ(viewer.PaintPanel().Width(), ViewerWidth - sbw - 2);
    EXPECT_EQ(viewer.PaintPanel().Height(), ViewerHeight - 2);
    // The bar's trough and buttons are drawn over most of its strip; the bottom rows show the page.
    int barPixels = 0;
    for (int y = 1; y < ViewerHeight - 1; ++y)
        for (int x = bar.Left(); x < bar.Left() + sbw; ++x)
            barPixels += whole.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(barPixels, sbw * (ViewerHeight - 2) / 3);
    for (int y = ViewerHeight - 1 - sbw; y < ViewerHeight - 1; ++y)
        for (int x = 1; x < bar.Left(); x += 7)
            ASSERT_EQ(whole.pixelColor(x, y), picture.pixelColor(x - 1, y - 1)) << "the page at " << x << "," << y;

    // The table's band only where the table lies, dark pixels only on text lines, and white around them.
    const QColor band(0x6F, 0x8F, 0xB0);
    const Band& table = layout.tables[0];
    int bandPixels = 0, whitePixels = 0, darkPixels = 0, strays = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c == band) {
                ++bandPixels;
                if (!table.Holds(x, y, 0) && ++strays <= 5)
                    ADD_FAILURE() << "band colour outside the table at " << x << "," << y;
            } else if (c == QColor(Qt::white)) {
                ++whitePixels;
            } else if (IsDark(c)) {
                ++darkPixels;
                bool drawn = false;
                for (const auto* bands : {&layout.lines, &layout.markers, &layout.rules})
                    for (const Band& b : *bands)
                        drawn = drawn || b.Holds(x, y, 1);
                if (!drawn && ++strays <= 5)
                    ADD_FAILURE() << "dark pixel off the text lines at " << x << "," << y;
            }
        }
    EXPECT_EQ(strays, 0);
    EXPECT_GT(bandPixels, (table.right - table.left) * 10) << "the header cell's band and the table's frame";
    EXPECT_GT(darkPixels, 1000) << "the post's text";
    EXPECT_GT(whitePixels, picture.width() * picture.height() / 2) << "the page's background";
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
}
