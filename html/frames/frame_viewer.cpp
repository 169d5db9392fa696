// The frame viewer: top-level loads that replace the set on show (and put it back when they fail), the history of
// whole frame sets, the busy state, and the style-sheet requests of its viewers.
#include "html/frames/frame_viewer.h"

#include "html/frames/frame_page_viewer.h"
#include "html/frames/frame_set.h"
#include "html/frames/view_frame.h"
#include "html/images/bitmap_cache.h"
#include "html/support/text_routines.h"
#include "html/support/visited_list.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <cstdlib>

namespace html {

namespace {

// A relative name that stays inside the folder it is read against: no root, drive, share, ".." segment or NUL.
bool StaysInsideFolder(std::string_view name)
{
    // A leading separator of either kind means a root or a share, so "\x", "/x" and "\\host\x" all
    // fail here, as does an empty name.
    if (name.empty() || name[0] == '\\' || name[0] == '/')
        return false;
    if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test is <= because a name may end in a separator: for "a/" the second round starts at 2,
    // finds no separator, sees an empty part and stops. Parts are compared whole, so "a/../b" is
    // refused while "a..b" passes.
    while (start <= name.size()) {
        const size_t end = name.find_first_of("\\/", start);
        const std::string_view part = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace

// One top-level load or history move at a time: while it runs another does nothing and an erase of the history
// waits for its end. Loads also count as busy, with OnProcessing once on and once off however deep they nest.
struct TFrameViewer::TTopLevelScope
{
    TFrameViewer& fv;
    bool load;
    TTopLevelScope(TFrameViewer& viewer, bool isLoad) : fv(viewer), load(isLoad)
    {
        // The depth goes up before BeginLoad, whose OnProcessing handler may ask for another load:
        // that one must find the depth above 0 and return.
        ++fv.topLevelDepth_;
        if (load)
            fv.BeginLoad();
    }
    ~TTopLevelScope()
    {
        // EndLoad comes while the depth still counts, so a handler told that processing is off
        // cannot start a load from here. A history erase it asks for is set pending and picked up
        // just below.
        if (load)
            fv.EndLoad();
        if (--fv.topLevelDepth_ == 0 && fv.erasePending_) {
            // By now the depth is 0, so EraseHistory does the work instead of setting the flag
            // again.
            fv.erasePending_ = false;
            fv.EraseHistory();
        }
    }
};

TFrameViewer::TFrameViewer(plat::TComponent* owner) : TFVBase(owner)
{
    startFolder_ = plat::GetCurrentDir();
    imageCache_ = std::make_unique<TStringBitmapList>();
    SetColor(DefBackground);
    // A set exists from the start, since most methods use CurFrameSet_ without a test. This first
    // one has no CurrentFile and no history entry, so the first successful load of a named
    // document lets it go.
    CurFrameSet_ = new TFrameSet(this);
    CurFrameSet_->SetAlign(plat::alClient);
    if (!(FrameOptions & foNoBorder)) {
        CurFrameSet_->SetBevelOuter(plat::bvLowered);
        CurFrameSet_->SetBevelWidth(2);
    }
    CurFrameSet_->SetParent(this);
    CurFrameSet_->Show();
}

TFrameViewer::~TFrameViewer()
{
    // The sets go first: their frames and viewers still report to the lists below.
    destroying_ = true;
    CurFrameSet_ = nullptr;
    DestroyComponents();
}

void TFrameViewer::BeginLoad()
{
    // LoadBusy stays on until the depth is back at 0, so a nested load that ends does not report
    // the outer one as done.
    ++loadDepth_;
    UpdateBusy(true, !BusyViewers.empty());
}

void TFrameViewer::EndLoad()
{
    --loadDepth_;
    UpdateBusy(loadDepth_ > 0, !BusyViewers.empty());
}

// Only a change of the combined state fires the event. When a load ends with a viewer still at
// work, A is false and B true: the state was busy and stays busy, so nothing is reported.
void TFrameViewer::UpdateBusy(bool A, bool B)
{
    const bool was = IsBusy();
    LoadBusy = A;
    ViewersBusy = B;
    if ((A || B) != was && OnProcessing && !destroying_)
        OnProcessing(this, A || B);
}

void TFrameViewer::ViewerProcessing(plat::TComponent* Sender, bool ProcessingOn)
{
    auto* viewer = dynamic_cast<TPageViewer*>(Sender);
    if (!viewer)
        return;
    // A viewer stands in the list at most once, so a repeated "on" or an "off" without an "on"
    // does not upset the state.
    const auto it = std::find(BusyViewers.begin(), BusyViewers.end(), viewer);
    if (ProcessingOn && it == BusyViewers.end())
        BusyViewers.push_back(viewer);
    else if (!ProcessingOn && it != BusyViewers.end())
        BusyViewers.erase(it);
    UpdateBusy(LoadBusy, !BusyViewers.empty());
}

// A viewer that dies while busy never reports its end; left in the list it would keep the busy
// state on and block SetHistoryPos.
void TFrameViewer::ViewerDestroyed(TPageViewer* Viewer)
{
    if (std::erase(BusyViewers, Viewer) > 0)
        UpdateBusy(LoadBusy, !BusyViewers.empty());
}

void TFrameViewer::LoadRequested(const std::string& URL)
{
    if (HasRequestEvents())
        LoadTopLevel(URL);
}

// A history entry has room for one position, which means something only when the set shows a
// single page; otherwise 0 is kept.
int64_t TFrameViewer::SingleViewerPos(TFrameSet& set)
{
    return set.Viewers.size() == 1 ? set.Viewers.front()->ReadingPos() : 0;
}

void TFrameViewer::LoadTopLevel(const std::string& URL)
{
    if (topLevelDepth_ > 0)
        return;
    TTopLevelScope scope(*this, true);
    std::string Name, Dest;
    SplitAtHash(URL, Name, Dest);

    // Viewers of the document being left no longer count. The scope holds LoadBusy on, so the
    // state does not drop to idle here.
    BusyViewers.clear();
    if (OnSoundRequest)
        OnSoundRequest(this, "", 0, true);

    // Another document gets a new set, so that the old one can live on in the history; the same
    // document is loaded again into the set on show.
    if (!plat::SameText(Name, CurFrameSet_->CurrentFile)) {
        TFrameSet* OldSet = CurFrameSet_;
        plat::TWinControl::THold holdOld(*OldSet);
        auto* NewSet = new TFrameSet(this);
        NewSet->SetAlign(plat::alClient);
        NewSet->SetParent(this);
        // The new set loads behind the old one, which stays visible until BringToFront.
        NewSet->SendToBack();
        NewSet->Show();
        // The switch comes before the load because calls made during it, such as FocusedViewer or
        // GetEffectiveBase, go through CurFrameSet_.
        CurFrameSet_ = NewSet;
        try {
            NewSet->LoadDocument(Name, Dest);
        } catch (...) {
            // The old document stays on show as it was.
            CurFrameSet_ = OldSet;
            NewSet->Hide();
            NewSet->SetParent(nullptr);
            NewSet->Release();
            // The history is not touched on this path: the push comes only after a load that
            // succeeded.
            throw;
        }
        const int64_t Pos = SingleViewerPos(*OldSet);
        OldSet->UnloadContent();
        if (Visible()) {
            SetRedraw(false);
            NewSet->BringToFront();
            SetRedraw(true);
            Repaint();
            NewSet->Repaint();
        } else {
            NewSet->BringToFront();
        }
        // The old set loses its parent but not its life: the push either ties it to the entry
        // being left or frees it.
        OldSet->SetParent(nullptr);
        PushHistoryNewSet(OldSet, Pos);
    } else {
        TFrameSet& set = *CurFrameSet_;
        plat::TWinControl::THold hold(set);
        // The position is read before the load, because ClearFrames empties Viewers and
        // SingleViewerPos would then give 0.
        const int64_t Pos = SingleViewerPos(set);
        SetRedraw(false);
        try {
            set.LoadDocument(Name, Dest);
        } catch (...) {
            SetRedraw(true);
            throw;
        }
        SetRedraw(true);
        PushHistorySameSet(Pos);
    }
    RememberVisit(Name + Dest);
    MarkVisitedLinks();
}

void TFrameViewer::RememberVisit(const std::string& URL)
{
    if (VisitedMaxCount > 0)
        PutFirstVisited(Visited, URL, VisitedMaxCount);
}

void TFrameViewer::ReloadAll()
{
    if (topLevelDepth_ > 0)
        return;
    TTopLevelScope scope(*this, true);
    BusyViewers.clear();
    TFrameSet& set = *CurFrameSet_;
    plat::TWinControl::THold hold(set);
    set.UnloadContent();
    set.ReloadContent(-1);
    MarkVisitedLinks();
}

// Called with CurFrameSet_ already the new set. Every way through must either put OldSet in an
// entry or offer it to FreeSetIfUnreferenced, or it would linger without a parent.
void TFrameViewer::PushHistoryNewSet(TFrameSet* OldSet, int64_t Pos)
{
    if (historyMaxCount_ <= 0 || CurFrameSet_->CurrentFile.empty()) {
        FreeSetIfUnreferenced(OldSet);
        return;
    }
    if (History_.Count() > 0) {
        DescribeEntry(historyPos_, OldSet->CurrentFile, OldSet, OldSet->Title, Pos);
        OldSet->DropForwardFrameHistory();
    } else {
        // With no entries, as on the first load or after EraseHistory, the document being left is
        // not recorded.
        FreeSetIfUnreferenced(OldSet);
    }
    PushHistory();
}

void TFrameViewer::PushHistorySameSet(int64_t Pos)
{
    if (historyMaxCount_ <= 0 || CurFrameSet_->CurrentFile.empty())
        return;
    if (History_.Count() > 0)
        DescribeEntry(historyPos_, CurFrameSet_->CurrentFile, CurFrameSet_, CurFrameSet_->Title, Pos);
    PushHistory();
}

// The set stays the same and only its page changed, so the caller hands over what the page left
// behind was. CurrentFile and Title must already describe the new page, since PushHistory copies
// them.
void TFrameViewer::PushHistoryFromFrame(const std::string& OldName, const std::string& OldTitle, int64_t OldPos)
{
    if (historyMaxCount_ <= 0 || OldName.empty())
        return;
    if (History_.Count() > 0)
        DescribeEntry(historyPos_, OldName, CurFrameSet_, OldTitle, OldPos);
    PushHistory();
}

void TFrameViewer::DescribeEntry(int index, const std::string& name, TFrameSet* set, const std::string& title,
                                 int64_t pos)
{
    // The former set is noted before the entry is overwritten and freed only after, because
    // FreeSetIfUnreferenced searches the entries and would still find it.
    TFrameSet* before = static_cast<TFrameSet*>(History_.Objects(index));
    History_.PutString(index, name);
    History_.PutObject(index, set);
    TitleHistory_.PutString(index, title);
    PosHistory[static_cast<size_t>(index)] = pos;
    if (before != set)
        FreeSetIfUnreferenced(before);
}

// Index 0 is the newest entry. With five entries and historyPos_ 2, entries 0 and 1 go, the one
// being left moves to 0, and the insert pushes it to 1: four entries, with historyPos_ 0 on the
// new one.
void TFrameViewer::PushHistory()
{
    // The entries newer than the one being left go.
    while (historyPos_ > 0) {
        DeleteHistoryEntry(0);
        --historyPos_;
    }
    History_.InsertObject(0, CurFrameSet_->CurrentFile, CurFrameSet_);
    TitleHistory_.Insert(0, CurFrameSet_->Title);
    // The 0 only holds the place; the real position is written when the entry is left. The three
    // lists share their indexes and must grow and shrink together.
    PosHistory.insert(PosHistory.begin(), 0);
    // One entry was added, so a list that kept the limit is over it by one at most, and the oldest
    // stands at index historyMaxCount_.
    if (History_.Count() > historyMaxCount_)
        DeleteHistoryEntry(historyMaxCount_);
    if (OnHistoryChange)
        OnHistoryChange(this);
}

// Leaves historyPos_ alone; a caller that deletes a newer entry must lower it, as PushHistory
// does.
void TFrameViewer::DeleteHistoryEntry(int index)
{
    auto* set = static_cast<TFrameSet*>(History_.Objects(index));
    History_.Delete(index);
    TitleHistory_.Delete(index);
    PosHistory.erase(PosHistory.begin() + index);
    FreeSetIfUnreferenced(set);
}

void TFrameViewer::FreeSetIfUnreferenced(TFrameSet* Set)
{
    if (!Set || Set == CurFrameSet_)
        return;
    // Several entries can share one set, after loads in place for instance, so it goes only with
    // the last of them.
    for (int i = 0; i < History_.Count(); ++i)
        if (History_.Objects(i) == Set)
            return;
    // A set may still be in use by the work that let it go (its own refresh, a request that pumps): it goes
    // from the message loop.
    Set->Hide();
    Set->SetParent(nullptr);
    Set->Release();
}

void TFrameViewer::SetHistoryPos(int Index)
{
    // StepBack and StepForward pass historyPos_ + 1 or - 1 unchecked and rely on this range test
    // at both ends of the history.
    if (Index == historyPos_ || Index < 0 || Index >= History_.Count() || IsBusy() || topLevelDepth_ > 0)
        return;
    TTopLevelScope scope(*this, false);

    // What the entry being left needs on return is saved first, while its viewers still hold their
    // content.
    if (!CurFrameSet_->CurrentFile.empty()) {
        TitleHistory_.PutString(historyPos_, CurFrameSet_->Title);
        PosHistory[static_cast<size_t>(historyPos_)] =
            CurFrameSet_->Viewers.empty() ? 0 : CurFrameSet_->Viewers.front()->ReadingPos();
    }
    const int64_t entryPos = PosHistory[static_cast<size_t>(Index)];
    auto* NewSet = static_cast<TFrameSet*>(History_.Objects(Index));
    if (NewSet != CurFrameSet_) {
        TFrameSet* OldSet = CurFrameSet_;
        plat::TWinControl::THold holdOld(*OldSet);
        plat::TWinControl::THold holdNew(*NewSet);
        CurFrameSet_ = NewSet;
        // Zeroed sizes make ResizeFrames take the client size as new and lay the frames out again,
        // even if it equals the size from when the set was last on show.
        NewSet->LastWidth = NewSet->LastHeight = 0;
        NewSet->Hide();
        NewSet->SetParent(this);
        NewSet->ResizeFrames();
        // A position is passed only to a set with a single viewer; for several it could not say
        // whose it is, so -1 goes instead, as in ReloadAll.
        NewSet->ReloadContent(NewSet->Viewers.size() == 1 ? entryPos : -1);
        SetRedraw(false);
        NewSet->Show();
        NewSet->BringToFront();
        SetRedraw(true);
        NewSet->Repaint();
        OldSet->UnloadContent();
        OldSet->SetParent(nullptr);
    } else if (!NewSet->Viewers.empty()) {
        // An entry made by a load in place names a document other than the one on show: that one comes back.
        TPageViewer* viewer = NewSet->Viewers.front();
        auto* frame = static_cast<TFramePageViewer*>(viewer)->FrameOwner;
        const std::string& entryName = History_[Index];
        // When the page on show already is the entry's document, only the reading position moves
        // and nothing is loaded.
        if (NewSet->Viewers.size() == 1 && frame && !plat::SameText(frame->Source, entryName)) {
            frame->Source = entryName;
            frame->ReloadContent(entryPos);
            NewSet->CurrentFile = entryName;
            NewSet->Title = TitleHistory_[Index];
        } else {
            viewer->SetReadingPos(entryPos);
        }
    }
    historyPos_ = Index;
    if (OnHistoryChange)
        OnHistoryChange(this);
    MarkVisitedLinks();
}

void TFrameViewer::EraseHistory()
{
    if (topLevelDepth_ > 0) {
        erasePending_ = true;
        return;
    }
    bool changed = History_.Count() > 0;
    while (History_.Count() > 0) {
        auto* set = static_cast<TFrameSet*>(History_.Objects(History_.Count() - 1));
        // The entry goes before its set is offered for freeing, or the search would find it. The
        // set on show survives, as FreeSetIfUnreferenced refuses CurFrameSet_.
        History_.Delete(History_.Count() - 1);
        FreeSetIfUnreferenced(set);
    }
    // The loop walks a copy, so it holds even if deleting a nested set changes Frames.
    for (TViewFrame* frame : std::vector<TViewFrame*>(CurFrameSet_->Frames)) {
        changed = changed || frame->FrameHistory.Count() > 0;
        // Nested sets that only the erased entries held go with them.
        std::vector<TSubFrameSet*> orphans;
        // Each set is collected once, because several entries may hold the same one and it must
        // not be deleted twice. The nested set on show is left out.
        for (int i = 0; i < frame->FrameHistory.Count(); ++i)
            if (auto* set = static_cast<TSubFrameSet*>(frame->FrameHistory.Objects(i));
                set && set != frame->NestedSet && std::find(orphans.begin(), orphans.end(), set) == orphans.end())
                orphans.push_back(set);
        frame->FrameHistory.Clear();
        frame->FramePositions.clear();
        frame->FrameHistoryIndex = 0;
        for (TSubFrameSet* set : orphans)
            delete set;
    }
    TitleHistory_.Clear();
    PosHistory.clear();
    historyPos_ = 0;
    if (changed && OnHistoryChange)
        OnHistoryChange(this);
}

void TFrameViewer::SetServerRoot(const std::string& value)
{
    serverRoot_ = plat::Trim(value);
    if (!serverRoot_.empty() && serverRoot_.back() == '\\')
        serverRoot_.pop_back();
}

std::string TFrameViewer::FallbackFileName(const std::string& name) const
{
    // Without request events any name is taken, relative ones against the current folder. With
    // them, only names below the folder that was current at construction are; the others give an
    // empty string, which LoadDocument turns into an exception.
    if (!HasRequestEvents())
        return plat::ExpandFileName(name);
    if (!StaysInsideFolder(name))
        return {};
    return plat::ExpandFileName(plat::IncludeTrailingBackslash(startFolder_) + name);
}

std::string TFrameViewer::GetEffectiveBase()
{
    TPageViewer* viewer = FocusedViewer();
    if (!viewer)
        return {};
    // The page's own base wins over that of the set its frame belongs to.
    if (!viewer->BasePath.empty())
        return viewer->BasePath;
    auto* frame = static_cast<TFramePageViewer*>(viewer)->FrameOwner;
    return frame && frame->ParentSet ? frame->ParentSet->Base : std::string();
}

std::string TFrameViewer::ResolveURL(const std::string& URL)
{
    const bool requestMode = HasRequestEvents();
    std::string S = TrimBlanks(URL);
    // File mode makes absolute paths of this system's own from the frames' sources; they are final as they stand.
    if (S.starts_with('/'))
        return requestMode ? std::string() : S;
    S = UrlToServerPath(S, serverRoot_);
    // A drive or share path is complete: file mode returns it without a base, request mode answers
    // with an empty string.
    if ((S.size() >= 2 && S[1] == ':') || S.starts_with("\\\\"))
        return requestMode ? std::string() : S;
    const std::string B = GetEffectiveBase();
    if (plat::SameText(B, "DosPath")) {
        // Taken as it stands.
    } else if (!B.empty()) {
        S = UrlToLocalPath(B) + S;
    } else if (TPageViewer* viewer = FocusedViewer()) {
        // With no base, the name is read against the focused page, and with no such page against
        // the folder of the top-level document.
        S = viewer->LinkToFileName(S);
    } else {
        S = plat::ExtractFilePath(CurFrameSet_->CurrentFile) + S;
    }
    // In request mode the joined name is checked again, so a base with a drive or a ".." segment
    // also ends in an empty string.
    return requestMode ? FallbackFileName(S) : S;
}

void TFrameViewer::ViewerStreamRequest(plat::TComponent* Sender, const std::string& SRC, plat::TMemoryStream*& Stream)
{
    auto* viewer = dynamic_cast<TFramePageViewer*>(Sender);
    // The set that owns the asking frame is used, which need not be the one on show.
    TFrameSet* set = viewer && viewer->FrameOwner ? viewer->FrameOwner->MasterSet : CurFrameSet_;
    RequestResult R;
    R.NewName = SRC;
    if (!set->RequestDocument(SRC, R))
        return;
    if (!StyleStream)
        StyleStream = std::make_unique<plat::TMemoryStream>();
    // One stream serves all viewers and stays owned here, so what a caller got is overwritten by
    // the next request. When nothing is delivered, Stream is left as it came.
    StyleStream->Clear();
    switch (R.Kind) {
    case 0:
        StyleStream->LoadFromFile(R.NewName);
        break;
    case 1:
        StyleStream->Write(R.Buffer, R.BuffSize);
        break;
    case 2: {
        const std::string text = R.Strings->Text();
        StyleStream->Write(text.data(), static_cast<int64_t>(text.size()));
        break;
    }
    default:
        StyleStream->CopyFrom(*R.Stream, 0);
        break;
    }
    // Filling the stream leaves its position at the end; the reader has to start at the beginning.
    StyleStream->SetPosition(0);
    Stream = StyleStream.get();
}

void TFrameViewer::Repaint()
{
    if (CurFrameSet_)
        CurFrameSet_->Repaint();
}

int TFrameViewer::ViewerTotal()
{
    return static_cast<int>(CurFrameSet_->Viewers.size());
}

TPageViewer* TFrameViewer::ViewerByIndex(int Index)
{
    // An index out of range throws std::out_of_range, a negative one too, since the cast makes it
    // huge.
    return CurFrameSet_->Viewers.at(static_cast<size_t>(Index));
}

TPageViewer* TFrameViewer::FocusedViewer()
{
    return CurFrameSet_ ? CurFrameSet_->FindFocusedViewer() : nullptr;
}

plat::TStringList& TFrameViewer::GetViewerEdgeList()
{
    // The list is a member filled anew on each call, so a returned reference shows the latest
    // result only.
    EdgeList.Clear();
    TFrameSet& set = *CurFrameSet_;
    const int width = set.ClientWidth(), height = set.ClientHeight();
    for (TPageViewer* viewer : set.Viewers) {
        // Empty viewers are skipped, so an index here need not match ViewerByIndex; the viewer
        // stored with each line tells whose it is.
        if (viewer->DocumentText.empty())
            continue;
        auto* frame = static_cast<TFramePageViewer*>(viewer)->FrameOwner;
        // The frame's corner in the set's coordinates, through the nested sets between them.
        int left = 0, top = 0;
        for (plat::TWinControl* c = frame; c && c != &set; c = c->Parent()) {
            left += c->Left();
            top += c->Top();
        }
        std::string edges;
        if (std::abs(left) <= 2)
            edges += 'l';
        if (std::abs(top) <= 2)
            edges += 't';
        // Two pixels of slack absorb borders and rounding: in a set 800 wide, a frame at 401 with
        // width 398 ends at 799 and counts as touching the right edge.
        if (std::abs(left + frame->Width() - width) <= 2)
            edges += 'r';
        if (std::abs(top + frame->Height() - height) <= 2)
            edges += 'b';
        // A frame that touches no edge is still listed, with an empty string.
        EdgeList.AddObject(edges, viewer);
    }
    return EdgeList;
}

} // namespace html
