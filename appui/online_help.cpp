#include "appui/online_help.h"

#include "appcore/lang_manager.h"
#include "appui/message_box.h"

#include <utility>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace kvx {
namespace {

constexpr unsigned kNoBrowser = 62205;  // "No web browser could be started. The address is:\n%s"

void TellNoBrowser(const std::string& url) { AppMessageBox(FormatLangString(kNoBrowser, {url}), wxOK | wxICON_INFORMATION); }

// The desktop's opener says only by its exit status, after it was started,
// whether a browser took the address.
class BrowserLaunch : public wxProcess {
public:
    explicit BrowserLaunch(std::string url) : url_(std::move(url)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0) TellNoBrowser(url_);
        delete this;
    }

private:
    std::string url_;
};

bool OpenInBrowser(const std::string& url)
{
    // One argument to the opener, never a shell command line.
    auto* launch = new BrowserLaunch(url);
    const char* const argv[] = {"xdg-open", url.c_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC, launch) > 0) return true;
    delete launch;
    TellNoBrowser(url);
    return false;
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

// On the web site the about box names (string 200).
std::string OnlineHelpAddress() { return "https://korvex.example.org/help/"; }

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
