// The frame viewer's side of the frame-set reader: every set the reader names is one the viewer made.
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/frames/sub_frame_set.h"

namespace html {

namespace {
TSubFrameSet& SetOf(plat::TComponent* frameSet)
{
    return *static_cast<TSubFrameSet*>(frameSet);
}
} // namespace

void TFrameViewer::ParserAddFrame(plat::TComponent* FrameSet, TAttributeList* Attributes, const std::string& Path)
{
    SetOf(FrameSet).AppendFrame(Attributes, Path);
}

plat::TComponent* TFrameViewer::ParserAddFrameSet(plat::TComponent* FrameSet)
{
    return SetOf(FrameSet).AppendFrameSet();
}

void TFrameViewer::ParserFrameSetAttributes(plat::TComponent* FrameSet, TAttributeList* Attributes)
{
    SetOf(FrameSet).ApplyAttributes(*Attributes);
}

void TFrameViewer::ParserEndFrameSet(plat::TComponent* FrameSet)
{
    SetOf(FrameSet).FinishFrameSet();
}

} // namespace html
