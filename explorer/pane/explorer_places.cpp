/*
 * Builds the starting points of the folder tree: the user's own folders that exist, then "/", then
 * whatever lies in the user's media directories. The disk is read at each call, so a medium
 * mounted later appears only in a list built afterwards. Fixed places get translated labels, while
 * media are labelled with their folder names.
 */
#include "explorer/pane/explorer_places.h"

#include "appcore/lang_manager.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "explorer/core/folder_entries.h"
#include "util/utf.h"

#include <algorithm>
#include <tuple>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace kvx {

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string UserName()
{
    const passwd* user = getpwuid(geteuid());
    return user && user->pw_name ? user->pw_name : "";
}

} // namespace

std::string DesktopFolder() { return wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Desktop).utf8_string(); }

std::string DocumentsFolder() { return wxStandardPaths::Get().GetDocumentsDir().utf8_string(); }

std::vector<ExplorerPlace> DefaultExplorerPlaces()
{
    std::vector<ExplorerPlace> places;
    const std::string home = wxGetHomeDir().utf8_string();
    if (IsFolder(home)) places.push_back({TranslatedText(u"Home"), home, PlaceKind::Home});
    // A desktop or documents folder set to the home folder itself is left out, since it would give
    // two places with one path.
    for (const auto& [label, path, kind] : {std::tuple{u"Desktop", DesktopFolder(), PlaceKind::Desktop},
                                            std::tuple{u"Documents", DocumentsFolder(), PlaceKind::Documents}})
        if (path != home && IsFolder(path)) places.push_back({TranslatedText(label), path, kind});
    places.push_back({TranslatedText(u"File System"), "/", PlaceKind::FileSystem});

    // What the desktop mounts for the user (udisks) lies in one of these.
    const std::string user = UserName();
    // Without a name the bases would be "/run/media/" and "/media/" themselves, and their direct
    // sub-folders would pass for this user's media.
    if (user.empty()) return places;
    for (const std::string& base : {"/run/media/" + user, "/media/" + user}) {
        auto entries = kvx::ReadFolderEntries(base, kvx::EntryDetail::FoldersOnly);
        // A base that cannot be read is passed over, so the other one is still tried.
        if (!entries) continue;
        std::sort(entries->begin(), entries->end(),
                  [](const auto& a, const auto& b) { return kvx::CompareNames(a.name, b.name) < 0; });
        for (const kvx::FolderEntry& entry : *entries)
            places.push_back({wxString::FromUTF8(DisplayText(entry.name)), kvx::JoinPath(base, entry.name),
                              PlaceKind::Media});
    }
    return places;
}

} // namespace kvx
