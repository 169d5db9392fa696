#include "platform/gui/fixed_advances.h"

#include <algorithm>

namespace plat {
namespace {

class FixedFont : public TRealizedFont
{
public:
    FixedFont(const TFont& font, const TFixedMetrics& m) : pairWidth_(m.PairWidth)
    {
        page_ = &GetCodePage(font.CodePage());
        std::copy(std::begin(m.Widths), std::end(m.Widths), advances_);
        metrics_.tmAscent = m.Ascent;
        metrics_.tmDescent = m.Descent;
        metrics_.tmHeight = m.Ascent + m.Descent;
        metrics_.tmInternalLeading = m.InternalLeading;
        metrics_.tmExternalLeading = m.ExternalLeading;
        int widest = *std::max_element(std::begin(m.Widths), std::end(m.Widths));
        if (page_->IsDoubleByte())
            widest = std::max(widest, m.PairWidth);
        metrics_.tmMaxCharWidth = widest;
        metrics_.tmAveCharWidth = m.Widths[static_cast<unsigned char>('x')];
        metrics_.tmWeight = font.Style() & fsBold ? 700 : 400;
        metrics_.tmItalic = (font.Style() & fsItalic) != 0;
        metrics_.tmUnderlined = (font.Style() & fsUnderline) != 0;
        metrics_.tmStruckOut = (font.Style() & fsStrikeOut) != 0;
        metrics_.tmCharSet = font.Charset();
        metrics_.tmFixedPitch = font.Pitch() == fpFixed;
    }

    int PairAdvance(unsigned char, unsigned char) const override { return pairWidth_; }

private:
    int pairWidth_;
};

} // namespace

TFixedMetrics::TFixedMetrics(int width)
{
    std::fill(std::begin(Widths), std::end(Widths), width);
}

void TFixedAdvanceProvider::SetAllWidths(int width)
{
    std::fill(std::begin(metrics_.Widths), std::end(metrics_.Widths), width);
    Touch();
}

std::shared_ptr<const TRealizedFont> TFixedAdvanceProvider::Realize(const TFont& font)
{
    TFixedMetrics m = metrics_;
    if (customize_)
        customize_(font, m);
    return std::make_shared<FixedFont>(font, m);
}

} // namespace plat
