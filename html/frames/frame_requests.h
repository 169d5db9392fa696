#pragma once
// How the frame viewer obtains every document: the answer of one request, the request events the application
// assigns, and the tests on a name that decide whether a name is requested at all.
#include "platform/core/component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {
class TStream;
class TStrings;
} // namespace plat

namespace html {

// The answer to one request. The delivered object stays the deliverer's; the engine copies what it needs before
// the next request.
struct RequestResult
{
    uint8_t Kind = 0;    // 0 file name, 1 character buffer, 2 string list, 3 stream
    std::string NewName; // the file to read for Kind 0; otherwise the name as the caller put it here
    plat::TStrings* Strings = nullptr;
    plat::TStream* Stream = nullptr; // read from position 0
    const char* Buffer = nullptr;
    int BuffSize = 0;
};

using TStringsRequestEvent =
    std::function<void(plat::TComponent* Sender, const std::string& SRC, plat::TStrings*& Strings)>;
using TStreamRequestEvent =
    std::function<void(plat::TComponent* Sender, const std::string& SRC, plat::TStream*& Stream)>;
using TBufferRequestEvent =
    std::function<void(plat::TComponent* Sender, const std::string& SRC, const char*& Buffer, int& BuffSize)>;
using TFileRequestEvent = std::function<void(plat::TComponent* Sender, const std::string& SRC, std::string& NewName)>;

using THotSpotTargetClickEvent = std::function<void(plat::TComponent* Sender, const std::string& Target,
                                                    const std::string& URL, bool& Handled)>;
using THotSpotTargetEvent =
    std::function<void(plat::TComponent* Sender, const std::string& Target, const std::string& URL)>;
using TWindowRequestEvent =
    std::function<void(plat::TComponent* Sender, const std::string& Target, const std::string& URL)>;

// The extension, lower-cased and cut to five characters with its dot, is one of the picture kinds.
bool IsImageFileName(std::string_view name);
// The extension is ".txt".
bool IsTextFileName(std::string_view name);
// Name is what comes before the first "#"; Dest the rest with the "#", empty without one.
void SplitAtHash(const std::string& url, std::string& name, std::string& dest);

} // namespace html
