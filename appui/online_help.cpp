#include "appui/online_help.h"

#include <utility>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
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

struct HelpTopic {
    int key;
    const char* page;
};
constexpr HelpTopic kHelpTopics[] = {
    {0, "index.htm"},
    {1, "interface.htm"},
    {101, "export.htm"},
    {4174, "exportsettingflex.htm"},
    {4169, "exportsetting.htm"},
    {4170, "exportsetting.htm#version"},
    {144, "config.htm#general"},
    {4131, "config.htm#as"},
    {271, "config.htm#export"},
};

} // namespace

std::string GetHelpTopicPage(int key)
{
    for (const HelpTopic& topic : kHelpTopics)
        if (topic.key == key) return topic.page;
    return "index.htm";
}

int HelpKeyOf(const wxWindow* focus)
{
    const wxWindow* window = focus;
    while (window && !dynamic_cast<const wxDialog*>(window)) window = window->GetParent();
    if (!window) return 0;
    // A dialog of pages answers for the page shown.
    for (const wxWindow* child : window->GetChildren())
        if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(child))
            if (const wxWindow* page = book->GetCurrentPage()) return page->GetId();
    return window->GetId();
}

bool OpenHelpFromFocus(const wxWindow* focus) { return OpenOnlineHelp(GetHelpTopicPage(HelpKeyOf(focus))); }

std::string OnlineHelpAddress() { return "https://www.vantrel.com/korvex/help/"; }

bool OpenOnlineHelp(const std::string& page)
{
    if (page.empty()) return false;
    return OpenUrl(OnlineHelpAddress() + page);
}

bool OpenUrl(const std::string& url) { return !url.empty() && Opener()(url); }

UrlOpener SetUrlOpener(UrlOpener opener)
{
    return std::exchange(Opener(), opener ? std::move(opener) : UrlOpener(OpenInBrowser));
}

} // namespace kvx
