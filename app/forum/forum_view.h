#pragma once
// What the forum scans touch of the main window: the forum list and the two range labels of the tool bar.
// The main window implements it with its widgets; tests implement it headless.
#include <string>

namespace app {

class TForumView
{
public:
    virtual ~TForumView() = default;

    // The forum list (ComboBox1) is a sorted list: an added item takes its place in the sorted order.
    virtual void AddForumItem(const std::string& name) = 0;
    virtual int ForumItemCount() const = 0;
    virtual std::string ForumItem(int index) const = 0;
    virtual void SetForumItemIndex(int index) = 0;

    // Label3: the range of archive pages; Label4: the range of posts. Both read "(..)" until the first scan.
    virtual void SetArchivePageCaption(const std::string& caption) = 0;
    virtual void SetPostRangeCaption(const std::string& caption) = 0;
};

// The application's state of the chosen forum copy, one per program run.
struct TForumState
{
    // The chosen forum folder as the file search returned it (no path, no trailing "\"); empty while none exists.
    std::string CurrentForum;
    // The current folder at start-up, recorded once by the main window.
    std::string StartDir;
    // Lowest and highest archive page numbers of the index archive; 0 when none.
    int ArchivePageMin = 0;
    int ArchivePageMax = 0;
};

} // namespace app
