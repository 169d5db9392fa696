#include "app/forum/forum_copies.h"

#include "platform/core/files.h"
#include "platform/core/strings.h"
#include "zip/procedural/zip_scan.h"

#include <algorithm>

namespace app {

namespace {

// The name parts are compared as written: "Seite5.dat" and "8.HTM" are not pages or posts.
constexpr std::string_view ForumPrefix = "forum";
constexpr std::string_view PagePrefix = "seite";
constexpr std::string_view PageSuffix = ".dat";
constexpr std::string_view PostSuffix = ".htm";

std::string RangeCaption(std::string_view low, std::string_view high)
{
    std::string caption = "(";
    caption.append(low);
    caption += " .. ";
    caption.append(high);
    caption += ")";
    return caption;
}

// Calls take(name) for every entry the listing delivers; an archive the probe refuses is not listed at all.
template <typename Take> void ForEachEntry(const std::string& zipName, Take take)
{
    if (!zip::ProbeZipFile(zipName, nullptr))
        return;
    zip::TZipScanRec rec;
    for (int r = zip::ZipScanFirst(zipName, rec); r == zip::uzrOk; r = zip::ZipScanNext(rec))
        take(std::string_view(rec.EntryName));
    zip::ZipScanClose(rec);
}

} // namespace

std::string IndexArchiveName(std::string_view forum)
{
    return std::string(forum) + "\\" + "x.zip";
}

std::string PostArchiveName(std::string_view forum, int post)
{
    return PostArchiveNameOfGroup(forum, post / PostsPerArchive);
}

std::string PostArchiveNameOfGroup(std::string_view forum, int group)
{
    return std::string(forum) + "\\" + "x" + plat::IntToStr(group) + "xxxx.zip";
}

std::string PostEntryName(int post)
{
    return plat::IntToStr(post) + std::string(PostSuffix);
}

std::string ArchivePageEntryName(int page)
{
    return std::string(PagePrefix) + plat::IntToStr(page) + std::string(PageSuffix);
}

void FillForumList(TForumState& state, TForumView& view)
{
    // 1., 2. The search finds folders and plain files, without regard to case; only "forum" as written counts.
    plat::TSearchRec found;
    for (int r = plat::FindFirst("forum*", plat::faDirectory, found); r == 0; r = plat::FindNext(found))
        if (plat::Copy(found.Name, 1, 5) == ForumPrefix)
            view.AddForumItem(found.Name);
    // 3.
    plat::FindClose(found);
    if (view.ForumItemCount() > 0) {
        view.SetForumItemIndex(0);
        state.CurrentForum = view.ForumItem(0);
    }
}

void ScanArchivePages(TForumState& state, TForumView& view)
{
    // 1.
    state.ArchivePageMin = 0;
    state.ArchivePageMax = 0;
    // 2.
    ForEachEntry(IndexArchiveName(state.CurrentForum), [&](std::string_view name) {
        if (!name.starts_with(PagePrefix) || !name.ends_with(PageSuffix))
            return;
        const int len = static_cast<int>(name.size());
        const int n = plat::StrToIntDef(plat::Copy(name, 6, len - 9), 0);
        if (n <= 0)
            return;
        if (n > state.ArchivePageMax)
            state.ArchivePageMax = n;
        if (state.ArchivePageMin == 0)
            state.ArchivePageMin = n;
        if (n < state.ArchivePageMin)
            state.ArchivePageMin = n;
    });
    // 3.
    view.SetArchivePageCaption(
        RangeCaption(plat::IntToStr(state.ArchivePageMin), plat::IntToStr(state.ArchivePageMax)));
}

void ScanPostArchive(int& Lo, int& Hi, const std::string& ZipPath)
{
    // 1.
    Lo = -1;
    Hi = -1;
    // 2. to 4.
    ForEachEntry(ZipPath, [&](std::string_view name) {
        if (!name.ends_with(PostSuffix))
            return;
        const int len = static_cast<int>(name.size());
        const int n = plat::StrToIntDef(plat::Copy(name, 1, len - 4), 0);
        if (n <= 0)
            return;
        if (n > Hi)
            Hi = n;
        if (Lo == -1)
            Lo = n;
        if (n < Lo)
            Lo = n;
    });
}

void ScanPostRange(const TForumState& state, TForumView& view)
{
    // 1.
    int low = -1;
    int high = -1;
    // 2. The number sits between the leading "x" and the last eight characters, which are not looked at; the
    // index archive "x.zip" has no number and is never counted.
    plat::TSearchRec found;
    for (int r = plat::FindFirst(state.CurrentForum + "\\" + "x*.zip", plat::faAnyFile, found); r == 0;
         r = plat::FindNext(found)) {
        const int len = static_cast<int>(found.Name.size());
        const int k = plat::StrToIntDef(plat::Copy(found.Name, 2, len - 9), -1);
        if (k < 0)
            continue;
        if (low < 0) {
            low = k;
            high = k;
        }
        low = std::min(low, k);
        high = std::max(high, k);
    }
    // 3.
    plat::FindClose(found);
    // 4., 5. Only the lowest and the highest archive are listed, and one archive only once.
    std::string lowerText = "?";
    std::string upperText = "?";
    int lowLo = -1, lowHi = -1;
    if (low >= 0) {
        ScanPostArchive(lowLo, lowHi, PostArchiveNameOfGroup(state.CurrentForum, low));
        lowerText = plat::IntToStr(lowLo);
    }
    if (high >= 0) {
        int highLo = lowLo, highHi = lowHi;
        if (high != low)
            ScanPostArchive(highLo, highHi, PostArchiveNameOfGroup(state.CurrentForum, high));
        upperText = plat::IntToStr(highHi);
    }
    // 6.
    view.SetPostRangeCaption(RangeCaption(lowerText, upperText));
}

} // namespace app
