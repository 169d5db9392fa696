#include "app/window/browser.h"

#include "platform/core/hooks.h"
#include "platform/gui/ansi_text.h"

#include <QDesktopServices>

namespace app {

namespace {

TBrowserOpener& Opener()
{
    static TBrowserOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

// Only addresses a browser or mail program is meant for leave the program: a file, a script or a page name
// of the forum copy would otherwise be handed to whatever the desktop associates with it.
bool IsWebAddress(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

} // namespace

bool OpenInBrowser(const std::string& url)
{
    const QUrl parsed(plat::FromAnsi(url), QUrl::TolerantMode);
    if (!IsWebAddress(parsed)) {
        plat::Beep();
        return false;
    }
    if (Opener())
        Opener()(parsed);
    return true;
}

TBrowserOpener InstallBrowserOpener(TBrowserOpener opener)
{
    TBrowserOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

BrowserRecorder::BrowserRecorder()
    : saved_(InstallBrowserOpener([this](const QUrl& url) { opened.push_back(plat::ToAnsi(url.toString())); }))
{
}

BrowserRecorder::~BrowserRecorder()
{
    InstallBrowserOpener(std::move(saved_));
}

} // namespace app
