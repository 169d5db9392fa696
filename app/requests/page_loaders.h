#pragma once
// The tool bar's loaders: the index page, a post or an archive page by number, and the index page of another
// forum copy. Each extracts its page once as a test and then has the frame viewer load it, whose request comes
// back to the page requests and extracts the entry again.
#include "app/forum/forum_view.h"

#include <string>

namespace app {

class TPageRequests;
class TStatusView;
class TViewerCommands;

class TPageLoaders
{
public:
    TPageLoaders(TForumState& state, TForumView& forumView, TStatusView& status, TPageRequests& requests,
                 TViewerCommands& viewer);

    // While an extraction or one of these loads runs (a click reaching us from the component's message pump),
    // every loader and the forum change beep and do nothing.
    bool Busy() const;

    // Errors of the load itself reach the caller.
    void LoadIndexPage();
    // The post number typed into the post field.
    void Button9Click(const std::string& typed);
    // The archive page number typed into the archive field.
    void Button10Click(const std::string& typed);
    void Button4Click() { LoadIndexPage(); }
    // forum: the text of the chosen item. False when refused while busy. An error of the index page's load
    // ends the change there, with the ranges of the previous forum still shown.
    bool ComboBox1Change(const std::string& forum);

private:
    // Beeps and answers true while busy.
    bool Refused() const;
    // The test extraction of entry from archive found it: the frame viewer loads it; otherwise a beep.
    // Any error beeps.
    void LoadTested(const std::string& archive, const std::string& entry);
    void Load(const std::string& name);

    TForumState& state_;
    TForumView& forumView_;
    TStatusView& status_;
    TPageRequests& requests_;
    TViewerCommands& viewer_;
    bool loading_ = false;
};

} // namespace app
