#pragma once
// What the main window asks of its frame viewer. The frame viewer fetches every page it loads through the
// window's request handler, so the window sees the pages themselves only as requests.
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace app {

class TForm1;

class TViewerCommands
{
public:
    virtual ~TViewerCommands() = default;

    // A top-level load through the request event. Raises when the page can be read neither from the answer
    // nor as a disk file.
    virtual void LoadRequested(const std::string& name) = 0;
    // Empties the top-level history and every frame history.
    virtual void EraseHistory() = 0;
    // The top-level history; entry 0 is the newest.
    virtual int HistoryCount() const = 0;
    virtual int HistoryPos() const = 0;
    virtual void SetHistoryPos(int pos) = 0;
    virtual void PrintPages(int fromPage, int toPage) = 0;
    // The active page's selected text to the clipboard.
    virtual void CopySelectedText() = 0;
};

// Makes the frame viewer inside pane, its events bound to the form's handlers. Called by the form's constructor
// before its start-up work, which already loads the first page.
using TViewerFactory = std::function<std::unique_ptr<TViewerCommands>(TForm1& form, QWidget& pane)>;

} // namespace app
