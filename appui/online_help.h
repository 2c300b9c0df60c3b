// Pages of the online manual, opened in the user's web browser.
#pragma once

#include <functional>
#include <string>

class wxWindow;

namespace kvx {

// The manual's address; a page name is appended to it.
std::string OnlineHelpAddress();

// Opens the page (a name such as "preview.htm"); false for an empty name or
// when no browser could be started.
bool OpenOnlineHelp(const std::string& page);

// Opens an address in the user's browser (through the opener below); false
// when none could be started. A browser that does not start is told, with
// the address, in a message.
bool OpenUrl(const std::string& url);

// The manual's page for a help key: 0 the manual, 1 the main window, or a
// dialog's number; any other key gives "index.htm".
std::string GetHelpTopicPage(int key);

// The help key of the window with the focus: the dialog it lies in (its
// window id, the dialog's number), or for a dialog of pages the page shown;
// 0 outside any dialog.
int HelpKeyOf(const wxWindow* focus);

// Opens the page of HelpKeyOf(focus).
bool OpenHelpFromFocus(const wxWindow* focus);

// What opens an address; the default starts the user's browser. Returns the
// opener it replaces (tests record addresses instead).
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace kvx
