// Pages of the online manual, opened in the user's web browser.
#pragma once

#include <functional>
#include <string>

namespace kvx {

// The manual's address; a page name is appended to it.
std::string OnlineHelpAddress();

// Opens the page (a name such as "preview.htm"); false for an empty name or
// when no browser could be started.
bool OpenOnlineHelp(const std::string& page);

// What opens an address; the default starts the user's browser. Returns the
// opener it replaces (tests record addresses instead).
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace kvx
