#include "app/shell/main_frame_explorer_host.h"

#include "app/shell/main_frame.h"
#include "browser/pane/resource_bar.h"

namespace {

const kvx::CResourceTree* TreeOf(const CMainFrame& frame)
{
    const CResourceBar* pane = frame.GetResourcePane();
    return pane ? pane->GetResourceTree() : nullptr;
}

} // namespace

std::string CMainFrameExplorerHost::CurrentFile() const
{
    const kvx::CResourceTree* tree = TreeOf(frame_);
    return tree ? tree->GetCurrentPath() : frame_.CurrentFile().utf8_string();
}

bool CMainFrameExplorerHost::IsFileLoaded(const std::string& path) const
{
    const kvx::CResourceTree* tree = TreeOf(frame_);
    return tree && tree->IsFileLoaded(path);
}

bool CMainFrameExplorerHost::OpenMovie(const std::string& path) { return frame_.OpenMovieFile(path, false); }

void CMainFrameExplorerHost::OpenVideo(const std::string& path) { frame_.OpenMovieFile(path, true); }

void CMainFrameExplorerHost::SetOpenFileExists(bool exists) { frame_.SetOpenFileExists(exists); }
