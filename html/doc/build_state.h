#pragma once
// What the tree builder keeps open while it fills a document: the document points at one such object for the
// length of a parse and at none otherwise.
#include <cstdint>

namespace html {

class TDocForm;
class TPropStack;

struct TBuildState
{
    // The FORM whose end the builder has not reached; controls outside any FORM open a form of their own here.
    TDocForm* PendingForm = nullptr;
    // Inside NOBR or a cell with NOWRAP: the text that arrives may not break.
    bool NoBreak = false;
    // 0 normal, 1 inside SUB, 2 inside SUP; each new font run takes it as its shift.
    uint8_t SubSupState = 0;
    // The style levels of the open elements; the innermost one transforms the text that arrives.
    TPropStack* PropStack = nullptr;
};

} // namespace html
