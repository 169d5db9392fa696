// A frame: creation from the FRAME's attributes, its viewer, its first load with the error page, unloading and
// reloading for the top-level history, and its own history's first entry.
#include "html/frames/view_frame.h"

#include "html/frames/frame_page_viewer.h"
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/parser/frameset_parser.h"
#include "html/support/attributes.h"
#include "html/support/text_routines.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"
#include "platform/gui/timer.h"

#include <algorithm>

namespace html {

namespace {

// A FRAME's source in file mode as a file name: the server root first; then a relative name is read against the
// document's BASE, or lies beside the frame-set document (Path) when there is none.
std::string SourceFileName(const std::string& src, const std::string& Path, const std::string& base,
                           const std::string& serverRoot)
{
    std::string name = UrlToServerPath(src, serverRoot);
    // A drive name, or a full path of this system's own (a server root gives one), stands as it is.
    if (name.find(':') != std::string::npos || name.starts_with('/'))
        return name;
    // With Path "C:\site\" and source "a.htm" the name is C:\site\a.htm; a BASE puts its own
    // directory in place of Path. The base "DosPath" puts nothing in front, so ExpandFileName gets
    // the bare name.
    if (base.empty())
        name = Path + name;
    else if (!plat::SameText(base, "DosPath"))
        name = plat::ExtractFilePath(UrlToLocalPath(base)) + name;
    // Full, so that the later resolution of the frame's load takes it as it stands.
    return plat::ExpandFileName(name);
}

} // namespace

TViewFrame::TViewFrame(TSubFrameSet* Owner, const std::string& Path, TFrameSet* Master,
                       const TAttributeList* Attributes)
    : TFrameBase(Owner), FrameHistory()
{
    // Master and its FrameViewer must exist; Attributes may be nullptr, as for the frames
    // FinishFrameSet adds, which then have no name or source.
    ParentSet = Owner;
    MasterSet = Master;
    TFrameViewer& fv = *Master->FrameViewer;
    if (Owner)
        FrameCharSet = Owner->FrameCharSet;
    SetBevelInner(plat::bvNone);
    FrameMarginWidth = fv.MarginWidth;
    FrameMarginHeight = fv.MarginHeight;

    // Every frame of a set gets the set's bevel.
    const int border = Owner ? Owner->BorderSize : 0;
    if (border != 0) {
        SetBevelOuter(plat::bvLowered);
        SetBevelWidth(border);
    } else {
        SetBevelOuter(plat::bvNone);
    }
    SetParentColor(true);

    if (Attributes) {
        for (int i = 0; i < Attributes->Count(); ++i) {
            const TAttribute& a = *Attributes->Items(i);
            switch (a.Symbol) {
            case NameSy:
                WinName = a.TextValue;
                break;
            case SrcSy: {
                std::string name;
                // The anchor goes to Destination and Source keeps the document alone, so the tests
                // on its file name and the request do not see the anchor.
                SplitAtHash(plat::Trim(a.TextValue), name, Destination);
                // Requests take the source as written.
                if (!fv.HasRequestEvents())
                    name = SourceFileName(name, Path, fv.FrameSetHead.Base, fv.ServerRoot());
                Source = OrigSource = name;
                break;
            }
            case NoResizeSy:
                NoResize = true;
                break;
            case ScrollingSy:
                NoScroll = plat::SameText(a.TextValue, "NO");
                break;
            case MarginWidthSy:
                FrameMarginWidth = a.NumValue;
                break;
            case MarginHeightSy:
                FrameMarginHeight = a.NumValue;
                break;
            default:
                break;
            }
        }
    }

    // The last frame of a name wins; the table keeps one line per name.
    if (!WinName.empty()) {
        const std::string key = plat::UpperCase(WinName);
        int index = 0;
        if (MasterSet->FrameNames.Find(key, index))
            MasterSet->FrameNames.PutObject(index, this);
        else
            MasterSet->FrameNames.AddObject(key, this);
    }

    // These pass the mouse on the frame's own area to the parent set's lines;
    // HandMouseToFrameViewer replaces them when the frame stays empty.
    OnMouseDown = [this](plat::TComponent* s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        SplitterMouseDown(s, b, sh, x, y);
    };
    OnMouseMove = [this](plat::TComponent* s, plat::TShiftState sh, int x, int y) { SplitterMouseMove(s, sh, x, y); };
    OnMouseUp = [this](plat::TComponent* s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        SplitterMouseUp(s, b, sh, x, y);
    };
}

TViewFrame::~TViewFrame()
{
    // The timer goes first, so that no tick can reach a frame that is half taken down.
    delete RefreshTimer;
    RefreshTimer = nullptr;
    if (!WinName.empty()) {
        int index = 0;
        // A later frame of the same name may have taken over the entry, which then must stay, so
        // it is deleted only if it still points here.
        if (MasterSet->FrameNames.Find(plat::UpperCase(WinName), index) && MasterSet->FrameNames.Objects(index) == this)
            MasterSet->FrameNames.Delete(index);
    }
    FreeViewer();
    // The nested sets of the history entries and the one on show; one set may stand in several entries.
    std::vector<TSubFrameSet*> sets;
    // The static_cast below relies on FrameHistory holding only nested sets or nullptr, which is
    // what StartFrameHistory puts in.
    if (NestedSet)
        sets.push_back(NestedSet);
    for (int i = 0; i < FrameHistory.Count(); ++i)
        if (auto* set = static_cast<TSubFrameSet*>(FrameHistory.Objects(i));
            set && std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(set);
    NestedSet = nullptr;
    FrameHistory.Clear();
    for (TSubFrameSet* set : sets)
        delete set;
    std::erase(MasterSet->Frames, this);
    DestroyComponents();
}

void TViewFrame::FreeViewer()
{
    if (!Viewer)
        return;
    // Viewer is cleared and the top set's references are removed before the delete, so code run by
    // the viewer's destructor finds no pointer to it there.
    TPageViewer* viewer = std::exchange(Viewer, nullptr);
    std::erase(MasterSet->Viewers, viewer);
    if (MasterSet->ActiveViewer == viewer)
        MasterSet->ActiveViewer = nullptr;
    delete viewer;
}

void TViewFrame::FreeNestedSet()
{
    if (!NestedSet)
        return;
    // The history entries must lose the pointer too: the destructor deletes the sets it finds
    // there, and this one would be deleted twice. The names go before the delete, while the walk
    // can still reach the frames.
    TSubFrameSet* set = std::exchange(NestedSet, nullptr);
    for (int i = FrameHistory.Count() - 1; i >= 0; --i)
        if (FrameHistory.Objects(i) == set)
            FrameHistory.PutObject(i, nullptr);
    set->UnregisterFrameNames();
    delete set;
}

void TViewFrame::RebuildFrameList()
{
    MasterSet->Frames.push_back(this);
    if (NestedSet)
        NestedSet->RebuildFrameList();
}

void TViewFrame::SplitterMouseDown(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift,
                                   int X, int Y)
{
    ParentSet->SplitterMouseDown(Sender, Button, Shift, X + Left(), Y + Top());
}

void TViewFrame::SplitterMouseMove(plat::TComponent* Sender, plat::TShiftState Shift, int X, int Y)
{
    // A frame with NoResize keeps moves to itself, so no split cursor is set from here; a press
    // still goes outwards, but SplitterMouseDown starts no drag without that cursor.
    if (NoResize)
        return;
    ParentSet->SplitterMouseMove(Sender, Shift, X + Left(), Y + Top());
}

void TViewFrame::SplitterMouseUp(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                                 int Y)
{
    ParentSet->SplitterMouseUp(Sender, Button, Shift, X + Left(), Y + Top());
}

bool TViewFrame::HasFixedSize(bool& AtStart, bool& AtEnd)
{
    // One frame touches both ends of itself, so one flag answers all three. Fixed frames inside
    // its nested set are not reported outwards.
    AtStart = AtEnd = NoResize;
    return NoResize;
}

void TViewFrame::ComputeSizes(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (NestedSet)
        NestedSet->ComputeSizes(ALeft, ATop, AWidth, AHeight);
}

void TViewFrame::Repaint()
{
    if (Viewer)
        Viewer->Repaint();
    else if (NestedSet)
        NestedSet->Repaint();
    TFrameBase::Repaint();
}

void TViewFrame::WMSize()
{
    TFrameBase::WMSize();
    if (NestedSet)
        NestedSet->LayoutFrames();
}

void TViewFrame::HandMouseToFrameViewer()
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    OnMouseDown = fv.OnMouseDown;
    OnMouseMove = fv.OnMouseMove;
    OnMouseUp = fv.OnMouseUp;
}

void TViewFrame::BuildViewer()
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    // Viewer must be nullptr on entry: the new pointer is stored over it without freeing anything.
    // The viewer stays hidden until its settings and parent are in place, and joins
    // MasterSet->Viewers last.
    auto* viewer = new TFramePageViewer(this);
    Viewer = viewer;
    viewer->Hide();
    viewer->SetBounds(0, 0, ClientWidth(), ClientHeight());
    viewer->SetAlign(plat::alClient);
    if (MasterSet->BorderSize == 0)
        viewer->SetBorderStyle(pbNone);

    // Before the handlers: the change reports the viewer busy while it lasts.
    viewer->SetViewImages(fv.ViewImages);
    // The frame viewer's own handlers.
    viewer->OnProcessing = [&fv](plat::TComponent* sender, bool on) { fv.ViewerProcessing(sender, on); };
    // These handlers hold a reference to the frame viewer and pointers to the top set and this
    // frame, so all of them must outlive the viewer; FreeViewer in the destructor sees to that for
    // the frame.
    viewer->OnHotSpotClick = [&fv](plat::TComponent* sender, const std::string& src, bool& handled) {
        fv.ViewerHotSpotClick(sender, src, handled);
    };
    viewer->OnHotSpotCovered = [&fv](plat::TComponent* sender, const std::string& src) {
        fv.ViewerHotSpotCovered(sender, src);
    };
    TFrameSet* master = MasterSet;
    viewer->OnEnter = [master](plat::TComponent* sender) { master->ViewerEntered(sender); };
    if (fv.HasRequestEvents())
        viewer->OnViewerStreamRequest = [&fv](plat::TComponent* sender, const std::string& src,
                                              plat::TMemoryStream*& stream) {
            fv.ViewerStreamRequest(sender, src, stream);
        };
    viewer->OnDestroying = [&fv](TFramePageViewer* gone) { fv.ViewerDestroyed(gone); };
    viewer->OnMetaRefresh = [this](plat::TComponent* sender, int delay, const std::string& url) {
        ViewerMetaRefresh(sender, delay, url);
    };
    if (NoScroll)
        viewer->SetScrollBars(ssNone);

    // Every setting the frame viewer hands on.
    viewer->ShareImageCache(fv.ImageCache());
    viewer->SetImageCacheCount(fv.ImageCacheCount);
    viewer->NoSelect = fv.NoSelect;
    viewer->DefBackground = fv.DefBackground;
    viewer->SetColor(fv.DefBackground);
    viewer->DefFontName = fv.DefFontName;
    viewer->DefPreFontName = fv.DefPreFontName;
    viewer->DefFontSize = fv.DefFontSize;
    viewer->DefFontColor = fv.DefFontColor;
    viewer->DefHotSpotColor = fv.DefHotSpotColor;
    viewer->DefVisitedLinkColor = fv.DefVisitedLinkColor;
    viewer->DefOverLinkColor = fv.DefOverLinkColor;
    viewer->VisitedMaxCount = fv.VisitedMaxCount;
    viewer->SetHistoryMaxCount(fv.HistoryMaxCount());
    // Taken as the frame viewer stored it: a second trim would drop another trailing "\".
    viewer->ServerRoot = fv.ServerRoot();
    viewer->PrintMarginLeft = fv.PrintMarginLeft;
    viewer->PrintMarginRight = fv.PrintMarginRight;
    viewer->PrintMarginTop = fv.PrintMarginTop;
    viewer->PrintMarginBottom = fv.PrintMarginBottom;
    viewer->SetCursor(fv.Cursor());
    viewer->CharSet = FrameCharSet;
    viewer->MarginWidth = FrameMarginWidth;
    viewer->MarginHeight = FrameMarginHeight;
    // The options start from the viewer's own: the first three flags can only turn a bit on, the
    // two print flags can only turn one off. Without foShowVScroll, for example, voShowVScroll
    // keeps whatever value the viewer had.
    TViewerOptions options = viewer->ViewerOptions();
    const TFrameViewerOptions fo = fv.FrameOptions;
    if (fo & foOverLinksActive)
        options |= voOverLinksActive;
    if (fo & foNoLinkUnderline)
        options |= voNoLinkUnderline;
    if (fo & foShowVScroll)
        options |= voShowVScroll;
    if (!(fo & foPrintTableBackground))
        options &= ~static_cast<TViewerOptions>(voPrintTableBackground);
    if (!(fo & foPrintMonochromeBlack))
        options &= ~static_cast<TViewerOptions>(voPrintMonochromeBlack);
    viewer->SetViewerOptions(options);
    fv.HandEventsTo(*viewer);

    viewer->SetParent(this);
    viewer->SendToBack();
    viewer->Show();
    viewer->SetTabStop(true);
    MasterSet->Viewers.push_back(viewer);
}

void TViewFrame::LoadIntoViewer(const RequestResult& R, const std::string& name, bool jump)
{
    // Kinds 1 to 3 read from the result's buffer, strings or stream; any other kind reads the file
    // called name. The file loader gets the anchor with the name, hence the return before
    // JumpToAnchor.
    switch (R.Kind) {
    case 1:
        Viewer->LoadCharBuffer(R.Buffer, R.BuffSize);
        break;
    case 2:
        Viewer->LoadStringList(*R.Strings);
        break;
    case 3:
        Viewer->LoadSourceStream(*R.Stream);
        break;
    default:
        // A refused or missing name has nothing to read: that is a failed load, not an empty page.
        if (name.empty())
            throw EFrameLoadError("Can't load: " + Source);
        Viewer->LoadHtmlFile(jump ? name + Destination : name);
        return;
    }
    // The loaders from memory leave the destination to their caller.
    if (jump)
        Viewer->JumpToAnchor(Destination);
}

void TViewFrame::ShowErrorPage(const std::string& name)
{
    // The name is cut to 255 characters before it is escaped, so the cut cannot split an entity,
    // and markup in a name shows as text.
    const std::string page =
        "<p><img src=\"qw%&.bmp\" alt=\"Error\"> Can't load " + MarkupEscaped(plat::Copy(name, 1, 255));
    // This page is the last resort, and a throw from here would leave LoadContent and stop the
    // loading of sibling frames, so failures end here.
    try {
        Viewer->LoadCharBuffer(page.data(), static_cast<int>(page.size()));
    } catch (...) {
    }
}

void TViewFrame::ParseNestedSet(const RequestResult& R)
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    // NestedSet is stored before parsing, so that after a throw in the parser LoadContent finds
    // the half-built set and frees it with FreeNestedSet.
    NestedSet = new TSubFrameSet(this, MasterSet);
    NestedSet->Hide();
    NestedSet->SetAlign(plat::alClient);
    NestedSet->SetParent(this);
    NestedSet->SendToBack();
    NestedSet->Show();
    TSubFrameSet* set = NestedSet;
    ParseFrameSetDocument(fv, set, R,
                          [set](plat::TComponent* s, const std::string& h, const std::string& n,
                                const std::string& c) { set->FrameSetMetaHandler(s, h, n, c); });
    SetBevelOuter(plat::bvNone);
}

void TViewFrame::LoadNestedFrames()
{
    TSubFrameSet* set = NestedSet;
    for (size_t i = 0; i < set->Children.size(); ++i)
        set->Children[i]->LoadContent(nullptr);
    // The two flags are not used: the call is made for the marks it leaves in FixedLines, which
    // keep lines beside fixed frames from being dragged.
    bool atStart = false, atEnd = false;
    set->HasFixedSize(atStart, atEnd);
    if (set->RefreshDelay > 0)
        set->StartRefreshTimer();
}

void TViewFrame::LoadContent(RequestResult* Result)
{
    // Empty frames, and frames too deep below the top set, stay empty and leave the mouse to the frame viewer.
    if ((Source.empty() && !Result) || MasterSet->NestLevel >= 4) {
        HandMouseToFrameViewer();
        return;
    }
    TFrameViewer& fv = *MasterSet->FrameViewer;
    const bool fileMode = !fv.HasRequestEvents();
    const bool image = fileMode && IsImageFileName(Source);
    const bool text = fileMode && IsTextFileName(Source);

    RequestResult R;
    std::string name;
    if (image || text) {
        name = fv.ResolveURL(Source);
    } else if (Result) {
        // In name goes what will be read or shown in an error: NewName for kind 0, as a file is to
        // be read, else Source, since the content is already in memory.
        R = *Result;
        name = R.Kind == 0 ? R.NewName : Source;
    } else {
        R.NewName = Source;
        if (MasterSet->RequestDocument(Source, R)) {
            name = R.Kind == 0 ? R.NewName : Source;
        } else {
            // The request gave no document, so kind and name are set again, whatever it left in R,
            // and the frame resolves the source itself.
            R.Kind = 0;
            R.NewName = fv.ResolveURL(Source);
            name = R.NewName;
        }
    }

    // NestLevel counts loads in progress, one within another. A frame that starts at 3 raises it
    // to 4, and the frames of its nested set then stay empty. The catch takes whatever is thrown,
    // so the decrement below is reached.
    ++MasterSet->NestLevel;
    bool failed = false;
    try {
        if (!image && !text && IsFrameSetDocument(R, &fv)) {
            ParseNestedSet(R);
            // History starts after parsing, so that the entry holds NestedSet, and before the
            // nested frames load, so that its sequence number is taken before theirs.
            StartFrameHistory(Source, 0);
            LoadNestedFrames();
        } else {
            BuildViewer();
            Viewer->SetOuterBase(MasterSet->Base);
            if (image)
                Viewer->LoadPictureFile(name);
            else if (text)
                Viewer->LoadPlainTextFile(name);
            else
                LoadIntoViewer(R, name, true);
            StartFrameHistory(Source, Viewer->ReadingPos());
        }
    } catch (...) {
        failed = true;
    }
    --MasterSet->NestLevel;

    if (failed) {
        // A throw may come before or after BuildViewer, so an existing viewer is reused for the
        // error page. The nested set goes first, as a frame shows one or the other.
        FreeNestedSet();
        if (!Viewer)
            BuildViewer();
        ShowErrorPage(name.empty() ? Source : name);
    }
}

void TViewFrame::ReloadContent(int64_t Position)
{
    if (Source.empty())
        return;
    TFrameViewer& fv = *MasterSet->FrameViewer;
    if (NestedSet) {
        // The set's own reload also arms its refresh again.
        NestedSet->ReloadContent(Position);
        bool atStart = false, atEnd = false;
        NestedSet->HasFixedSize(atStart, atEnd);
    } else if (Viewer) {
        Viewer->SetOuterBase(MasterSet->Base);
        const bool fileMode = !fv.HasRequestEvents();
        if (fileMode && IsImageFileName(Source)) {
            try {
                Viewer->LoadPictureFile(Source);
            } catch (...) {
            }
        } else if (fileMode && IsTextFileName(Source)) {
            try {
                Viewer->LoadPlainTextFile(Source);
            } catch (...) {
            }
        } else {
            try {
                RequestIntoViewer(Source);
                // A negative Position asks for the place saved by UnloadContent; 0 counts as a
                // real position.
                Viewer->SetReadingPos(Position >= 0 ? Position : SavedPosition);
                if (SavedFormData) {
                    // Moving the data out restores it once; a later reload without a new unload
                    // leaves the form as loaded.
                    const std::unique_ptr<TFormData> data = std::move(SavedFormData);
                    Viewer->Document().RestoreFormData(*data);
                }
            } catch (...) {
                ShowErrorPage(Source);
            }
        }
    }
    Unloaded = false;
}

void TViewFrame::UnloadContent()
{
    if (RefreshTimer)
        RefreshTimer->SetEnabled(false);
    if (NestedSet) {
        // The set's own unload also stops its refresh.
        NestedSet->UnloadContent();
    } else if (Viewer) {
        // Position and form data have to be taken before ClearDocument empties the viewer;
        // ReloadContent puts them back.
        SavedPosition = Viewer->ReadingPos();
        SavedFormData = Viewer->Document().SaveFormData();
        Viewer->ClearDocument();
        Viewer->OnSoundRequest = nullptr;
    }
    Unloaded = true;
}

void TViewFrame::StartFrameHistory(const std::string& Name, int64_t Position)
{
    // FrameHistory and FramePositions run in parallel, so an insertion in one needs the same in
    // the other: the entry at index i has its position at i. The new entry goes to the front, and
    // index 0 makes it the current one.
    FrameHistoryIndex = 0;
    FrameHistory.InsertObject(0, Name, NestedSet);
    auto entry = std::make_unique<frames::PositionObj>();
    entry->TopPos = Position;
    entry->SeqNo = TakeSeqNo();
    FramePositions.insert(FramePositions.begin(), std::move(entry));
    MasterSet->RebuildFrameList();
    TFrameViewer& fv = *MasterSet->FrameViewer;
    // The event comes last, when the index, both lists and the frame list agree, since a handler
    // may look at them.
    if (fv.OnHistoryChange)
        fv.OnHistoryChange(&fv);
}

} // namespace html
