#pragma once
// Hands a web address to the user's default browser, through a replaceable opener.
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

namespace app {

// Opens url (windows-1252 bytes) when it is an http or https address with a host, or a mailto address; any
// other text, a relative page name among them, only beeps. Returns whether the address was handed on.
bool OpenInBrowser(const std::string& url);

using TBrowserOpener = std::function<void(const QUrl& url)>;
// Replaces the opener (by default the desktop's: no shell is involved); returns the one it replaces.
TBrowserOpener InstallBrowserOpener(TBrowserOpener opener);

// Records the addresses handed on instead of opening them, for the lifetime of the object (tests).
class BrowserRecorder
{
public:
    BrowserRecorder();
    ~BrowserRecorder();
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    std::vector<std::string> opened; // as the opener received them, windows-1252

private:
    TBrowserOpener saved_;
};

} // namespace app
