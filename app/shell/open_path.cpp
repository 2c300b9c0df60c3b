#include "app/shell/open_path.h"

#include "app/shell/main_frame.h"

#include <wx/filefn.h>
#include <wx/filename.h>

bool OpenPathInExplorer(const wxString& path)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || path.empty()) return false;
    if (wxDirExists(path)) return SelectFolderInExplorer(path);
    const wxString folder = wxFileName(path).GetPath();
    if (!SelectFolderInExplorer(folder.empty() ? wxString(".") : folder)) return false;
    if (!wxFileExists(path)) return false;
    frame->ShowOpenedMovie(wxFileName(path).GetAbsolutePath());
    return true;
}
