#pragma once
// A document that delivers one solid 4 x 4 picture for "back.gif" and nothing else, counting what it is asked.
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "probe_section.h"

#include <memory>
#include <string>

namespace zel_test {

inline std::unique_ptr<plat::TBitmap> Filled(int w, int h, html::TColor color)
{
    auto b = std::make_unique<plat::TBitmap>(w, h);
    b->Canvas().Brush().SetColor(color);
    b->Canvas().FillRect({0, 0, w, h});
    return b;
}

struct PictureDocument : TestDocument
{
    std::unique_ptr<plat::TBitmap> Picture = Filled(4, 4, 0x0000FF);
    int Requests = 0;

    plat::TGraphic* ObtainImage(const std::string& name, uint8_t&, bool& delayed, bool& fromCache,
                                plat::TBitmap*& mask) override
    {
        ++Requests;
        delayed = false;
        fromCache = true;
        mask = nullptr;
        return name == "back.gif" ? Picture.get() : nullptr;
    }
};

} // namespace zel_test
