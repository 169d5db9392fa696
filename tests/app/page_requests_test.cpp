/*
 * Tests how a page name requested by the viewer becomes bytes from a forum archive, without a
 * window. ClassifyRequest sorts a name into post or index kind, and the handler picks the archive,
 * extracts the entry into its one shared stream and hands that stream back. Three outcomes are
 * kept apart: a page, an empty page, and no stream at all. Archive names are relative to the
 * current folder, so tests that extract first enter a forum copy through InFolder.
 */
#include "app/requests/page_requests.h"

#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "support/capture.h"
#include "support/forum_fixture.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <optional>

namespace fs = std::filesystem;
using testing_support::ReadFile;

namespace {

// Keeps the last text set for each panel. A test can also preset a panel to find out whether the
// handler left it alone.
struct StatusRecorder : app::TStatusView
{
    std::map<int, std::string> panels;
    void SetPanelText(int panel, const std::string& text) override { panels[panel] = text; }
};

using testing_support::InFolder;

// The entry as Info-ZIP's unzip extracts it, the independent answer.
std::string UnzipEntry(const fs::path& archive, const std::string& entry)
{
    return testing_support::Capture("unzip -p '" + archive.string() + "' '" + entry + "'");
}

// Bundles a handler with the state and status view it refers to. Both are declared before the
// handler, so they are built first and destroyed last, and its references stay valid throughout.
struct Requests
{
    explicit Requests(const std::string& forum) { state.CurrentForum = forum; }
    // The stream's bytes, or nullopt for no stream.
    std::optional<std::string> Ask(const std::string& src)
    {
        // A marker that is neither null nor a real stream, and is never dereferenced. If the
        // handler forgot to set the parameter, the comparison with the shared stream would fail
        // instead of passing by chance.
        plat::TStream* stream = reinterpret_cast<plat::TStream*>(1);
        handler.FrameViewer1StreamRequest(nullptr, src, stream);
        if (!stream)
            return std::nullopt;
        EXPECT_EQ(stream, handler.SharedStream());
        // Copied out, because the next request reuses the same stream and would change the bytes
        // under an earlier result.
        return std::string(handler.SharedStream()->View());
    }
    app::TForumState state;
    StatusRecorder status;
    app::TPageRequests handler{state, status};
};

} // namespace

// The exact, lower-case prefix "messages/" or a first digit from 1 to 9 makes a post; anything
// else, even the empty name, belongs to the index. The prefix is cut from the entry. Kind and
// number are separate matters: 0123.htm is index kind yet yields 123, while "1" is a post but
// yields 0 for want of ".htm".
TEST(PageRequests, ClassifiesNamesByTheirFirstCharacters)
{
    struct Case
    {
        const char* src;
        app::RequestKind kind;
        const char* entry;
        int post;
    };
    using K = app::RequestKind;
    const std::vector<Case> cases = {
        {"messages/123.htm", K::Post, "123.htm", 123}, {"123.htm", K::Post, "123.htm", 123},
        {"0123.htm", K::Index, "0123.htm", 123},        {"seite7.dat", K::Index, "seite7.dat", 0},
        {"index.htm", K::Index, "index.htm", 0},        {"", K::Index, "", 0},
        {"messages/sub/5.htm", K::Post, "sub/5.htm", 0}, {"1", K::Post, "1", 0},
        {"Messages/1.htm", K::Index, "Messages/1.htm", 0}, {"messages/", K::Post, "", 0},
    };
    for (const auto& c : cases) {
        const app::TPageRequest r = app::ClassifyRequest(c.src);
        EXPECT_EQ(r.Kind, c.kind) << c.src;
        EXPECT_EQ(r.Entry, c.entry) << c.src;
        EXPECT_EQ(app::PostNumberOf(r.Entry), c.post) << c.src;
    }
}

// A post name that yields no valid number beeps and gets an empty page with no extraction. An
// index name missing from its archive gets an empty page silently. Posts are split at 10000: 9999
// comes from x0xxxx.zip and 10000 from x1xxxx.zip.
TEST(PageRequests, EveryKindOfNameIsAnsweredFromItsArchive)
{
    const fs::path start = testing_support::ForumCopy();
    ASSERT_FALSE(start.empty());
    InFolder in(start);
    struct Case
    {
        const char* src;
        const char* archive;  // "" when nothing is extracted
        const char* entry;    // as unzip names it; "" for an empty page
        const char* panel0;   // "" when panel 0 keeps its text
        int beeps;
    };
    const std::vector<Case> cases = {
        {"messages/123.htm", "forumA\\x0xxxx.zip", "123.htm", "messages/123.htm", 0},
        {"123.htm", "forumA\\x0xxxx.zip", "123.htm", "123.htm", 0},
        {"0123.htm", "forumA\\x.zip", "", "", 0}, // index kind, no such entry: an empty page
        {"seite7.dat", "forumA\\x.zip", "seite7.dat", "", 0},
        {"index.htm", "forumA\\x.zip", "index.htm", "", 0},
        {"img/top.gif", "forumA\\x.zip", "img/top.gif", "", 0},
        {"messages/sub/5.htm", "", "", "", 1},
        {"messages/0.htm", "", "", "", 1},
        {"1", "", "", "", 1},
        {"9999.htm", "forumA\\x0xxxx.zip", "9999.htm", "9999.htm", 0},
        {"messages/10000.htm", "forumA\\x1xxxx.zip", "10000.htm", "messages/10000.htm", 0},
    };
    for (const auto& c : cases) {
        plat::HookRecorder rec;
        Requests r("forumA");
        // A preset text tells "panel left alone" from "panel set to empty". Only posts that are
        // really looked up replace it, with the name as requested, prefix included.
        r.status.panels[0] = "before";
        const auto bytes = r.Ask(c.src);
        ASSERT_TRUE(bytes.has_value()) << c.src;
        EXPECT_EQ(rec.beeps, c.beeps) << c.src;
        EXPECT_EQ(r.status.panels[0], *c.panel0 ? c.panel0 : "before") << c.src;
        if (*c.archive) {
            EXPECT_EQ(r.handler.ZipExtractor1().ZipName(), c.archive) << c.src;
        }
        if (*c.entry) {
            // The program names archives with backslashes; the path given to unzip needs forward
            // slashes.
            std::string archive = c.archive;
            std::replace(archive.begin(), archive.end(), '\\', '/');
            const std::string expected = UnzipEntry(start / archive, c.entry);
            EXPECT_FALSE(expected.empty()) << c.src;
            EXPECT_EQ(*bytes, expected) << c.src;
        } else {
            EXPECT_EQ(*bytes, "") << c.src;
        }
    }
}

TEST(PageRequests, ConsecutiveRequestsReuseTheOneSharedStream)
{
    InFolder in(testing_support::ForumCopy());
    plat::HookRecorder rec;
    Requests r("forumA");
    const auto first = r.Ask("messages/5.htm");
    plat::TMemoryStream* shared = r.handler.SharedStream();
    const auto second = r.Ask("6.htm");
    ASSERT_TRUE(first && second);
    // Same address but different contents: the stream is refilled, not replaced, so a caller must
    // not keep it beyond the next request.
    EXPECT_EQ(r.handler.SharedStream(), shared);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(rec.beeps, 0);
}

// Five ways to have no usable archive: an empty folder, a file that is no zip, a truncated zip, a
// folder that does not exist and an empty forum name. Each gives one beep and no stream, unlike a
// missing entry in a good archive, which gives an empty page.
TEST(PageRequests, UnreadableArchivesBeepAndGiveNoStream)
{
    const fs::path source = testing_support::ForumCopy();
    const fs::path start = testing_support::FreshTempDir();
    fs::create_directories(start / "forumA");
    fs::create_directories(start / "forumB");
    fs::create_directories(start / "forumC");
    // Not a zip file at all, and an archive cut off in its central directory.
    testing_support::WriteFile(start / "forumB" / "x.zip", std::string(4000, 'x'));
    std::string archive = ReadFile(source / "forumA" / "x.zip");
    testing_support::WriteFile(start / "forumC" / "x.zip", archive.substr(0, archive.size() - 60));
    // An archive in the start folder itself must stay out of reach of a copy without folder.
    fs::copy_file(source / "forumA" / "x.zip", start / "x.zip");
    InFolder in(start);
    for (const char* forum : {"forumA", "forumB", "forumC", "forumZ", ""}) {
        plat::HookRecorder rec;
        Requests r(forum);
        EXPECT_FALSE(r.Ask("index.htm").has_value()) << forum;
        EXPECT_EQ(rec.beeps, 1) << forum;
    }
}

TEST(PageRequests, MissingEntryGivesAnEmptyPageWithoutBeep)
{
    InFolder in(testing_support::ForumCopy());
    plat::HookRecorder rec;
    Requests r("forumA");
    ASSERT_TRUE(r.Ask("index.htm").has_value());
    const auto missing = r.Ask("nothere.htm");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(*missing, "");
    // 25000 falls in the x2xxxx.zip range. The missing archive causes the single beep counted
    // below; the missing entry before it caused none.
    const auto missingPost = r.Ask("messages/25000.htm"); // x2xxxx.zip does not exist
    EXPECT_FALSE(missingPost.has_value());
    EXPECT_EQ(rec.beeps, 1);
}

// The shared stream and the extractor serve one request at a time. A request arriving while an
// extraction pumps messages must therefore be turned away, or it would overwrite the outer page.
TEST(PageRequests, RequestFromInsideTheMessagePumpIsRefused)
{
    const fs::path start = testing_support::ForumCopy();
    InFolder in(start);
    plat::HookRecorder rec;
    Requests r("forumA");
    int nested = 0;
    // Runs its body on the first pump only. The two entry points refuse differently: the viewer's
    // request beeps and gives no stream, while ExtractEntry throws.
    rec.onPump = [&] {
        if (nested++ > 0)
            return;
        plat::TStream* inner = nullptr;
        r.handler.FrameViewer1StreamRequest(nullptr, "messages/77.htm", inner);
        EXPECT_EQ(inner, nullptr);
        EXPECT_THROW(r.handler.ExtractEntry("forumA\\x.zip", "index.htm"), plat::Exception);
    };
    const auto outer = r.Ask("messages/123.htm");
    ASSERT_GT(nested, 0) << "the extraction never pumped messages";
    ASSERT_TRUE(outer.has_value());
    EXPECT_EQ(*outer, UnzipEntry(start / "forumA/x0xxxx.zip", "123.htm"));
    EXPECT_EQ(rec.beeps, 1); // the refused inner request only
    EXPECT_EQ(r.status.panels[0], "messages/123.htm");
    // The refused ExtractEntry named x.zip, so finding x0xxxx.zip here shows that the refusal came
    // before the extractor was changed. In the same way panel 0 still names post 123, not 77.
    EXPECT_EQ(r.handler.ZipExtractor1().ZipName(), "forumA\\x0xxxx.zip");
}
