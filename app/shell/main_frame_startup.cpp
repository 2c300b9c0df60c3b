// What the main window opens once it is built.
#include "app/shell/main_frame.h"

#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appcore/startup_options.h"
#include "app/shell/open_path.h"
#include "appcore/startup_choice.h"

#include <filesystem>

namespace kvx {

void CMainFrame::FollowStartupChoice()
{
    using Kind = kvx::StartupAction::Kind;
    CStartupOptions& options = GetStartupOptions();
    std::string& lastLoadFile = kvx::GetOptionValues().general.lastLoadFile;
    const kvx::StartupAction action = kvx::DecideStartupAction(
        CheckFirstRun(false), options, lastLoadFile,
        [](const std::string& folder) {
            std::error_code ec;
            return std::filesystem::is_directory(folder, ec);
        });
    // Paths that lead nowhere any more are forgotten.
    if (action.clearCustomFolder) options.customFolderPath.clear();
    if (action.clearLastLoadFile) lastLoadFile.clear();

    switch (action.kind) {
    case Kind::IntroMovie: OpenIntroMovie(); break;
    case Kind::SelectFolder: SelectFolderInExplorer(wxString::FromUTF8(action.folder)); break;
    case Kind::SelectFolderAndFile:
        // Selecting the file opens it; a file that has gone leaves the folder selected.
        if (SelectFolderInExplorer(wxString::FromUTF8(action.folder)))
            OpenPathInExplorer(wxString::FromUTF8(action.file));
        break;
    }
}

} // namespace kvx
