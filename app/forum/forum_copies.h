#pragma once
// Forum copies in the start folder, the names of their archives and entries, and the two number ranges the tool
// bar shows as a guide. Names are relative to the current folder, in the Windows form the file layer maps.
#include "app/forum/forum_view.h"

#include <string>
#include <string_view>

namespace app {

inline constexpr int PostsPerArchive = 10000;

// forum + "\x.zip"
std::string IndexArchiveName(std::string_view forum);
// The archive of post n (n >= 1): forum + "\x" + n div 10000 + "xxxx.zip".
std::string PostArchiveName(std::string_view forum, int post);
// Post archive number k: forum + "\x" + k + "xxxx.zip".
std::string PostArchiveNameOfGroup(std::string_view forum, int group);
// n + ".htm"
std::string PostEntryName(int post);
// "seite" + n + ".dat"
std::string ArchivePageEntryName(int page);

// Fills the forum list with the names in the current folder that begin with "forum" and chooses the first.
void FillForumList(TForumState& state, TForumView& view);
// Sets the archive page range from the index archive of the current forum.
void ScanArchivePages(TForumState& state, TForumView& view);
// Lowest and highest post number in one post archive; both -1 when it is no archive or holds no post.
void ScanPostArchive(int& Lo, int& Hi, const std::string& ZipPath);
// Sets the post range from the lowest and the highest post archive of the current forum.
void ScanPostRange(const TForumState& state, TForumView& view);

} // namespace app
