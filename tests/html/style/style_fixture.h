#pragma once
// A document's style list with the default sheet and a property stack with its root level, measured with fixed
// metrics in which a font's em is its pixel size (12 points: 16 pixels). Push and PopForTag open and close
// elements the way the tree builder does.
#include "html/doc/document_state.h"
#include "html/style/style_list.h"
#include "html/style/style_props.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include <memory>
#include <string_view>

namespace style_test {

inline std::shared_ptr<plat::TFixedAdvanceProvider> EmIsPixelSizeProvider()
{
    auto provider = std::make_shared<plat::TFixedAdvanceProvider>();
    provider->SetCustomizer([](const plat::TFont& font, plat::TFixedMetrics& m) {
        const int px = font.Height() < 0 ? -font.Height() : font.Height();
        m.Ascent = px;
        m.Descent = px / 4;
        m.InternalLeading = px / 4; // height less internal leading is px
    });
    return provider;
}

inline constexpr plat::TColor LinkBlue = 0xFF0000, VisitedPurple = 0x800080, HoverRed = 0x0000FF;

class StyleDoc
{
public:
    StyleDoc() : screen_(EmIsPixelSizeProvider()), styles(&doc)
    {
        styles.LoadDefaults("Times New Roman", "Courier New", 12, plat::clBlack, LinkBlue, VisitedPurple, HoverRed,
                            true, 0, 8, 10);
        auto root = std::make_unique<html::TProperties>();
        root->InitFromDefault(*styles.DefaultRule);
        stack.Add(std::move(root));
    }

    html::TProperties& Push(std::string_view tag, std::string_view cls = {}, std::string_view id = {},
                            std::string_view pseudo = {}, std::string_view title = {},
                            std::shared_ptr<const html::TProperties> inlineStyle = nullptr)
    {
        auto level = std::make_unique<html::TProperties>();
        html::TProperties& l = *level;
        stack.Add(std::move(level));
        l.InheritFrom(stack.LevelAt(stack.PropStackTop() - 1));
        l.Cascade(styles, stack, stack.PropStackTop(), tag, cls, id, pseudo, title, std::move(inlineStyle));
        return l;
    }

    // Frees the highest level of the tag; the levels that were above it re-derive from their new parents.
    void PopForTag(std::string_view tag)
    {
        for (int i = stack.PropStackTop(); i >= 1; --i)
            if (stack.LevelAt(i).ElementTag == tag) {
                stack.FreeLevel(i);
                if (i >= 2)
                    for (int j = i; j <= stack.PropStackTop(); ++j)
                        stack.LevelAt(j).Reinherit(stack.LevelAt(j - 1), styles, stack, j);
                return;
            }
    }

    // Declarations as a STYLE attribute gives them.
    static std::shared_ptr<html::TProperties> Inline(std::initializer_list<std::pair<const char*, const char*>> decls)
    {
        auto props = std::make_shared<html::TProperties>();
        for (const auto& [name, value] : decls)
            props->SetByName(name, value);
        return props;
    }

private:
    plat::TScreenProviderScope screen_;

public:
    html::TDocState doc;
    html::TStyleList styles;
    html::TPropStack stack;
};

} // namespace style_test
