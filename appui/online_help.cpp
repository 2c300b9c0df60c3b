#include "appui/online_help.h"

#include <utility>
#include <wx/utils.h>

namespace kvx {
namespace {

bool OpenInBrowser(const std::string& url)
{
    // One argument to the launcher, never a shell command line.
    return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

UrlOpener& Opener()
{
    static UrlOpener opener = OpenInBrowser;
    return opener;
}

} // namespace

std::string OnlineHelpAddress() { return "https://www.vantrel.com/korvex/help/"; }

bool OpenOnlineHelp(const std::string& page)
{
    if (page.empty()) return false;
    return Opener()(OnlineHelpAddress() + page);
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    return std::exchange(Opener(), opener ? std::move(opener) : UrlOpener(OpenInBrowser));
}

} // namespace kvx
