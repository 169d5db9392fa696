// A transparent picture's mask as a clip region: runs gathered in batches and joined a few times, against joining
// every run to the region as it is found.
#include "html/images/image_drawing.h"
#include "platform/gui/region.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Scattered transparent pixels, as a dithered GIF's mask has them.
std::unique_ptr<plat::TBitmap> SpeckledMask(int size)
{
    auto mask = std::make_unique<plat::TBitmap>(size, size);
    QImage& image = mask->Image();
    image.fill(qRgb(0, 0, 0));
    for (int y = 0; y < size; ++y)
        for (int x = (y * 7) % 5; x < size; x += 5)
            image.setPixel(x, y, qRgb(255, 255, 255));
    return mask;
}

void MaskRegionBatched(benchmark::State& state)
{
    const auto mask = SpeckledMask(static_cast<int>(state.range(0)));
    const plat::XFORM identity;
    for (auto _ : state) {
        auto region = html::OpaqueRegion(*mask, identity, plat::RGB(255, 255, 255));
        benchmark::DoNotOptimize(region.get());
    }
}

void MaskRegionRunByRun(benchmark::State& state)
{
    const auto mask = SpeckledMask(static_cast<int>(state.range(0)));
    const QImage& image = mask->Image();
    for (auto _ : state) {
        plat::TRegion region;
        for (int y = 0; y < image.height(); ++y) {
            int x = 0;
            while (x < image.width()) {
                while (x < image.width() && (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    ++x;
                const int left = x;
                while (x < image.width() && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ++x;
                if (x > left)
                    plat::CombineRgn(region, region, plat::CreateRectRgn(left, y, x, y + 1), plat::RGN_OR);
            }
        }
        benchmark::DoNotOptimize(&region);
    }
}

} // namespace

BENCHMARK(MaskRegionBatched)->Arg(64)->Arg(256);
BENCHMARK(MaskRegionRunByRun)->Arg(64)->Arg(256);
