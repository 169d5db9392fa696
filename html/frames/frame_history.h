#pragma once
// One entry of a frame's own history, and the sequence numbers that tell which frame navigated last.
#include "html/doc/section_list.h"

#include <cstdint>
#include <memory>

namespace html {

namespace frames {

// The viewer's own history has an entry class of the same name; this one belongs to a frame.
struct PositionObj
{
    int64_t TopPos = 0; // reading position, as TPageViewer::ReadingPos encodes it
    int SeqNo = 0;
    std::unique_ptr<TFormData> SavedFormData; // form values kept when the entry was left
};

} // namespace frames

// One counter for every frame of every frame viewer; starts at 10 and keeps growing. Back and forward compare the
// numbers, every one of them.
int NextSeqNo();
// Takes the next number and advances the counter.
int TakeSeqNo();

} // namespace html
