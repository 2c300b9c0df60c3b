/*
 * Keeps the start-up options in one shared record and moves them between memory and the profile's
 * general section. GetStartupOptions creates and loads the record when there is none, callers
 * change it in place, and ReleaseStartupOptions writes it back. Until that call, or a direct Save,
 * changes exist only in memory.
 */
#include "appcore/startup_options.h"

#include "appcore/app_profile.h"
#include "appcore/option_values.h"

#include <memory>

namespace kvx {

namespace {

std::unique_ptr<CStartupOptions>& OptionsInstance()
{
    static std::unique_ptr<CStartupOptions> options;
    return options;
}

} // namespace

void CStartupOptions::Load(const kvx::ProfileStore& profile)
{
    openLastParsingFile = profile.GetInt(kGeneralOptionsSection, "Open Last Parsing File", 0);
    openLastBrowsingFolder = profile.GetInt(kGeneralOptionsSection, "Open Last Browsing Folder", 1);
    openCustomFolder = profile.GetInt(kGeneralOptionsSection, "Open Custom Folder", 1);
    customFolderPath = profile.GetString(kGeneralOptionsSection, "Open Custom folder Path");
}

void CStartupOptions::Save(kvx::ProfileStore& profile) const
{
    profile.SetInt(kGeneralOptionsSection, "Open Last Parsing File", openLastParsingFile);
    profile.SetInt(kGeneralOptionsSection, "Open Last Browsing Folder", openLastBrowsingFolder);
    profile.SetInt(kGeneralOptionsSection, "Open Custom Folder", openCustomFolder);
    profile.SetString(kGeneralOptionsSection, "Open Custom folder Path", customFolderPath);
}

CStartupOptions::Choice CStartupOptions::GetChoice() const
{
    if (openCustomFolder == 0) return Choice::CustomFolder;
    if (openLastParsingFile == 0) return Choice::LastFile;
    return Choice::LastFolder;
}

void CStartupOptions::SetChoice(Choice choice)
{
    const int selected = static_cast<int>(choice);
    // For LastFolder, selected is 1, so the three fields become 1, 0 and -1. GetChoice then finds
    // no 0 in the custom or file entry and answers LastFolder.
    const auto distance = [selected](int button) { return selected >= button ? selected - button : -1; };
    openLastParsingFile = distance(0);
    openLastBrowsingFolder = distance(1);
    openCustomFolder = distance(2);
}

CStartupOptions& GetStartupOptions()
{
    auto& options = OptionsInstance();
    if (!options) {
        options = std::make_unique<CStartupOptions>();
        options->Load(kvx::AppProfile());
    }
    return *options;
}

void ReleaseStartupOptions()
{
    // References obtained from GetStartupOptions dangle after the reset; its next call loads a new
    // record. With no record loaded, nothing is written.
    auto& options = OptionsInstance();
    if (!options) return;
    options->Save(kvx::AppProfile());
    options.reset();
}

} // namespace kvx
