/*
 * Finds a tag's attributes by scanning the list for a symbol; the text lookups build on that scan
 * and turn a missing attribute into an empty string. The lower-cased ID and the parsed style
 * outlive the call that made them.
 */
#include "html/support/attributes.h"

#include "html/style/style_parser.h"
#include "html/style/style_props.h"
#include "platform/core/strings.h"

namespace html {

TAttributeList::TAttributeList() = default;

TAttributeList::~TAttributeList()
{
    styleProp_.reset();
    TFreeList<TAttribute>::FreeItems();
}

void TAttributeList::FreeItems()
{
    // The cached ID must go with the items, or a refilled list would answer with the former tag's
    // ID.
    savedId_.clear();
    TFreeList<TAttribute>::FreeItems();
}

bool TAttributeList::FindSymbol(THtmlSymbol symbol, TAttribute*& attribute) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Symbol == symbol) {
            attribute = Items(i);
            return true;
        }
    return false;
}

std::string TAttributeList::TextOf(THtmlSymbol symbol) const
{
    TAttribute* attribute;
    return FindSymbol(symbol, attribute) ? attribute->TextValue : std::string();
}

std::string TAttributeList::ClassValue() const
{
    return plat::LowerCase(TextOf(ClassSy));
}

std::string TAttributeList::IdValue()
{
    if (savedId_.empty())
        savedId_ = plat::LowerCase(TextOf(IdSy));
    return savedId_;
}

std::string TAttributeList::TitleValue() const
{
    return TextOf(TitleSy);
}

std::shared_ptr<TProperties> TAttributeList::StyleProperties()
{
    TAttribute* style;
    if (!FindSymbol(StyleSy, style))
        return nullptr;
    styleProp_.reset();
    // A new object instead of a cleared one: a holder of the earlier properties keeps them
    // unchanged.
    styleProp_ = std::make_shared<TProperties>();
    ParseInlineStyle(style->TextValue, *styleProp_);
    return styleProp_;
}

} // namespace html
