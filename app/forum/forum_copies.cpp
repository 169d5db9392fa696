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
    // The search finds folders and plain files, without regard to case; only "forum" as written counts.
    plat::TSearchRec found;
    for (int r = plat::FindFirst("forum*", plat::faDirectory, found); r == 0; r = plat::FindNext(found))
        if (plat::Copy(found.Name, 1, 5) == ForumPrefix)
            view.AddForumItem(found.Name);
    plat::FindClose(found);
    // The first copy in the list becomes the current one.
    if (view.ForumItemCount() > 0) {
        view.SetForumItemIndex(0);
        state.CurrentForum = view.ForumItem(0);
    }
}

void ScanArchivePages(TForumState& state, TForumView& view)
{
    // 0 stands for "none found" in both bounds until a page number turns up.
    state.ArchivePageMin = 0;
    state.ArchivePageMax = 0;
    // Only entries named like an archive page count, and only with a positive number between prefix and suffix.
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
    view.SetArchivePageCaption(
        RangeCaption(plat::IntToStr(state.ArchivePageMin), plat::IntToStr(state.ArchivePageMax)));
}

void ScanPostArchive(int& Lo, int& Hi, const std::string& ZipPath)
{
    // -1 stays in both bounds when the archive holds no post.
    Lo = -1;
    Hi = -1;
    // A post's number is its entry name before the suffix; names without a positive number are passed over.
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
    // The lowest and highest archive group numbers; -1 while no archive has been found.
    int low = -1;
    int high = -1;
    // The number sits between the leading "x" and the last eight characters, which are not looked at; the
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
    plat::FindClose(found);
    // Only the lowest and the highest archive are listed, and one archive only once.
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
    // "?" marks a bound for which no archive was found.
    view.SetPostRangeCaption(RangeCaption(lowerText, upperText));
}

} // namespace app
