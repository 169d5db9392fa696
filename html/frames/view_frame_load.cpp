// Loads into a frame after a link, a refresh or a history step; the frame's own history; its META refresh.
#include "html/frames/view_frame.h"

#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/parser/frameset_parser.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"
#include "platform/gui/timer.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace html {

namespace {

// The viewers of the frames on show inside set join (on) or leave the master set's viewer list: a nested set kept
// hidden in a frame's history has no viewer that counts, takes the focus or gets its links marked.
void ListViewers(TFrameSet& master, const TSubFrameSet& set, bool on)
{
    for (TFrameBase* child : set.Children) {
        if (auto* frame = dynamic_cast<TViewFrame*>(child)) {
            if (TPageViewer* viewer = frame->Viewer) {
                std::erase(master.Viewers, viewer);
                if (on)
                    master.Viewers.push_back(viewer);
                else if (master.ActiveViewer == viewer)
                    master.ActiveViewer = nullptr;
            }
            if (frame->NestedSet)
                ListViewers(master, *frame->NestedSet, on);
        } else if (auto* nested = dynamic_cast<TSubFrameSet*>(child)) {
            ListViewers(master, *nested, on);
        }
    }
}

// The number of frame sets between a frame and the top set.
int NestingOf(const TViewFrame& frame)
{
    int depth = 0;
    for (const plat::TComponent* c = frame.ParentSet; c && !dynamic_cast<const TFrameSet*>(c); c = c->Owner())
        if (dynamic_cast<const TSubFrameSet*>(c))
            ++depth;
    return depth;
}

} // namespace

int RefreshIntervalMs(int64_t delaySeconds)
{
    const int64_t seconds = std::clamp<int64_t>(delaySeconds, 0, INT_MAX / 1000 + 1);
    return static_cast<int>(std::min<int64_t>(seconds * 1000, INT_MAX));
}

void TViewFrame::ReleaseViewer(TPageViewer* viewer)
{
    std::erase(MasterSet->Viewers, viewer);
    if (MasterSet->ActiveViewer == viewer)
        MasterSet->ActiveViewer = nullptr;
    viewer->Hide();
    // The click that brought the new document may still run inside this viewer.
    viewer->Release();
}

void TViewFrame::ShowFrameBevel(bool on)
{
    const int border = ParentSet ? ParentSet->BorderSize : 0;
    if (on && border != 0) {
        SetBevelOuter(plat::bvLowered);
        SetBevelWidth(border);
    } else {
        SetBevelOuter(plat::bvNone);
    }
}

void TViewFrame::RequestIntoViewer(const std::string& name)
{
    RequestResult R;
    R.NewName = name;
    if (MasterSet->RequestDocument(name, R)) {
        LoadIntoViewer(R, R.NewName, false);
    } else {
        R.Kind = 0;
        LoadIntoViewer(R, MasterSet->FrameViewer->ResolveURL(name), false);
    }
}

void TViewFrame::ReadIntoViewer(const RequestResult& R, const std::string& name, const std::string& Dest)
{
    const bool fileMode = !MasterSet->HasRequestEvents();
    Viewer->SetOuterBase(MasterSet->Base);
    if (fileMode && IsImageFileName(name)) {
        Viewer->LoadPictureFile(name);
    } else if (fileMode && IsTextFileName(name)) {
        Viewer->LoadPlainTextFile(name + Dest);
    } else if (R.Kind == 0) {
        if (R.NewName.empty())
            throw EFrameLoadError("Can't load: " + name);
        Viewer->LoadHtmlFile(R.NewName + Dest);
    } else {
        LoadIntoViewer(R, R.NewName, false);
        Viewer->JumpToAnchor(Dest);
    }
}

void TViewFrame::LoadInFrame(const std::string& URL, const std::string& Dest, bool Bump, bool Reload)
{
    if (RefreshTimer)
        RefreshTimer->SetEnabled(false);
    TFrameViewer& fv = *MasterSet->FrameViewer;
    const std::string OldSource = Source;
    const std::string Name = URL.empty() ? OldSource : URL;
    const bool Same = plat::SameText(Name, OldSource);
    const bool fileMode = !fv.HasRequestEvents();
    const bool picture = fileMode && (IsImageFileName(Name) || IsTextFileName(Name));

    // Whatever fails from here on, the frame names the document it shows.
    try {
        Source = Name;
        if (Same) {
            LoadSameDocument(Name, Dest, Bump, Reload);
            return;
        }

        RequestResult R;
        R.NewName = Name;
        bool delivered = false;
        if (!picture)
            delivered = MasterSet->RequestDocument(Name, R);
        if (!delivered) {
            R.Kind = 0;
            // In request mode only a file inside the start folder stands in for a name nobody delivered.
            R.NewName = fileMode ? Name : fv.FallbackFileName(Name);
            if (R.NewName.empty())
                throw EFrameLoadError("Can't load: " + Name);
        }
        const std::string visitName = (fileMode || delivered) ? R.NewName : Name;

        bool frameSet = false;
        if (!picture) {
            try {
                frameSet = IsFrameSetDocument(R, &fv);
            } catch (...) {
                throw EFrameLoadError("Can't load: " + Name);
            }
        }
        if (!Viewer || frameSet)
            LoadNewContent(Name, Dest, R, frameSet, visitName);
        else
            LoadIntoSameViewer(Name, OldSource, Dest, R, Bump, visitName);
    } catch (...) {
        Source = OldSource;
        throw;
    }
}

void TViewFrame::LoadNewContent(const std::string& Name, const std::string& Dest, RequestResult& R, bool frameSet,
                                const std::string& visitName)
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    TPageViewer* oldViewer = std::exchange(Viewer, nullptr);
    TSubFrameSet* oldSet = std::exchange(NestedSet, nullptr);
    const int64_t oldPos = oldViewer ? oldViewer->ReadingPos() : 0;
    if (oldSet)
        oldSet->UnregisterFrameNames();

    // The new content is built behind the old one, which stays on show until the new one stands.
    const int nestLevel = MasterSet->NestLevel;
    try {
        if (frameSet) {
            // Its frames lie one level below this frame, for the depth limit of their first loads.
            MasterSet->NestLevel = NestingOf(*this) + 1;
            ParseNestedSet(R);
            LoadNestedFrames();
            MasterSet->NestLevel = nestLevel;
        } else {
            BuildViewer();
            ReadIntoViewer(R, R.NewName, Dest);
        }
    } catch (...) {
        MasterSet->NestLevel = nestLevel;
        if (TPageViewer* viewer = std::exchange(Viewer, nullptr))
            ReleaseViewer(viewer);
        FreeNestedSet();
        Viewer = oldViewer;
        NestedSet = oldSet;
        if (oldSet)
            oldSet->RegisterFrameNames();
        else
            ShowFrameBevel(true);
        MasterSet->RebuildFrameList();
        throw;
    }

    if (frameSet) {
        fv.RememberVisit(visitName);
        // The entry names the document as Source does, so that a history step compares like with like.
        PushFrameHistory(Name, 0, oldPos, oldViewer ? oldViewer->SaveFormState() : nullptr);
        NestedSet->ComputeSizes(0, 0, NestedSet->ClientWidth(), NestedSet->ClientHeight());
        NestedSet->LayoutFrames();
    } else {
        ShowFrameBevel(true);
        fv.RememberVisit(visitName + Dest);
        PushFrameHistory(Name, Viewer->ReadingPos(), 0, nullptr);
    }

    if (oldViewer)
        ReleaseViewer(oldViewer);
    if (oldSet) {
        // It stays in the frame history, hidden, to be shown again by a step back.
        oldSet->UnloadContent();
        ListViewers(*MasterSet, *oldSet, false);
        oldSet->Hide();
    }
    Repaint();
}

void TViewFrame::LoadIntoSameViewer(const std::string& Name, const std::string& OldSource, const std::string& Dest,
                                    const RequestResult& R, bool Bump, const std::string& visitName)
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    const int64_t oldPos = Viewer->ReadingPos();
    const std::string oldTitle = Viewer->TitleText;
    std::unique_ptr<TFormData> formData = Viewer->SaveFormState();

    ReadIntoViewer(R, R.NewName, Dest);
    fv.RememberVisit(visitName + Dest);
    const size_t viewers = MasterSet->Viewers.size();
    if (viewers >= 2 && Bump)
        PushFrameHistory(Name, Viewer->ReadingPos(), oldPos, std::move(formData));
    if (viewers == 1 && Bump) {
        // The single page was replaced in place: the set now stands for the new document.
        MasterSet->CurrentFile = Name;
        MasterSet->Title = Viewer->TitleText;
        MasterSet->Base = Viewer->BasePath;
        MasterSet->BaseTarget = Viewer->DefaultTarget;
        fv.PushHistoryFromFrame(OldSource, oldTitle, oldPos);
    }
}

void TViewFrame::LoadSameDocument(const std::string& Name, const std::string& Dest, bool Bump, bool Reload)
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    if (Viewer) {
        const int64_t P = Viewer->ReadingPos();
        if (Reload) {
            // Read again the way a reload of the frame reads it: requested, and from disk only in file mode.
            if (fv.HasRequestEvents())
                RequestIntoViewer(Name);
            else
                Viewer->LoadHtmlFile(Name + Dest);
            Viewer->SetReadingPos(P);
        } else {
            Viewer->JumpToAnchor(Dest);
            if (Bump && Viewer->ReadingPos() != P)
                PushFrameHistory(Name, Viewer->ReadingPos(), P, nullptr);
        }
        fv.RememberVisit(Name + Dest);
    } else if (NestedSet) {
        // The nested set's frames go back to the documents its FRAMEs name.
        const std::vector<TFrameBase*> children = NestedSet->Children;
        for (TFrameBase* child : children)
            if (auto* frame = dynamic_cast<TViewFrame*>(child);
                frame && !plat::SameText(frame->Source, frame->OrigSource))
                frame->LoadInFrame(frame->OrigSource, "", true, false);
    }
}

void TViewFrame::PushFrameHistory(const std::string& Name, int64_t NewPosition, int64_t OldPosition,
                                  std::unique_ptr<TFormData> FormData)
{
    // The entry being left keeps where the view stood and, for another document, its form values; values it
    // held from an earlier visit are freed by the assignment.
    if (FrameHistory.Count() > 0) {
        frames::PositionObj& left = *FramePositions[static_cast<size_t>(FrameHistoryIndex)];
        left.TopPos = OldPosition;
        if (FrameHistory[FrameHistoryIndex] != Name)
            left.SavedFormData = std::move(FormData);
    }
    MasterSet->DropForwardFrameHistory();
    StartFrameHistory(Name, NewPosition);
}

void TViewFrame::SetFrameHistoryPos(int Index)
{
    if (Index == FrameHistoryIndex || Index < 0 || Index >= FrameHistory.Count())
        return;
    if (RefreshTimer)
        RefreshTimer->SetEnabled(false);
    TFrameViewer& fv = *MasterSet->FrameViewer;

    // The entry being left keeps what it needs to come back. A nested set leaves the frame altogether: a frame
    // holds a viewer or a set, never both.
    frames::PositionObj& left = *FramePositions[static_cast<size_t>(FrameHistoryIndex)];
    if (Viewer) {
        left.TopPos = Viewer->ReadingPos();
        left.SavedFormData = Viewer->SaveFormState();
    } else if (TSubFrameSet* set = std::exchange(NestedSet, nullptr)) {
        set->UnloadContent();
        set->UnregisterFrameNames();
        ListViewers(*MasterSet, *set, false);
        set->Hide();
    }

    const std::string name = FrameHistory[Index];
    frames::PositionObj& entry = *FramePositions[static_cast<size_t>(Index)];
    if (auto* set = static_cast<TSubFrameSet*>(FrameHistory.Objects(Index))) {
        if (TPageViewer* viewer = std::exchange(Viewer, nullptr))
            ReleaseViewer(viewer);
        NestedSet = set;
        ShowFrameBevel(false);
        set->Show();
        ListViewers(*MasterSet, *set, true);
        set->ReloadContent(-1);
        set->RegisterFrameNames();
        set->LayoutFrames();
    } else {
        const bool built = !Viewer;
        if (built) {
            BuildViewer();
            ShowFrameBevel(true);
        }
        if (built || Source != name) {
            try {
                LoadInFrame(name, "", false, built);
                Viewer->RestoreFormState(entry.SavedFormData.get());
                entry.SavedFormData.reset();
            } catch (...) {
                // The step completes; the frame says what it could not show.
                ShowErrorPage(name);
            }
        }
        Viewer->SetReadingPos(entry.TopPos);
    }

    Source = name;
    FrameHistoryIndex = Index;
    MasterSet->RebuildFrameList();
    if (fv.OnHistoryChange)
        fv.OnHistoryChange(&fv);
    fv.MarkVisitedLinks();
}

void TViewFrame::ViewerMetaRefresh(plat::TComponent*, int Delay, const std::string& URL)
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    if (!(fv.FrameOptions & foMetaRefresh))
        return;
    // In request mode the resolved name is confined to the start folder: empty when it lies outside.
    RefreshURL = URL.empty() ? Source : fv.ResolveURL(URL);
    if (RefreshURL.empty() || (!fv.HasRequestEvents() && !plat::FileExists(RefreshURL)))
        return;
    if (!RefreshTimer) {
        RefreshTimer = new plat::TTimer();
        RefreshTimer->OnTimer = [this](plat::TComponent*) { RefreshTimerFired(); };
    }
    RefreshTimer->SetInterval(RefreshIntervalMs(Delay));
    RefreshTimer->SetEnabled(true);
}

void TViewFrame::RefreshTimerFired()
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    // Another load or history move is under way: the refresh waits for the next tick.
    if (fv.FrameWorkRefused())
        return;
    if (RefreshTimer)
        RefreshTimer->SetEnabled(false);
    if (Unloaded)
        return;
    if (MasterSet->Viewers.size() != 1) {
        TFrameViewer::TFrameLoadScope busy(fv);
        LoadInFrame(RefreshURL, "", true, true);
    } else if (!plat::SameText(RefreshURL, MasterSet->CurrentFile)) {
        fv.LoadTopLevel(RefreshURL);
    } else {
        fv.ReloadAll();
    }
}

} // namespace html
