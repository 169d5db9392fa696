/*
 * Hands out growing sequence numbers; the first one taken is 10.
 */
#include "html/frames/frame_history.h"

namespace html {

namespace {
int seqNo = 10;
}

int NextSeqNo()
{
    return seqNo;
}

int TakeSeqNo()
{
    return seqNo++;
}

} // namespace html
