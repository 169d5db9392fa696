#include "zip/component/decoders.h"

#include "zip/component/explode.h"
#include "zip/component/unreduce.h"
#include "zip/component/unshrink.h"

#include <algorithm>

namespace zip {

void CopyStoredData(TDecodeRun& run)
{
    while (run.UnreadInput() > 0) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(run.UnreadInput(), TDecodeRun::BlockSize));
        run.ReadRaw(run.Output, n);
        run.OutputCount = n;
        run.EmitWindow();
    }
}

bool DecodeEntry(TDecodeRun& run, int method)
{
    switch (method) {
    case 0:
        CopyStoredData(run);
        return true;
    case 1:
        DecodeShrink(run);
        return true;
    case 2:
    case 3:
    case 4:
    case 5:
        DecodeReduce(run, method);
        return true;
    case 6:
        DecodeImplode(run);
        return true;
    case 8:
        DecodeDeflate(run);
        return true;
    default:
        return false;
    }
}

} // namespace zip
