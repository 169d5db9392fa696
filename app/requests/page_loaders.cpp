#include "app/requests/page_loaders.h"

#include "app/forum/forum_copies.h"
#include "app/requests/page_requests.h"
#include "app/window/viewer_commands.h"
#include "platform/core/hooks.h"
#include "platform/core/strings.h"
#include "zip/component/zip_extractor.h"

namespace app {

namespace {

constexpr const char* IndexPage = "index.htm";

} // namespace

TPageLoaders::TPageLoaders(TForumState& state, TForumView& forumView, TStatusView& status, TPageRequests& requests,
                           TViewerCommands& viewer)
    : state_(state), forumView_(forumView), status_(status), requests_(requests), viewer_(viewer)
{
}

bool TPageLoaders::Busy() const
{
    return loading_ || requests_.ExtractionRunning();
}

bool TPageLoaders::Refused() const
{
    if (!Busy())
        return false;
    plat::Beep();
    return true;
}

void TPageLoaders::Load(const std::string& name)
{
    loading_ = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    viewer_.LoadRequested(name);
}

void TPageLoaders::LoadIndexPage()
{
    if (Refused())
        return;
    // Naming the archive is outside any trap: its failure reaches the caller.
    const std::string archive = IndexArchiveName(state_.CurrentForum);
    requests_.ZipExtractor1().SetZipName(archive);
    // The index page is loaded whatever its test extraction found.
    try {
        requests_.ExtractEntry(archive, IndexPage);
    } catch (...) {
    }
    Load(IndexPage);
}

void TPageLoaders::LoadTested(const std::string& archive, const std::string& entry)
{
    try {
        // Panel 0 names the page even when it turns out to be missing.
        status_.SetPanelText(0, entry);
        if (requests_.ExtractEntry(archive, entry) <= 0)
            plat::Beep();
        else
            Load(entry);
    } catch (...) {
        plat::Beep();
    }
}

void TPageLoaders::Button9Click(const std::string& typed)
{
    if (Refused())
        return;
    // The entry is the text as typed ("007" asks for 007.htm); the number only chooses the archive.
    const std::string entry = typed + ".htm";
    const int post = plat::StrToIntDef(typed, 0);
    if (post <= 0) {
        plat::Beep();
        return;
    }
    LoadTested(PostArchiveName(state_.CurrentForum, post), entry);
}

void TPageLoaders::Button10Click(const std::string& typed)
{
    if (Refused())
        return;
    const int page = plat::StrToIntDef(typed, 0);
    if (page <= 0) {
        plat::Beep();
        return;
    }
    LoadTested(IndexArchiveName(state_.CurrentForum), ArchivePageEntryName(page));
}

bool TPageLoaders::ComboBox1Change(const std::string& forum)
{
    if (Refused())
        return false;
    state_.CurrentForum = forum;
    // The pages of the previous copy are gone from the history.
    viewer_.EraseHistory();
    LoadIndexPage();
    ScanArchivePages(state_, forumView_);
    ScanPostRange(state_, forumView_);
    return true;
}

} // namespace app
