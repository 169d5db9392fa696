#pragma once
// The base of the frame viewer: the window control through which the frame-set parser hands every FRAMESET and
// FRAME of a document to the viewer. A frame set stands here as a component: the parser never looks into it, it
// only passes back what the viewer gave it.
#include "html/view/parsed_head.h"
#include "platform/gui/controls.h"

#include <functional>
#include <string>

namespace html {

class TAttributeList;

// A LINK of the document: REL, REV and HREF as written.
using TFrameLinkEvent = std::function<void(plat::TComponent* Sender, const std::string& Rel, const std::string& Rev,
                                           const std::string& Href)>;

class TFrameViewerBase : public plat::TWinControl
{
public:
    // Erases nothing before painting: the frames cover the whole area, and an erase would flicker.
    explicit TFrameViewerBase(plat::TComponent* owner = nullptr);

    // A FRAME of the set; Path is the document's name, the base for the frames' sources.
    virtual void ParserAddFrame(plat::TComponent* frameSet, TAttributeList* attributes, const std::string& path) = 0;
    // A nested FRAMESET: the answer is the new set, which the following calls name.
    virtual plat::TComponent* ParserAddFrameSet(plat::TComponent* frameSet) = 0;
    // ROWS, COLS, borders and the like of a FRAMESET.
    virtual void ParserFrameSetAttributes(plat::TComponent* frameSet, TAttributeList* attributes) = 0;
    // The set's end tag (or the end of the document) has been read.
    virtual void ParserEndFrameSet(plat::TComponent* frameSet) = 0;

    // TITLE, BASE and BASE TARGET as the frame-set parse has found them so far; kept up to date before every
    // ParserEndFrameSet and left as they stand at the end of the parse.
    TParsedHead FrameSetHead;

    TFrameLinkEvent OnLink;
};

} // namespace html
