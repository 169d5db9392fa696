#pragma once
// Puts the shared graphics in place for a test on a screen of the given depth and takes them down afterwards.
#include "html/images/shared_graphics.h"
#include "platform/gui/recording_canvas.h"

namespace images_test {

class ScreenOfDepth : public plat::TRecordingDevice
{
public:
    explicit ScreenOfDepth(int bits) : bits_(bits) {}
    int BitsPerPixel() const override { return bits_; }

private:
    int bits_;
};

class SharedGraphicsScope
{
public:
    explicit SharedGraphicsScope(int screenBits)
    {
        plat::TCanvas screen(std::make_unique<ScreenOfDepth>(screenBits),
                             std::make_shared<plat::TFixedAdvanceProvider>());
        html::InitSharedGraphics(screen);
    }
    ~SharedGraphicsScope()
    {
        html::FreeSharedGraphics();
        html::ScreenDepth = 24;
    }
    SharedGraphicsScope(const SharedGraphicsScope&) = delete;
    SharedGraphicsScope& operator=(const SharedGraphicsScope&) = delete;
};

} // namespace images_test
