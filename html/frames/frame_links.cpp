// The frame viewer's link targets: where a clicked link goes, the link under the mouse, and the visited links of
// every frame on show.
#include "html/doc/font_runs.h"
#include "html/frames/frame_page_viewer.h"
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/frames/view_frame.h"
#include "html/support/visited_list.h"
#include "platform/core/strings.h"

#include <unordered_set>
#include <utility>

namespace html {

namespace {

// The frame the frame-name table gives for a name, nullptr when it names none.
TViewFrame* FrameNamed(TFrameSet& set, const std::string& name)
{
    int index = 0;
    if (!set.FrameNames.Find(plat::UpperCase(name), index))
        return nullptr;
    return static_cast<TViewFrame*>(set.FrameNames.Objects(index));
}

// Up from the set that holds frame, past nested sets, to the frame that holds them or the top set.
plat::TComponent* ParentTarget(TViewFrame& frame)
{
    for (plat::TComponent* owner = frame.Owner(); owner; owner = owner->Owner()) {
        if (dynamic_cast<TViewFrame*>(owner) || dynamic_cast<TFrameSet*>(owner))
            return owner;
    }
    return nullptr;
}

} // namespace

bool TFrameViewer::FireHotSpotTargetClick()
{
    bool Handled = false;
    if (OnHotSpotTargetClick)
        OnHotSpotTargetClick(this, PendingTarget, PendingURL, Handled);
    return Handled;
}

std::string TFrameViewer::GetEffectiveTarget()
{
    return EffectiveTargetOf(FocusedViewer());
}

std::string TFrameViewer::EffectiveTargetOf(TPageViewer* viewer) const
{
    if (!viewer)
        return {};
    if (!viewer->HoverTarget.empty())
        return viewer->HoverTarget;
    if (!viewer->DefaultTarget.empty())
        return viewer->DefaultTarget;
    // Only the set that directly holds the frame counts, not the sets further out.
    TViewFrame* frame = viewer->FrameOwner;
    return frame && frame->ParentSet ? frame->ParentSet->BaseTarget : std::string();
}

void TFrameViewer::ViewerHotSpotClick(plat::TComponent* Sender, const std::string& SRC, bool& Handled)
{
    if (IsBusy()) {
        Handled = true;
        return;
    }
    auto* viewer = dynamic_cast<TPageViewer*>(Sender);
    PendingURL = SRC;
    // The target of the link clicked: the viewer that reports it, which need not be the focused one yet.
    PendingTarget = EffectiveTargetOf(viewer);
    if (FireHotSpotTargetClick()) {
        Handled = true;
        return;
    }
    Handled = true;

    // a.htm?x=1#top: the name a.htm, the query ?x=1, the destination #top.
    std::string Name, Dest, Query;
    SplitAtHash(SRC, Name, Dest);
    if (const size_t q = Name.find('?'); q != std::string::npos) {
        Query = Name.substr(q);
        Name.erase(q);
    }
    if (!HasRequestEvents() && !Name.empty() && viewer)
        Name = viewer->LinkToFileName(Name);

    // Where the link goes; the frame-name table comes before the special names, so a frame may be named "_top".
    const std::string& T = PendingTarget;
    TViewFrame* ownFrame = viewer ? viewer->FrameOwner : nullptr;
    TViewFrame* frame = nullptr;
    bool top = false;
    if (T.empty() || plat::SameText(T, "_self")) {
        frame = ownFrame;
        if (!frame)
            return;
    } else if (TViewFrame* named = FrameNamed(*CurFrameSet_, T)) {
        frame = named;
    } else if (plat::SameText(T, "_top")) {
        top = true;
    } else if (plat::SameText(T, "_parent")) {
        plat::TComponent* parent = ownFrame ? ParentTarget(*ownFrame) : nullptr;
        frame = dynamic_cast<TViewFrame*>(parent);
        top = !frame && parent;
        if (!parent)
            return;
    } else {
        // A new window is the application's business; nothing is loaded here.
        if (OnBlankWindowRequest) {
            RememberVisit(Name + Query + Dest);
            MarkVisitedLinks();
            OnBlankWindowRequest(this, T, SRC);
        }
        return;
    }

    // A single page that links to another page is replaced at top level.
    if (frame && CurFrameSet_->Viewers.size() == 1 && !Name.empty() && !plat::SameText(Name, CurFrameSet_->CurrentFile))
        top = true;

    // The query is never part of the name that is loaded or requested.
    const std::string visit = Query.empty() ? std::string() : Name + Query + Dest;
    if (top && plat::SameText(Name, CurFrameSet_->CurrentFile)) {
        clickReloadURL_ = Name + Dest;
        clickReloadVisit_ = visit;
        PostMessage(ClickReloadMessage);
        return;
    }
    FollowLink(top ? nullptr : frame, Name, Dest, visit);
}

void TFrameViewer::FollowLink(TViewFrame* frame, const std::string& Name, const std::string& Dest,
                              const std::string& visit)
{
    // Busy for the whole load, however deep the loads it starts nest: OnProcessing comes once on, once off.
    TFrameLoadScope busy(*this);

    if (frame)
        frame->LoadInFrame(Name, Dest, true, false);
    else
        LoadTopLevel(Name + Dest);
    if (!visit.empty())
        RememberVisit(visit);
    MarkVisitedLinks();
}

void TFrameViewer::HandleMessage(plat::TMessage& message)
{
    if (message.Msg != ClickReloadMessage) {
        TFVBase::HandleMessage(message);
        return;
    }
    if (IsBusy())
        return;
    FollowLink(nullptr, std::exchange(clickReloadURL_, {}), {}, std::exchange(clickReloadVisit_, {}));
}

void TFrameViewer::ViewerHotSpotCovered(plat::TComponent* Sender, const std::string& SRC)
{
    if (!OnHotSpotTargetCovered)
        return;
    auto* viewer = dynamic_cast<TPageViewer*>(Sender);
    OnHotSpotTargetCovered(Sender, viewer ? viewer->HoverTarget : std::string(), SRC);
}

void TFrameViewer::MarkVisitedLinks()
{
    if (VisitedMaxCount == 0 || !CurFrameSet_)
        return;
    const std::unordered_set<std::string> visited = LowerCaseVisited(Visited);
    const bool requestMode = HasRequestEvents();
    for (TPageViewer* viewer : CurFrameSet_->Viewers) {
        if (const std::vector<TFontObj*>* links = viewer->DocumentLinks(); links && !visited.empty()) {
            const TViewFrame* frame = viewer->FrameOwner;
            for (TFontObj* run : *links) {
                const std::string& link = run->UrlTarget.Url;
                if (link.empty())
                    continue;
                // A link is compared in the form the loads record: a "#" link with the document it stands in.
                std::string full;
                if (link[0] == '#')
                    full = (requestMode ? (frame ? frame->Source : std::string()) : viewer->ShownFile) + link;
                else
                    full = requestMode ? link : viewer->LinkToFileName(link);
                if (visited.count(plat::LowerCase(full)))
                    run->MarkVisited(true);
            }
        }
        viewer->Repaint();
    }
}

TPageViewer* TFrameViewer::GetViewerByFrameName(const std::string& Name)
{
    TViewFrame* frame = FrameNamed(*CurFrameSet_, Name);
    return frame ? frame->Viewer : nullptr;
}

} // namespace html
