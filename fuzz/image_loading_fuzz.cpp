// Image data from pages is outside input: the kind check, the PNG chunk walk, the loaders and the GIF reader must
// answer every byte string without crashing, and a mask always matches its picture.
#include "html/images/image_kinds.h"
#include "html/images/image_loading.h"
#include "html/images/shared_graphics.h"
#include "platform/gui/image_decoders.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    html::InitSharedGraphics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the transparency asked for; the rest is the image.
    const uint8_t asked = data[0] % 4;
    plat::TMemoryStream stream;
    stream.Write(data + 1, static_cast<int64_t>(size - 1));
    stream.SetPosition(static_cast<int64_t>((size - 1) / 2));
    const int64_t before = stream.Position();
    (void)html::PngHasTransparency(stream);
    if (stream.Position() != before)
        std::abort();

    uint8_t transparency = asked;
    std::unique_ptr<plat::TBitmap> mask;
    auto bitmap = html::LoadBitmapFromStream(&stream, transparency, mask);
    if (bitmap && mask && (mask->Width() != bitmap->Width() || mask->Height() != bitmap->Height()))
        std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)plat::TGifImage::FromData(bytes);
    return 0;
}
