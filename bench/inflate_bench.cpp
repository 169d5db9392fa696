// Our inflate against zlib's on the same data in the same run: the 10,000 deflated posts of one forum copy
// archive (each entry its own stream, as page requests inflate them) and one 20 MB stream of mixed text.
// "ratio" is our time over zlib's (below 1 means faster); where libdeflate is at hand, "ratio_libdeflate" is our
// time over its time, the figure to close in on.
#include "bench_support.h"
#include "tests/zip/deflate_samples.h"
#include "zip/component/memory_inflate.h"

#include <benchmark/benchmark.h>
#include <zlib.h>
#ifdef ZEL_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Stream
{
    // Points into the owning DataSet's bytes, which must stay alive and unchanged while the view
    // is used.
    std::string_view deflated;
    // Length after inflating; it sets the output room for zlib and libdeflate.
    size_t size;
};

// A copy's streams would still point into the original's bytes, so the sets are kept as statics
// and passed by reference.
struct DataSet
{
    std::string bytes; // holds the streams
    std::vector<Stream> streams;
    size_t total = 0;
};

// Reads n bytes, at most 4, as a little-endian number by starting from the highest: 50 4B 03 04
// gives 0x04034B50. The caller must make sure that at + n stays within the string.
uint32_t Le(const std::string& s, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

// The deflated entries of the post archive of posts 10000 to 19999, found by walking its local headers.
const DataSet& ForumPosts()
{
    static const DataSet set = [] {
        DataSet d;
        const auto dir = bench_support::ForumCopy(19999);
        // The empty set makes Compare report an error instead of timing nothing.
        if (dir.empty())
            return d;
        std::ifstream f(dir / "forumA" / "x1xxxx.zip", std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        d.bytes = ss.str();
        size_t at = 0;
        // A local header has 30 fixed bytes. The walk ends at the first other signature, normally
        // the central directory's, or when too little is left for a header.
        while (at + 30 <= d.bytes.size() && Le(d.bytes, at, 4) == 0x04034B50) {
            const uint32_t method = Le(d.bytes, at + 8, 2), csize = Le(d.bytes, at + 18, 4),
                           usize = Le(d.bytes, at + 22, 4);
            // The name and the extra field lie between header and data, and their lengths vary: a
            // 10-byte name without extra field puts the data at at + 40.
            const size_t data = at + 30 + Le(d.bytes, at + 26, 2) + Le(d.bytes, at + 28, 2);
            if (data + csize > d.bytes.size())
                break;
            // Method 8 is deflate. Entries stored in another way are left out of the set but still
            // stepped over below.
            if (method == 8) {
                d.streams.push_back({std::string_view(d.bytes).substr(data, csize), usize});
                d.total += usize;
            }
            at = data + csize;
        }
        return d;
    }();
    return set;
}

// 20 MB of text in several kinds: HTML-like pages, prose with numbers, a log with long repeats, CSV.
const DataSet& MixedText()
{
    static const DataSet set = [] {
        static const char* words[] = {"Beitrag",
                                      "forum",
                                      "der",
                                      "die",
                                      "und",
                                      "Antwort",
                                      "Zitat",
                                      "Thema",
                                      "Mitglied",
                                      "heute",
                                      "gestern",
                                      "Uhr",
                                      "schrieb",
                                      "Seite",
                                      "mehr",
                                      "nicht",
                                      "<td class=\"row1\">",
                                      "</td>",
                                      "<br />",
                                      "<a href=\"x0",
                                      ".htm\">",
                                      "</a>"};
        std::string text;
        // The last block may run a little past 20 MB before the cut, so the extra megabyte avoids
        // a late reallocation.
        text.reserve(21 << 20);
        uint32_t x = 2004;
        // A fixed start value makes the choices repeatable. The comma expression returns the
        // shifted value, because the lowest bits of such a generator repeat after very few steps.
        auto next = [&x] { return x = x * 1103515245u + 12345u, x >> 8; };
        while (text.size() < (20u << 20)) {
            switch (next() % 4) {
            case 0:
                for (int i = 0; i < 400; ++i)
                    text += std::string(words[next() % 22]) + (next() % 7 ? " " : "\r\n");
                break;
            case 1:
                // The limit of 16 picks plain words only; the markup pieces come after them in the
                // table.
                for (int i = 0; i < 200; ++i)
                    text += std::to_string(next() % 100000) + ";" + words[next() % 16] + ";" +
                            std::to_string(next() % 1000) + "\n";
                break;
            case 2:
                // Adding 10 keeps the minutes at two digits, from 10 to 59.
                for (int i = 0; i < 100; ++i)
                    text += "2004-04-24 12:" + std::to_string(10 + next() % 50) + " INFO request served in " +
                            std::to_string(next() % 500) + " ms\n";
                break;
            default:
                // Random letters offer few useful repeats, so this kind mostly exercises literal
                // codes rather than copies.
                for (int i = 0; i < 300; ++i)
                    text += static_cast<char>('a' + next() % 26);
                text += '\n';
            }
        }
        text.resize(20u << 20);
        DataSet d;
        d.bytes = testing_support::RawDeflate(text);
        // The view is taken only once bytes holds its final contents.
        d.streams.push_back({d.bytes, text.size()});
        d.total = text.size();
        return d;
    }();
    return set;
}

size_t InflateOurs(const DataSet& d, zip::TMemoryInflater& inflater, std::string& out)
{
    size_t n = 0;
    for (const auto& s : d.streams) {
        // Emptied for each stream, so out.size() adds this stream's length alone. Clearing
        // normally keeps the capacity, which spares later streams the allocation.
        out.clear();
        inflater.Inflate(s.deflated, out);
        n += out.size();
    }
    return n;
}

size_t InflateZlib(const DataSet& d, z_stream& z, std::string& out)
{
    size_t n = 0;
    for (const auto& s : d.streams) {
        out.resize(s.size);
        // Readies the same z_stream for the next entry without allocating again, and sets
        // total_out back to zero, so the sum below counts each stream once.
        inflateReset(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.deflated.data()));
        z.avail_in = static_cast<uInt>(s.deflated.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // The whole input and room for the whole output are at hand, so Z_FINISH asks for the
        // stream in a single call.
        inflate(&z, Z_FINISH);
        n += z.total_out;
    }
    return n;
}

#ifdef ZEL_HAVE_LIBDEFLATE
size_t InflateLibdeflate(const DataSet& d, libdeflate_decompressor* dec, std::string& out)
{
    size_t n = 0;
    for (const auto& s : d.streams) {
        out.resize(s.size);
        size_t got = 0;
        // A stream that fails adds nothing, so the total falls short and Compare leaves libdeflate
        // out.
        if (libdeflate_deflate_decompress(dec, s.deflated.data(), s.deflated.size(), out.data(), out.size(), &got) ==
            LIBDEFLATE_SUCCESS)
            n += got;
    }
    return n;
}
#endif

void Compare(benchmark::State& state, const DataSet& d)
{
    if (d.streams.empty()) {
        state.SkipWithError("no data (tools/make_forum.py failed?)");
        return;
    }
    zip::TMemoryInflater inflater;
    z_stream z{};
    // Negative window bits mean raw deflate, without zlib's header and checksum, as ZIP entries
    // hold it; 15 allows the full 32 KB window.
    inflateInit2(&z, -15);
    std::string ours, peer;
    ours.reserve(d.total);
    // An untimed first pass checks that both sides yield the expected number of bytes; it compares
    // lengths, not contents. It also grows the peer's buffer before timing starts.
    if (InflateOurs(d, inflater, ours) != d.total || InflateZlib(d, z, peer) != d.total) {
        state.SkipWithError("an inflate failed");
        inflateEnd(&z);
        return;
    }
#ifdef ZEL_HAVE_LIBDEFLATE
    libdeflate_decompressor* dec = libdeflate_alloc_decompressor();
    std::string best;
    const bool withBest = InflateLibdeflate(d, dec, best) == d.total;
#endif
    using Clock = std::chrono::steady_clock;
    double tOurs = 0, tPeer = 0, tBest = 0;
    // The decoders take turns within each iteration, so their times come from the same stretch of
    // the run.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(InflateOurs(d, inflater, ours));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(InflateZlib(d, z, peer));
        const auto t2 = Clock::now();
        tOurs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        tPeer += std::chrono::duration<double, std::milli>(t2 - t1).count();
#ifdef ZEL_HAVE_LIBDEFLATE
        if (withBest) {
            benchmark::DoNotOptimize(InflateLibdeflate(d, dec, best));
            tBest += std::chrono::duration<double, std::milli>(Clock::now() - t2).count();
        }
#endif
    }
    inflateEnd(&z);
    const double runs = static_cast<double>(state.iterations());
    // Mean time for the whole set, not for one stream: 40 ms beside zlib's 50 gives a ratio of
    // 0.8.
    state.counters["ours_ms"] = tOurs / runs;
    state.counters["zlib_ms"] = tPeer / runs;
    state.counters["ratio"] = tPeer > 0 ? tOurs / tPeer : 0;
#ifdef ZEL_HAVE_LIBDEFLATE
    libdeflate_free_decompressor(dec);
    if (withBest) {
        state.counters["libdeflate_ms"] = tBest / runs;
        state.counters["ratio_libdeflate"] = tBest > 0 ? tOurs / tBest : 0;
    }
#endif
    // Decimal megabytes of inflated data, so the mixed text of 20 << 20 bytes shows as about
    // 20.97.
    state.counters["MB"] = static_cast<double>(d.total) / 1e6;
}

void BM_InflateVsZlibForumPosts(benchmark::State& state)
{
    // The set is built while the argument is evaluated, before the timed loop starts, so the
    // generator and the archive walk stay out of the figures.
    Compare(state, ForumPosts());
}
BENCHMARK(BM_InflateVsZlibForumPosts)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_InflateVsZlibMixedText20MB(benchmark::State& state)
{
    Compare(state, MixedText());
}
BENCHMARK(BM_InflateVsZlibMixedText20MB)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
