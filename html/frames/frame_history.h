#pragma once
// The sequence numbers that tell which frame navigated last; a frame's history keeps the viewer's entries.
#include "html/view/page_viewer.h"

namespace html {

// One counter for every frame of every frame viewer; starts at 10. Back and forward compare the numbers, and
// forward ignores those of 9999 and above.
int NextSeqNo();
// Takes the next number and advances the counter.
int TakeSeqNo();

} // namespace html
