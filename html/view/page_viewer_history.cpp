// The viewer's navigation inside itself: links followed to named positions, other files and pictures, the
// history of documents with their reading positions and form values, the visited links, and the two callbacks
// the document gives the viewer for its forms.
#include "html/view/page_viewer.h"

#include "html/doc/font_runs.h"
#include "html/doc/id_names.h"
#include "html/doc/section_list.h"
#include "html/forms/form_control.h"
#include "html/support/text_routines.h"
#include "html/support/visited_list.h"
#include "html/view/paint_panel.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"

#include <string_view>
#include <unordered_set>

namespace html {

namespace {

// A destination after "#" keeps at most this many characters, the "#" included.
constexpr size_t DestinationMax = 255;

bool IsOneOf(std::string_view ext, std::initializer_list<std::string_view> list)
{
    for (std::string_view e : list)
        if (ext == e)
            return true;
    return false;
}

} // namespace

bool TPageViewer::AskHotSpotClick()
{
    bool handled = false;
    if (OnHotSpotClick)
        OnHotSpotClick(this, HoverURL, handled);
    return handled;
}

void TPageViewer::FollowHotSpot()
{
    if (AskHotSpotClick())
        return;
    const int64_t p = ReadingPos();
    std::string url = HoverURL;

    // A named position of the document on show.
    if (!url.empty() && url[0] == '#') {
        if (JumpToAnchor(url)) {
            PushHistory(ShownFile, TitleText, p, nullptr, DocKind);
            RecordVisit(ShownFile + url);
        }
        return;
    }

    std::string destination;
    if (const size_t hash = url.find('#'); hash != std::string::npos) {
        destination = url.substr(hash, DestinationMax);
        url.erase(hash);
    }
    url = LinkToFileName(url);
    // ".HTMLX" and the like count as ".HTML".
    const std::string ext = plat::UpperCase(plat::ExtractFileExt(url)).substr(0, 5);

    if (IsOneOf(ext, {".HTM", ".HTML"})) {
        if (url != ShownFile) {
            LoadHtmlFile(url + destination);
            RecordVisit(url + destination);
        } else if (JumpToAnchor(destination)) {
            PushHistory(ShownFile, TitleText, p, nullptr, 0);
            RecordVisit(url + destination);
        }
    } else if (IsOneOf(ext, {".BMP", ".GIF", ".JPG", ".JPEG", ".PNG"})) {
        LoadPictureFile(url);
    }
}

std::string TPageViewer::LinkToFileName(const std::string& url)
{
    // Links to other schemes stay as written; a scheme needs at least one character before it.
    const size_t scheme = url.find("://");
    if (scheme != std::string::npos && scheme > 0 && plat::LowerCase(url).find("file://") == std::string::npos)
        return url;

    std::string name = UrlToServerPath(TrimBlanks(url), ServerRoot);
    // A rooted name stays as it is: the file layer counts it as missing, it never reaches the disk's root.
    if (!name.empty() && name[0] == '\\')
        return plat::ExpandFileName(name);
    const bool drive = plat::Pos(":", name) == 2;
    if (!drive && name.rfind("\\\\", 0) != 0 && !plat::SameText(BasePath, "DosPath")) {
        const std::string folder = BasePath.empty() ? plat::ExtractFilePath(ShownFile) : UrlToLocalPath(BasePath);
        return plat::ExpandFileName(folder + name);
    }
    return name;
}

bool TPageViewer::JumpToAnchor(const std::string& name)
{
    if (name.empty())
        return false;
    const std::string bare = name[0] == '#' ? name.substr(1) : name;
    if (!sectionList_->IDNameList)
        return false;
    const int i = sectionList_->IDNameList->IndexOf(plat::UpperCase(bare));
    if (i < 0)
        return false;
    if (TIDObject* object = sectionList_->IDNameList->Objects(i))
        MoveTopTo(object->PositionY());
    SetHorzPos(0);
    RecordVisit(ShownFile + "#" + bare);
    return true;
}

void TPageViewer::PushHistory(const std::string& oldName, const std::string& oldTitle, int64_t oldPos,
                              std::unique_ptr<TFormData> formData, uint8_t oldKind)
{
    const bool same = oldName == ShownFile;
    if (historyMaxCount_ < 1 || ShownFile.empty() || (same && DocKind == oldKind && ReadingPos() == oldPos))
        return;

    // The entry of the document just left learns where it was left; newer entries than it go.
    if (history_.Count() > 0 && !oldName.empty()) {
        history_.PutString(HistoryIndex, oldName);
        titleHistory_.PutString(HistoryIndex, oldTitle);
        PositionObj& left = *positionHistory_[HistoryIndex];
        left.TopPos = oldPos;
        left.DocKind = oldKind;
        if (!same)
            left.SavedFormData = std::move(formData);
        for (int i = HistoryIndex - 1; i >= 0; --i) {
            history_.Delete(i);
            titleHistory_.Delete(i);
            positionHistory_.Delete(i);
        }
    }

    HistoryIndex = 0;
    history_.Insert(0, ShownFile);
    titleHistory_.Insert(0, TitleText);
    auto entry = std::make_unique<PositionObj>();
    entry->TopPos = ReadingPos();
    entry->DocKind = DocKind;
    positionHistory_.Insert(0, std::move(entry));

    if (history_.Count() > historyMaxCount_) {
        history_.Delete(historyMaxCount_);
        titleHistory_.Delete(historyMaxCount_);
        positionHistory_.Delete(historyMaxCount_);
    }
    if (OnHistoryChange)
        OnHistoryChange(this);
}

void TPageViewer::EmptyHistory()
{
    const bool had = history_.Count() > 0;
    history_.Clear();
    titleHistory_.Clear();
    positionHistory_.FreeItems();
    HistoryIndex = 0;
    if (had && OnHistoryChange)
        OnHistoryChange(this);
}

void TPageViewer::SetHistoryMaxCount(int value)
{
    if (value < 0 || value == historyMaxCount_)
        return;
    if (value < historyMaxCount_)
        EmptyHistory();
    historyMaxCount_ = value;
}

std::string TPageViewer::FullLinkURL(const std::string& link)
{
    return !link.empty() && link[0] == '#' ? ShownFile + link : LinkToFileName(link);
}

void TPageViewer::RecordVisit(const std::string& url)
{
    if (FrameOwner || VisitedMaxCount == 0)
        return;
    // Links already visited are marked already.
    if (PutFirstVisited(visited_, url, VisitedMaxCount) >= 0)
        return;
    if (const std::vector<TFontObj*>* links = DocumentLinks())
        for (TFontObj* run : *links)
            if (!run->UrlTarget.Url.empty() && plat::SameText(FullLinkURL(run->UrlTarget.Url), url))
                run->MarkVisited(true);
}

void TPageViewer::FlagVisitedLinks()
{
    const std::vector<TFontObj*>* links = DocumentLinks();
    if (VisitedMaxCount == 0 || !links || visited_.Count() == 0)
        return;
    // Each run's URL is worked out once and looked up among the visited ones, compared without case.
    const std::unordered_set<std::string> visited = LowerCaseVisited(visited_);
    for (TFontObj* run : *links)
        if (visited.count(plat::LowerCase(FullLinkURL(run->UrlTarget.Url))))
            run->MarkVisited(true);
}

void TPageViewer::SetVisitedMaxCount(int value)
{
    value = std::max(0, value);
    if (value == VisitedMaxCount)
        return;
    VisitedMaxCount = value;
    if (value == 0) {
        visited_.Clear();
        if (const std::vector<TFontObj*>* links = DocumentLinks())
            for (TFontObj* run : *links)
                run->MarkVisited(false);
        Invalidate();
        paintPanel_->Invalidate();
        return;
    }
    KeepNewestVisited(visited_, value);
}

void TPageViewer::QueueFormSubmit(TSender, const std::string& Action, const std::string& Target,
                                  const std::string& EncType, const std::string& Method, plat::TStringList* Results)
{
    if (!onFormSubmit_)
        return;
    // The document frees its list when this returns: the viewer keeps a copy of its own.
    auto pending = std::make_unique<TPendingSubmit>();
    pending->Action = Action;
    pending->Target = Target;
    pending->EncType = EncType;
    pending->Method = Method;
    if (Results)
        pending->Results.Assign(*Results);
    pendingSubmit_ = std::move(pending);
    ++submitsPosted_;
    PostMessage(FormSubmitMessage);
}

void TPageViewer::DeliverFormSubmit()
{
    if (submitsPosted_ > 0)
        --submitsPosted_;
    // The submission is held here while the host handles it, so that a submission the handler makes replaces
    // it without freeing what the handler reads. Messages still on their way deliver it again.
    struct TKeep
    {
        TPageViewer& v;
        std::unique_ptr<TPendingSubmit> current;
        ~TKeep()
        {
            if (v.submitsPosted_ > 0 && !v.pendingSubmit_)
                v.pendingSubmit_ = std::move(current);
        }
    } keep{*this, std::move(pendingSubmit_)};
    if (keep.current && onFormSubmit_)
        onFormSubmit_(Sender(), keep.current->Action, keep.current->Target, keep.current->EncType, keep.current->Method,
                      &keep.current->Results);
}

void TPageViewer::ScrollControlIntoView(void* obj)
{
    // Only the document's own form controls are known here.
    const std::vector<TFormControlObj*>* controls = FormControls();
    if (!controls)
        return;
    TFormControlObj* control = nullptr;
    for (TFormControlObj* c : *controls)
        if (c == obj)
            control = c;
    if (!control)
        return;
    const int32_t y = control->PositionY();
    const int32_t top = VertPos();
    if (y < top || y > top + ClientHeight() - 20) {
        SetVertPos(y - ClientHeight() / 2);
        Invalidate();
    }
}

const std::vector<TFormControlObj*>* TPageViewer::FormControls() const
{
    return sectionList_->FormControlList.get();
}

const std::vector<TFontObj*>* TPageViewer::DocumentLinks() const
{
    return sectionList_->LinkFontList.get();
}

std::unique_ptr<TFormData> TPageViewer::SaveFormState()
{
    return sectionList_->SaveFormData();
}

void TPageViewer::RestoreFormState(const TFormData* data)
{
    if (data)
        sectionList_->RestoreFormData(*data);
}

} // namespace html
