#include "app/requests/page_requests.h"

#include "app/forum/forum_copies.h"
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "platform/core/strings.h"
#include "zip/component/zip_extractor.h"

#include <algorithm>

namespace app {

namespace {

constexpr std::string_view MessagesPrefix = "messages/";

class EExtractionBusy : public plat::Exception
{
public:
    EExtractionBusy() : plat::Exception("An extraction is already running") {}
};

} // namespace

TPageRequest ClassifyRequest(std::string_view src)
{
    if (src.substr(0, MessagesPrefix.size()) == MessagesPrefix)
        return {RequestKind::Post, std::string(src.substr(MessagesPrefix.size()))};
    if (!src.empty() && src[0] >= '1' && src[0] <= '9')
        return {RequestKind::Post, std::string(src)};
    return {RequestKind::Index, std::string(src)};
}

int PostNumberOf(std::string_view entry)
{
    return plat::StrToIntDef(plat::Copy(entry, 1, static_cast<int>(entry.size()) - 4), 0);
}

TPageRequests::TPageRequests(TForumState& state, TStatusView& status)
    : state_(state), status_(status), zipExtractor1_(std::make_unique<zip::TZipExtractor>())
{
}

TPageRequests::~TPageRequests() = default;

void TPageRequests::ResetSharedStream()
{
    if (!sharedStream_)
        sharedStream_ = std::make_unique<plat::TMemoryStream>();
    else
        sharedStream_->SetSize(0);
}

int TPageRequests::ExtractEntry(const std::string& archive, const std::string& entry)
{
    if (running_)
        throw EExtractionBusy();
    running_ = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    ResetSharedStream();
    zipExtractor1_->SetZipName(archive);
    return zipExtractor1_->ExtractToStream(sharedStream_.get(), entry);
}

void TPageRequests::FrameViewer1StreamRequest(void*, const std::string& SRC, plat::TStream*& Stream)
{
    // The kind and the entry name.
    TPageRequest request = ClassifyRequest(SRC);
    Stream = nullptr;
    // Every failure below ends in a beep and no stream.
    try {
        // A request from inside a running extraction's message pump changes nothing.
        if (running_)
            throw EExtractionBusy();
        // Folders in entry names are separated by "\".
        std::replace(request.Entry.begin(), request.Entry.end(), '/', '\\');
        if (request.Kind == RequestKind::Index) {
            // The count is not examined: a missing entry is an empty page.
            ExtractEntry(IndexArchiveName(state_.CurrentForum), request.Entry);
        } else {
            // The number only chooses the archive; the entry is looked up as named.
            const int post = PostNumberOf(request.Entry);
            if (post <= 0) {
                // The empty page of a post that cannot exist.
                ResetSharedStream();
                plat::Beep();
            } else {
                status_.SetPanelText(0, SRC);
                ExtractEntry(PostArchiveName(state_.CurrentForum, post), request.Entry);
            }
        }
        // The page is the shared stream, even when the extraction found nothing and left it empty.
        Stream = sharedStream_.get();
    } catch (...) {
        // The frame viewer falls back to the name as a disk file.
        Stream = nullptr;
        plat::Beep();
    }
}

} // namespace app
