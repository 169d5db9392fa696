#pragma once
// Advances of known values for unit tests: every font measures alike unless a test says otherwise, so layout
// results are the same on every machine.
#include "platform/gui/advances.h"

#include <functional>

namespace plat {

struct TFixedMetrics
{
    int Widths[256];
    int PairWidth = 16; // every double-byte character
    int Ascent = 12;
    int Descent = 4;
    int InternalLeading = 2;
    int ExternalLeading = 1;

    // Every byte `width` pixels wide.
    explicit TFixedMetrics(int width = 8);
};

class TFixedAdvanceProvider : public TAdvanceProvider
{
public:
    explicit TFixedAdvanceProvider(TFixedMetrics metrics = TFixedMetrics()) : metrics_(metrics) {}

    // Changing the metrics through this reference: call Touch() afterwards.
    TFixedMetrics& Metrics() { return metrics_; }
    void Touch() { ++generation_; }
    void SetWidth(unsigned char b, int width)
    {
        metrics_.Widths[b] = width;
        Touch();
    }
    void SetAllWidths(int width);
    // Lets a test give some fonts other metrics (a larger size, bold); called for every realisation.
    void SetCustomizer(std::function<void(const TFont&, TFixedMetrics&)> customize)
    {
        customize_ = std::move(customize);
        Touch();
    }

    std::shared_ptr<const TRealizedFont> Realize(const TFont& font) override;
    uint64_t Generation() const override { return generation_; }

private:
    uint64_t generation_ = 0;
    TFixedMetrics metrics_;
    std::function<void(const TFont&, TFixedMetrics&)> customize_;
};

} // namespace plat
