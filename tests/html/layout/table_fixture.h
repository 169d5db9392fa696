#pragma once
// Tables for tests, built the way the tree builder builds them: a table in a document root, rows, and cells whose
// content is one probe section of a known width range and height.
#include "html/layout/table.h"
#include "html/style/colors.h"
#include "html/support/attributes.h"
#include "probe_section.h"

#include <memory>
#include <string>
#include <vector>

namespace zel_test {

struct Attr
{
    html::THtmlSymbol Symbol;
    int32_t Num;
    std::string Text;
};

inline std::unique_ptr<html::TAttributeList> MakeAttributes(const std::vector<Attr>& attrs)
{
    auto list = std::make_unique<html::TAttributeList>();
    for (const Attr& a : attrs)
        list->Add(std::make_unique<html::TAttribute>(a.Symbol, a.Num, a.Text));
    return list;
}

// A colour as an attribute gives it.
inline html::TColor ParsedColor(const char* text)
{
    html::TColor c = 0;
    html::ParseColor(text, false, c);
    return c;
}

// What a cell holds: nothing when every value is 0.
struct Content
{
    int32_t Min = 0, Max = 0, Height = 0, Positions = 0;
};

// Doc: the document kind, a TestDocument or one that delivers pictures.
template <class Doc = TestDocument> struct TableDocOf
{
    Doc doc;
    html::TCell root{&doc};
    std::string log;
    html::TDocTable* table = nullptr;

    explicit TableDocOf(const std::vector<Attr>& attrs = {})
    {
        auto t = std::make_unique<html::TDocTable>(&doc, &root, nullptr, MakeAttributes(attrs).get());
        table = t.get();
        root.AddSection(std::move(t));
    }

    html::TCellList& AddRow(const std::vector<Attr>& attrs = {})
    {
        table->Rows.Add(std::make_unique<html::TCellList>(MakeAttributes(attrs).get(), nullptr));
        return *table->Rows.Last();
    }

    static ProbeSection* Fill(html::TCell& cell, const Content& content, const std::string& name, std::string* log)
    {
        auto probe = std::make_unique<ProbeSection>(cell.Document, name, log);
        probe->Min = content.Min;
        probe->Max = content.Max;
        probe->Height = content.Height;
        probe->Positions = content.Positions;
        ProbeSection* p = probe.get();
        cell.AddSection(std::move(probe));
        return p;
    }

    html::TCellObj& AddCell(html::TCellList& row, const Content& content, const std::vector<Attr>& attrs = {},
                            const std::string& name = "cell")
    {
        // As the tree builder makes a cell: with the element's style, here an empty one.
        html::TProperties style;
        auto cell = std::make_unique<html::TCellObj>(&doc, &style, MakeAttributes(attrs).get(), html::AlignKind{0});
        if (content.Min || content.Max || content.Height || content.Positions)
            Fill(*cell->Cell, content, name, &log);
        html::TCellObj& added = *cell;
        row.AddCell(std::move(cell));
        return added;
    }

    // The document root laid out at width; its height. A canvas lets cells measure their background images.
    int32_t LayOut(int32_t width, plat::TCanvas* canvas = nullptr)
    {
        int32_t maxWidth = 0, curs = 0;
        return root.LayOut(canvas, 0, width, 0, maxWidth, curs);
    }

    std::vector<int32_t> Columns() const
    {
        return std::vector<int32_t>(table->Widths.begin(), table->Widths.begin() + table->ColumnCount);
    }
};

using TableDoc = TableDocOf<>;

} // namespace zel_test
