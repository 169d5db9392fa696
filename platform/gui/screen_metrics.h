#pragma once
// Measuring "on the desktop": font metrics and extents wanted while parsing, before any paint device exists. A
// replaceable seam, so tests measure with the fixed provider and the program with Qt.
#include "platform/gui/advances.h"
#include "platform/gui/canvas.h"

#include <memory>

namespace plat {

// The width of the system's vertical scroll bar (and the height of a horizontal one), as the engine measures
// controls that show one.
inline constexpr int ScrollBarWidth = 16;

// The provider the screen measures with (the Qt provider unless replaced).
std::shared_ptr<TAdvanceProvider> ScreenAdvanceProvider();
// Replaces it; returns the previous one. nullptr puts the Qt provider back.
std::shared_ptr<TAdvanceProvider> SetScreenAdvanceProvider(std::shared_ptr<TAdvanceProvider> provider);
TTextMetric ScreenTextMetrics(const TFont& font);
// A canvas that measures with the screen provider and draws nowhere.
std::unique_ptr<TCanvas> CreateScreenCanvas();

// Puts a provider in place for the life of the object.
class TScreenProviderScope
{
public:
    explicit TScreenProviderScope(std::shared_ptr<TAdvanceProvider> provider)
        : previous_(SetScreenAdvanceProvider(std::move(provider)))
    {
    }
    ~TScreenProviderScope() { SetScreenAdvanceProvider(previous_); }
    TScreenProviderScope(const TScreenProviderScope&) = delete;
    TScreenProviderScope& operator=(const TScreenProviderScope&) = delete;

private:
    std::shared_ptr<TAdvanceProvider> previous_;
};

} // namespace plat
