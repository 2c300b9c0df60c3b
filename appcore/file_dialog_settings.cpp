#include "appcore/file_dialog_settings.h"

#include "appcore/paths.h"

#include <filesystem>

namespace kvx {

namespace {

std::string Section(std::string_view name) { return "File Dialogs\\" + std::string(name); }

} // namespace

FileDialogSettings LoadFileDialogSettings(const ProfileStore& profile, std::string_view name)
{
    const std::string section = Section(name);
    FileDialogSettings settings;
    settings.filterIndex = profile.GetInt(section, "Filter Index", 0);
    std::string last = profile.GetString(section, "Last Path");
    std::error_code ec;
    if (!last.empty() && std::filesystem::is_directory(last, ec)) settings.lastPath = std::move(last);
    return settings;
}

void StoreFileDialogSettings(ProfileStore& profile, std::string_view name, int filterIndex, std::string_view chosenFile)
{
    const std::string section = Section(name);
    profile.SetInt(section, "Filter Index", filterIndex);
    if (!chosenFile.empty()) profile.SetString(section, "Last Path", GetFolderFromPath(chosenFile));
}

std::string FilterWithoutEnd(std::string_view filter)
{
    const size_t end = filter.find("||");
    std::string_view kept = filter.substr(0, end);
    while (!kept.empty() && kept.back() == '|') kept.remove_suffix(1);
    return std::string(kept);
}

} // namespace kvx
