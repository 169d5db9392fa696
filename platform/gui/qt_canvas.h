#pragma once
// The Qt side of the canvas: the Qt advance provider and canvases on QImage. For platform/gui and app/ only; the
// engine sees TCanvas.
#include "platform/gui/canvas.h"

#include <QFont>
#include <QImage>

#include <memory>

namespace plat {

// Realises fonts with Qt: pixel size MulDiv(points, 96, 72), kerning off, no shaping, full hinting; 256 integer
// advances per single-byte font, double-byte characters measured per pair.
std::shared_ptr<TAdvanceProvider> QtAdvanceProvider();
// The Qt font a TFont stands for (face mapped, pixel size, style, hinting).
QFont MakeQFont(const TFont& font);

// A device drawing on image (kept by the caller; must outlive the device). The image should be RGB32.
std::unique_ptr<TCanvasDevice> CreateImageDevice(QImage& image);
// A canvas on image that measures with provider (the Qt one when nullptr).
std::unique_ptr<TCanvas> CreateImageCanvas(QImage& image, std::shared_ptr<TAdvanceProvider> provider = nullptr);
// The QColor of a TColor (system colours resolved, flags dropped).
QColor ToQColor(TColor color);

} // namespace plat
