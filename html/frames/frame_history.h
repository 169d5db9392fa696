#pragma once
// The sequence numbers of the frames' history entries (PositionObj), which tell which frame navigated last.
#include "html/view/page_viewer.h"

namespace html {

// One counter for every frame of every frame viewer; starts at 10 and keeps growing. Back and forward compare the
// numbers, every one of them.
int NextSeqNo();
// Takes the next number and advances the counter.
int TakeSeqNo();

} // namespace html
