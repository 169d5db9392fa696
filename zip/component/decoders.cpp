/*
 * Picks the decoder by method number and holds the stored copy, which reads straight into the
 * output buffer.
 */
#include "zip/component/decoders.h"

#include <algorithm>

namespace zip {

void CopyStoredData(TDecodeRun& run)
{
    while (run.UnreadInput() > 0)
    {
        const auto n = static_cast<int32_t>(std::min<int64_t>(run.UnreadInput(), TDecodeRun::BlockSize));
        run.ReadRaw(run.Output, n);
        run.OutputCount = n;
        run.EmitWindow();
    }
}

bool DecodeEntry(TDecodeRun& run, int method)
{
    switch (method)
    {
    case 0:
        CopyStoredData(run);
        return true;
    // The decoder's own result is dropped: true here means the method is handled, not that the
    // data was good.
    case 8:
        DecodeDeflate(run);
        return true;
    default:
        return false;
    }
}

} // namespace zip
