#pragma once
// The text sections of a parsed document in document order, blocks' and tables' content included, for tests that
// look at what the dump does not show (fonts, break flags, controls).
#include "html/doc/section_list.h"
#include "html/layout/block.h"
#include "html/layout/table.h"
#include "html/layout/text_section.h"

#include <vector>

namespace html::testing {

inline void CollectTextSections(const TCellBasic& cell, std::vector<TSection*>& out)
{
    for (int i = 0; i < cell.Count(); ++i) {
        TSectionBase* section = cell.Items(i);
        if (auto* text = dynamic_cast<TSection*>(section))
            out.push_back(text);
        else if (auto* block = dynamic_cast<TBlock*>(section))
            CollectTextSections(*block->ContentCell, out);
        else if (auto* table = dynamic_cast<TDocTable*>(section))
            for (int r = 0; r < table->Rows.Count(); ++r)
                for (int c = 0; c < table->Rows.Items(r)->Count(); ++c)
                    CollectTextSections(*table->Rows.Items(r)->Items(c)->Cell, out);
    }
}

inline std::vector<TSection*> TextSections(const TCellBasic& cell)
{
    std::vector<TSection*> out;
    CollectTextSections(cell, out);
    return out;
}

} // namespace html::testing
