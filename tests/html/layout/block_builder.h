#pragma once
// Blocks for layout tests, built from a few style declarations the way the tree builder builds them, and probe
// sections inside them.
#include "html/layout/block.h"
#include "html/style/style_props.h"
#include "probe_section.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zel_test {

struct Decl
{
    std::string_view Name, Value;
};

// "margin", "padding" and "border-width" set their four sides; "border-width" also gives a solid border style.
// The value "para" of a vertical margin is the automatic paragraph margin.
inline void ApplyDecls(html::TProperties& p, const std::vector<Decl>& decls)
{
    using namespace html;
    for (const Decl& d : decls) {
        if (d.Value == "para") {
            p.Values[d.Name == "margin-top" ? piMarginTop : piMarginBottom] = StyleValue(AutoParaMargin);
        } else if (d.Name == "margin" || d.Name == "padding") {
            for (const char* side : {"-top", "-right", "-bottom", "-left"})
                p.SetByName(std::string(d.Name) + side, d.Value);
        } else if (d.Name == "border-width") {
            p.SetByName("border-style", "solid");
            for (const char* side : {"top", "right", "bottom", "left"})
                p.SetByName(std::string("border-") + side + "-width", d.Value);
        } else {
            p.SetByName(d.Name, d.Value);
        }
    }
}

// A block of the given tag and style, added to parent (when given) as the tree builder adds it.
inline html::TBlock* AddBlock(html::TCellBasic* parent, std::string_view tag, const std::vector<Decl>& decls,
                              html::TDocState* document = nullptr, std::string_view cls = "")
{
    html::TProperties p;
    p.ElementTag = std::string(tag);
    p.ElementClass = std::string(cls);
    p.EmPixels = 16;
    p.ExPixels = 8;
    p.Values[html::piColor] = html::StyleValue(int32_t{0x000080});
    ApplyDecls(p, decls);
    html::TDocState* doc = document ? document : parent->Document;
    auto block = std::make_unique<html::TBlock>(doc, p, parent, nullptr);
    html::TBlock* b = block.get();
    parent->AddSection(std::move(block));
    return b;
}

inline ProbeSection* AddProbe(html::TCellBasic& cell, const std::string& name, int32_t height,
                              std::string* log = nullptr)
{
    auto probe = std::make_unique<ProbeSection>(cell.Document, name, log);
    ProbeSection* p = probe.get();
    p->Height = height;
    cell.AddSection(std::move(probe));
    return p;
}

} // namespace zel_test
