// The requests of a top-level set and the top-level load into it.
#include "html/frames/frame_set.h"

#include "html/frames/frame_page_viewer.h"
#include "html/frames/frame_viewer.h"
#include "html/frames/view_frame.h"
#include "html/parser/frameset_parser.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"

namespace html {

bool TFrameSet::HasRequestEvents() const
{
    return FrameViewer->HasRequestEvents();
}

bool TFrameSet::RequestDocument(const std::string& SRC, RequestResult& R)
{
    R.Kind = 0;
    R.Strings = nullptr;
    R.Stream = nullptr;
    R.Buffer = nullptr;
    R.BuffSize = 0;
    TFrameViewer& fv = *FrameViewer;
    // Exactly one event is asked: the first assigned, even when it delivers nothing.
    if (fv.OnStringsRequest) {
        plat::TStrings* strings = nullptr;
        fv.OnStringsRequest(this, SRC, strings);
        if (!strings)
            return false;
        R.Kind = 2;
        R.Strings = strings;
        return true;
    }
    if (fv.OnStreamRequest) {
        plat::TStream* stream = nullptr;
        fv.OnStreamRequest(this, SRC, stream);
        if (!stream)
            return false;
        R.Kind = 3;
        R.Stream = stream;
        return true;
    }
    if (fv.OnBufferRequest) {
        const char* buffer = nullptr;
        int size = 0;
        fv.OnBufferRequest(this, SRC, buffer, size);
        if (size <= 0 || !buffer)
            return false;
        R.Kind = 1;
        R.Buffer = buffer;
        R.BuffSize = size;
        return true;
    }
    if (fv.OnFileRequest) {
        std::string newName;
        fv.OnFileRequest(this, SRC, newName);
        if (newName.empty())
            return false;
        R.NewName = newName;
        return true;
    }
    return false;
}

void TFrameSet::LoadDocument(const std::string& Name, const std::string& Dest)
{
    TFrameViewer& fv = *FrameViewer;
    const bool requestMode = HasRequestEvents();
    const bool picture = !requestMode && (IsImageFileName(Name) || IsTextFileName(Name));

    RequestResult R;
    bool delivered = false;
    if (!picture) {
        R.NewName = Name;
        delivered = RequestDocument(Name, R);
    }
    if (!delivered) {
        R.Kind = 0;
        R.NewName = fv.FallbackFileName(Name);
        if (R.NewName.empty())
            throw plat::EFOpenError("Can't load: " + Name);
    }

    // The document is read before the one on show is given up: a document that cannot be read leaves the set
    // as it was.
    const bool frameSet = !picture && IsFrameSetDocument(R, &fv);

    ClearFrames();
    NestLevel = 0;
    CurrentFile = delivered ? Name : R.NewName;
    RefreshDelay = 0;

    if (frameSet) {
        ParseFrameSetDocument(fv, this, R,
                              [this](plat::TComponent* s, const std::string& h, const std::string& n,
                                     const std::string& c) { FrameSetMetaHandler(s, h, n, c); });
        for (size_t i = 0; i < Children.size(); ++i)
            Children[i]->LoadContent(nullptr);
        ResizeFrames();
        bool atStart = false, atEnd = false;
        HasFixedSize(atStart, atEnd);
        if (RefreshDelay > 0)
            StartRefreshTimer();
        return;
    }

    // A single page: one frame, handed the answer already had so that the page is not requested twice.
    TViewFrame* frame = AppendFrame(nullptr, "");
    frame->Source = frame->OrigSource = (!requestMode || picture) ? R.NewName : Name;
    frame->Destination = Dest;
    fv.FrameSetHead = {};
    FinishFrameSet();
    ResizeFrames();
    frame->LoadContent(requestMode ? &R : nullptr);
    if (frame->Viewer) {
        Title = frame->Viewer->TitleText;
        BaseTarget = frame->Viewer->DefaultTarget;
    }
}

} // namespace html
