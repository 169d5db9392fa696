/*
 * Holds the one shared advance provider for measuring without a paint device, creating the Qt one
 * on first demand.
 */
#include "platform/gui/screen_metrics.h"

#include "platform/gui/qt_canvas.h"

namespace plat {
namespace {

std::shared_ptr<TAdvanceProvider>& Current()
{
    static std::shared_ptr<TAdvanceProvider> provider;
    return provider;
}

} // namespace

std::shared_ptr<TAdvanceProvider> ScreenAdvanceProvider()
{
    auto& current = Current();
    if (!current)
        current = QtAdvanceProvider();
    return current;
}

std::shared_ptr<TAdvanceProvider> SetScreenAdvanceProvider(std::shared_ptr<TAdvanceProvider> provider)
{
    // Goes through the getter, so the previous provider is a real one even on first use. A null
    // argument empties the holder, and the next getter call refills it.
    auto previous = ScreenAdvanceProvider();
    Current() = std::move(provider);
    return previous;
}

TTextMetric ScreenTextMetrics(const TFont& font)
{
    return ScreenAdvanceProvider()->Realize(font)->Metrics();
}

std::unique_ptr<TCanvas> CreateScreenCanvas()
{
    return std::make_unique<TCanvas>(CreateNullDevice(), ScreenAdvanceProvider());
}

} // namespace plat
