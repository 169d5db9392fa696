/*
 * Passes stored entry data unchanged from the archive through the window buffer to the output, at
 * most WindowSize bytes a turn.
 */
#include "zip/procedural/unzip_decoders.h"

#include "platform/core/exceptions.h"

#include <algorithm>

namespace zip {

int CopyStoredData(ExtractionState& s)
{
    while (s.BytesRead < s.CompressedSize && !s.Aborted) {
        const int64_t want = std::min<int64_t>(int64_t{s.CompressedSize} - s.BytesRead, WindowSize);
        int64_t got = -1;
        try {
            got = s.Archive.Read(s.Window.get(), want);
        } catch (const plat::EStreamError&) {
            // A stream exception becomes -1, which never equals want, so it ends as uzrReadFailed
            // just like a short read.
            got = -1;
        }
        if (got != want)
            return uzrReadFailed;
        if (!s.WriteOutWindow(static_cast<uint32_t>(want)))
            return uzrWriteFailed;
        s.BytesRead += static_cast<int32_t>(want);
        ServiceMessages();
        s.ProgressOrAbort();
    }
    return s.Aborted ? uzrAborted : uzrOk;
}

} // namespace zip
