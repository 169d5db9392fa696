#pragma once
// The sequence numbers of the frames' history entries (PositionObj), which tell which frame navigated last.
#include "html/view/page_viewer.h"

namespace html {

// One counter for every frame of every frame viewer; starts at 10. Back and forward compare the numbers, and
// forward ignores those of 9999 and above.
int NextSeqNo();
// Takes the next number and advances the counter.
int TakeSeqNo();

} // namespace html
