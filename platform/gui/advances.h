#pragma once
// The seam between the canvas's text core and a font technology: a realised font answers integer advances per
// byte (and per double-byte pair) and its GDI metrics; the core adds them up, so that extents are exact sums.
#include "platform/core/codepage.h"
#include "platform/gui/font.h"

#include <cstdint>
#include <memory>

namespace plat {

class TRealizedFont
{
public:
    virtual ~TRealizedFont() = default;
    const TTextMetric& Metrics() const { return metrics_; }
    const TCodePage& Page() const { return *page_; }
    // Advance of a single-byte character (a byte that is no lead byte, or a lone lead byte at the end).
    int Advance(unsigned char b) const { return advances_[b]; }
    // Advance of a double-byte character.
    virtual int PairAdvance(unsigned char lead, unsigned char trail) const = 0;
    // Underline and strike-out bands below/above the baseline (offset of the top row, thickness).
    virtual int UnderlineOffset() const { return metrics_.tmDescent > 1 ? 1 : 0; }
    virtual int StrikeOutOffset() const { return -(metrics_.tmAscent / 3); }
    virtual int LineThickness() const { return 1; }

protected:
    TTextMetric metrics_;
    const TCodePage* page_ = nullptr;
    int advances_[256] = {};
};

class TAdvanceProvider
{
public:
    virtual ~TAdvanceProvider() = default;
    // The realised font for font's face, height, style, charset and pitch; providers may share one object among
    // equal fonts.
    virtual std::shared_ptr<const TRealizedFont> Realize(const TFont& font) = 0;
    // Changes when fonts realised earlier are out of date (a test changed the fixed widths).
    virtual uint64_t Generation() const { return 0; }
};

} // namespace plat
