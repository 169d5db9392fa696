#pragma once
// The attributes of one tag as the lexer gives them, for tests: each value as written, with the number it starts
// with (0 when none).
#include "html/support/attributes.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct AttrSpec
{
    html::THtmlSymbol Symbol;
    std::string Text;
};

inline std::unique_ptr<html::TAttributeList> AttributeList(const std::vector<AttrSpec>& specs)
{
    auto list = std::make_unique<html::TAttributeList>();
    for (const AttrSpec& s : specs) {
        int32_t num = 0;
        std::from_chars(s.Text.data(), s.Text.data() + s.Text.size(), num);
        list->Add(std::make_unique<html::TAttribute>(s.Symbol, num, s.Text));
    }
    return list;
}

} // namespace testing_support
