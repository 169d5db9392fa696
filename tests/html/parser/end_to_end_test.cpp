// Pages of a forum copy written by tools/make_forum.py, their style sheet served through the viewer's stream
// request, parsed, laid out 800 pixels wide and painted with real fonts to PNG files; probes read the pixels.
#include "html/doc/document_owner.h"
#include "html/doc/section_list.h"
#include "html/layout/block.h"
#include "html/layout/small_sections.h"
#include "html/layout/table.h"
#include "html/parser/tree_builder.h"
#include "platform/core/streams.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include "support/forum_fixture.h"
#include "support/paths.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

constexpr int PageWidth = 800, MaxHeight = 2400;

// The bytes of one archive entry, as unzip gives them; empty when it fails.
std::string ReadEntry(const std::filesystem::path& archive, const std::string& entry)
{
    const std::string command = "unzip -p '" + archive.string() + "' '" + entry + "'";
    std::string data;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 65536> buffer{};
        size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            data.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return data;
}

// Serves the archive's style sheet through the stream request and records each request.
class SheetOwner : public TDocumentOwner
{
public:
    explicit SheetOwner(std::string sheet) : sheet_(std::move(sheet)) {}
    std::vector<std::string> Requests;

    bool RequestStream(const std::string& src, plat::TStream*& stream) override
    {
        Requests.push_back(src);
        stream = nullptr;
        if (src == "style.css") {
            stream_.Clear();
            stream_.WriteString(sheet_);
            stream = &stream_;
        }
        return true;
    }

private:
    std::string sheet_;
    plat::TMemoryStream stream_;
};

// One page parsed, laid out and painted on a white image as tall as the page.
struct RenderedPage
{
    std::shared_ptr<plat::TAdvanceProvider> qt = plat::QtAdvanceProvider();
    plat::TScreenProviderScope screen{qt};
    SheetOwner owner;
    TSectionList doc{&owner, nullptr};
    THtmlParser parser;
    QImage image{PageWidth, MaxHeight, QImage::Format_RGB32};
    int32_t height = 0;

    RenderedPage(std::string sheet, const std::string& html, const std::string& pngName) : owner(std::move(sheet))
    {
        doc.SetDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0xFF0000, 0xFFFFFF, false, true,
                        1, 5, 10);
        parser.ParseHtmlDocument(html, doc);
        image.fill(Qt::white);
        auto canvas = plat::CreateImageCanvas(image, qt);
        int32_t maxWidth = 0, curs = 0;
        height = doc.LayOut(canvas.get(), 0, PageWidth, MaxHeight, maxWidth, curs);
        doc.Paint(canvas.get(), {0, 0, PageWidth, MaxHeight}, PageWidth, 0, 0, 0, 0);
        canvas.reset();
        image = image.copy(0, 0, PageWidth, std::min<int32_t>(std::max<int32_t>(height, 1), MaxHeight));
        image.save(QString::fromStdString((testing_support::FreshTempDir() / pngName).string()), "PNG");
    }

    TCellBasic& Body() const { return *dynamic_cast<TBlock&>(*doc.Items(doc.Count() - 1)).ContentCell; }
    // The sections of kind T in document order, those inside blocks included.
    template <typename T> std::vector<T*> Sections() const
    {
        std::vector<T*> found;
        Collect(Body(), found);
        return found;
    }
    template <typename T> static void Collect(const TCellBasic& cell, std::vector<T*>& found)
    {
        for (int i = 0; i < cell.Count(); ++i) {
            if (auto* s = dynamic_cast<T*>(cell.Items(i)))
                found.push_back(s);
            else if (auto* block = dynamic_cast<TBlock*>(cell.Items(i)))
                Collect(*block->ContentCell, found);
        }
    }
    // Pixels of colour c in row y.
    int CountInRow(int y, QRgb c) const
    {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == c ? 1 : 0;
        return n;
    }
    int FirstRowWith(QRgb c, int minCount, int from = 0) const
    {
        for (int y = from; y < image.height(); ++y)
            if (CountInRow(y, c) >= minCount)
                return y;
        return -1;
    }
    // Leftmost and rightmost dark pixel (text ink) in rows top .. bottom - 1; -1 for none.
    std::pair<int, int> InkSpan(int top, int bottom) const
    {
        int left = -1, right = -1;
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

struct Forum
{
    std::filesystem::path index, posts;
    std::string sheet;

    Forum()
    {
        const std::filesystem::path copy = testing_support::ForumCopy();
        index = copy / "forumA" / "x.zip";
        posts = copy / "forumA" / "x0xxxx.zip";
        sheet = ReadEntry(index, "style.css");
    }
};

constexpr QRgb HeaderBlue = qRgb(0x6F, 0x8F, 0xB0), InfoGrey = qRgb(0xF0, 0xF0, 0xF0),
               White = qRgb(0xFF, 0xFF, 0xFF);

TEST(EndToEnd, PostPageShowsItsHeaderBandRuleAndCentredFooter)
{
    Forum forum;
    ASSERT_FALSE(forum.sheet.empty());
    const std::string html = ReadEntry(forum.posts, "14.htm");
    ASSERT_NE(html.find("class=\"kopf\""), std::string::npos);
    RenderedPage page(forum.sheet, html, "post.png");
    EXPECT_EQ(page.owner.Requests, std::vector<std::string>{"style.css"});
    ASSERT_GT(page.height, 200);
    ASSERT_LT(page.height, MaxHeight);

    // The header cell's band: the sheet's td.kopf background across nearly the whole width, white bold text on it.
    const int band = page.FirstRowWith(HeaderBlue, PageWidth * 9 / 10);
    ASSERT_GE(band, 0);
    int bandBottom = band;
    while (bandBottom < page.image.height() && page.CountInRow(bandBottom, HeaderBlue) >= PageWidth / 2)
        ++bandBottom;
    EXPECT_GE(bandBottom - band, 10) << "a line of text high";
    int whiteInBand = 0;
    for (int y = band; y < bandBottom; ++y)
        whiteInBand += page.CountInRow(y, White);
    EXPECT_GT(whiteInBand, 30) << "the title's white glyphs";

    // Right below it (past the 1 pixel of cell spacing) the info row's grey band.
    const int info = page.FirstRowWith(InfoGrey, PageWidth * 9 / 10, bandBottom);
    ASSERT_GE(info, bandBottom);
    EXPECT_LE(info - bandBottom, 2);
    auto tables = page.Sections<TDocTable>();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->Rows.Count(), 3);

    // The rule: one row of a single colour across the width below the table, then the centred footer links.
    auto rules = page.Sections<THorzLine>();
    ASSERT_EQ(rules.size(), 1u);
    const THorzLine& rule = *rules[0];
    EXPECT_EQ(rule.RuleHeight, 1);
    const int ruleY = rule.LayoutY;
    EXPECT_GT(ruleY, info);
    const QRgb ruleColour = page.image.pixel(PageWidth / 2, ruleY);
    EXPECT_NE(ruleColour, White);
    EXPECT_GE(page.CountInRow(ruleY, ruleColour), PageWidth * 9 / 10);
    EXPECT_EQ(page.CountInRow(ruleY - 2, ruleColour), 0);

    const auto [left, right] = page.InkSpan(ruleY + 3, page.height);
    ASSERT_GT(left, 0);
    EXPECT_GT(left, 150) << "the footer does not start at the margin";
    EXPECT_NEAR((left + right) / 2, PageWidth / 2, 12) << left << " .. " << right;
}

TEST(EndToEnd, IndexAndArchivePagesShowEveryThreadRow)
{
    Forum forum;
    struct Case
    {
        const char* entry;
        int rows; // the heading row and one per thread
    };
    for (const Case& c : std::vector<Case>{{"index.htm", 26}, {"seite3.dat", 41}}) {
        SCOPED_TRACE(c.entry);
        RenderedPage page(forum.sheet, ReadEntry(forum.index, c.entry), std::string(c.entry) + ".png");
        EXPECT_EQ(page.owner.Requests, std::vector<std::string>{"style.css"});
        auto tables = page.Sections<TDocTable>();
        ASSERT_EQ(tables.size(), 1u);
        const TDocTable& table = *tables[0];
        ASSERT_EQ(table.Rows.Count(), c.rows);

        // A bordered table: every row's boundary is a dark line across the table's width, so at least one such
        // line per row lies within the table's band.
        int lines = 0;
        int32_t rowsHeight = 0;
        for (int i = 0; i < table.Rows.Count(); ++i)
            rowsHeight += table.Rows.Items(i)->RowHeight;
        const int top = table.RowsY, bottom = std::min(page.image.height(), table.RowsY + rowsHeight + 2);
        for (int y = top; y < bottom; ++y) {
            int dark = 0;
            for (int x = 0; x < PageWidth; ++x)
                dark += qGray(page.image.pixel(x, y)) < 200 ? 1 : 0;
            lines += dark >= PageWidth * 9 / 10 ? 1 : 0;
        }
        EXPECT_GE(lines, c.rows + 1);
        EXPECT_LE(lines, 3 * (c.rows + 1));

        // Each thread row holds its subject, author and date: ink in the first and the last third of the row.
        for (int r = 1; r < c.rows; r += 7) {
            SCOPED_TRACE(r);
            int32_t rowTop = top;
            for (int i = 0; i < r; ++i)
                rowTop += table.Rows.Items(i)->RowHeight;
            const int32_t rowBottom = rowTop + table.Rows.Items(r)->RowHeight;
            const auto [left, right] = page.InkSpan(rowTop + 3, rowBottom - 2);
            EXPECT_GE(left, 0);
            EXPECT_GT(right, PageWidth * 2 / 3);
        }
    }
}

} // namespace
