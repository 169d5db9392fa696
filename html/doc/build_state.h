#pragma once
// What the tree builder keeps open while it fills a document: the document points at one such object for the
// length of a parse and at none otherwise.
namespace html {

class TDocForm;

struct TBuildState
{
    // The FORM whose end the builder has not reached; controls outside any FORM open a form of their own here.
    TDocForm* PendingForm = nullptr;
};

} // namespace html
