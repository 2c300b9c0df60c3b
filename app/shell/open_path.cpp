/*
 * Turns a path given as text into a selection in the explorer's folder tree and file list, and
 * reports paths that do not exist. A folder is only selected in the tree; for a file its folder is
 * selected first, then the file by its bare name in the list. Each step that fails ends the work
 * with false, leaving earlier selections in place.
 */
#include "app/shell/open_path.h"

#include "appcore/paths.h"
#include "app/shell/main_frame.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/pane/resource_bar.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "explorer/pane/shell_bar.h"

#include <filesystem>
#include <sys/stat.h>

namespace kvx {

namespace {

constexpr unsigned kPathMissing = 62109;  // "Failed to open \"%s\"\nThe file does not exist or is not accessible."

} // namespace

bool OpenPathInExplorer(const wxString& text)
{
    CShellBar* bar = GetShellBar();
    if (!bar || text.empty()) return false;
    std::string path = text.utf8_string();
    // With /home/u as the current folder, "x/../a.swf" becomes "/home/u/a.swf". The empty text was
    // turned away above, so front() has a character to read.
    if (path.front() != '/') {
        std::error_code ec;
        path = (std::filesystem::current_path(ec) / path).lexically_normal().string();
    }
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return bar->GetFolderTree()->SelectPath(path).IsOk();
    if (!bar->GetFolderTree()->SelectPath(kvx::GetFolderFromPath(path)).IsOk()) return false;
    CExplorerList* list = bar->GetFileList();
    if (!list->SelectFile(kvx::GetFileNameFromPath(path))) return false;
    list->Update();
    // The keys go to the resource tree at once when it shows the movie.
    const CMainFrame* frame = GetMainFrame();
    CResourceBar* pane = frame ? frame->GetResourcePane() : nullptr;
    if (pane && pane->GetResourceTree() && pane->GetResourceTree()->IsFileLoaded(path)) pane->GetTreeView()->SetFocus();
    else list->SetFocus();
    return true;
}

// Folders pass as well as files, and an empty path gets the message too.
bool CheckPathExists(const wxString& path)
{
    struct stat st {};
    if (!path.empty() && stat(path.utf8_string().c_str(), &st) == 0) return true;
    MessageBoxFormatId(wxOK | wxICON_ERROR, kPathMissing, {kvx::FromWx(path)});
    return false;
}

} // namespace kvx
