#pragma once
// The answer to every page request of the frame viewer: the requested name chooses an archive of the current
// forum copy and an entry in it, which is extracted into the one shared memory stream.
#include "app/forum/forum_view.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat {
class TStream;
class TMemoryStream;
} // namespace plat

namespace zip {
class TZipExtractor;
}

namespace app {

// What the page requests touch of the status bar.
class TStatusView
{
public:
    virtual ~TStatusView() = default;
    virtual void SetPanelText(int panel, const std::string& text) = 0;
};

enum class RequestKind { Index, Post };

struct TPageRequest
{
    RequestKind Kind;
    std::string Entry; // before the separator change
};

// "messages/" + rest and names that begin with a digit 1 to 9 ask for a post; everything else for the index archive.
TPageRequest ClassifyRequest(std::string_view src);
// The post number that chooses the archive: the entry name less its last four characters, 0 when no integer.
int PostNumberOf(std::string_view entry);

// The part of the main window's logic that owns the zip component and the shared stream, and answers requests.
// One extraction at a time: a request or loader that arrives while one runs (from the component's message pump)
// is refused with a beep and touches neither the stream nor the archive name.
class TPageRequests
{
public:
    TPageRequests(TForumState& state, TStatusView& status);
    ~TPageRequests();
    TPageRequests(const TPageRequests&) = delete;
    TPageRequests& operator=(const TPageRequests&) = delete;

    // The frame viewer's OnStreamRequest handler. Stream is nil after an error, otherwise the shared stream.
    void FrameViewer1StreamRequest(void* Sender, const std::string& SRC, plat::TStream*& Stream);

    // Empties (or creates) the shared stream and extracts the entry of archive into it; the count of entries
    // extracted with a correct checksum. Raises on an unreadable archive and while another extraction runs.
    int ExtractEntry(const std::string& archive, const std::string& entry);
    bool ExtractionRunning() const { return running_; }

    plat::TMemoryStream* SharedStream() const { return sharedStream_.get(); }
    zip::TZipExtractor& ZipExtractor1() { return *zipExtractor1_; }

private:
    void ResetSharedStream();

    TForumState& state_;
    TStatusView& status_;
    std::unique_ptr<zip::TZipExtractor> zipExtractor1_;
    std::unique_ptr<plat::TMemoryStream> sharedStream_;
    bool running_ = false;
};

} // namespace app
