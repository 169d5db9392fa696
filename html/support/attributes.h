#pragma once
// The attributes of one tag as the lexer read them, in order, with the lookups the tree builder makes.
#include "html/parser/symbols.h"
#include "html/support/free_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace html {

class TProperties;

class TAttribute
{
public:
    TAttribute(THtmlSymbol symbol, int32_t numValue, std::string textValue)
        : Symbol(symbol), NumValue(numValue), TextValue(std::move(textValue))
    {
    }

    THtmlSymbol Symbol;
    int32_t NumValue;      // the value as a number, where the lexer could read one
    std::string TextValue; // the value as written
};

class TAttributeList : public TFreeList<TAttribute>
{
public:
    TAttributeList();
    ~TAttributeList() override;

    // Also forgets the cached ID. The parsed STYLE attribute stays.
    void FreeItems() override;
    // The first attribute with this symbol; a tag that repeats an attribute answers with the first.
    bool FindSymbol(THtmlSymbol symbol, TAttribute*& attribute) const;
    // CLASS lower-cased; empty when absent.
    std::string ClassValue() const;
    // ID lower-cased, cached until FreeItems; empty when absent (and then looked for again on the next call).
    std::string IdValue();
    // TITLE as written; empty when absent.
    std::string TitleValue() const;
    // The STYLE attribute parsed into new properties, which replace the ones an earlier call made; nullptr
    // without a STYLE attribute (the earlier properties stay). The list keeps its reference until the next call
    // that finds a STYLE attribute; a style level that takes the properties shares them.
    std::shared_ptr<TProperties> StyleProperties();

    const std::shared_ptr<TProperties>& StyleProp() const { return styleProp_; }

private:
    std::string TextOf(THtmlSymbol symbol) const;

    std::shared_ptr<TProperties> styleProp_;
    std::string savedId_;
};

} // namespace html
