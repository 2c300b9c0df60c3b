/*
 * Supplies the values behind the resource export dialog. Format indices come from the preset
 * columns of the category table, the enabled boxes from the check states in the resource tree, and
 * the export folder from the profile. The base path is then put together from that folder and the
 * movie's name.
 */
#include "export/core/resource_export_choices.h"

#include "appcore/profile_store.h"
#include "browser/core/resource_tree.h"
#include "util/string_util.h"

#include <filesystem>

namespace kvx {

namespace {

constexpr char kChoicesSection[] = "Single-Export";
constexpr char kExportPath[] = "Export Path";

} // namespace

ResourceFormats PresetFormats(ResourcePreset preset)
{
    ResourceFormats formats{};
    // The preset's numeric value is the column in the table, so the order of ResourcePreset must
    // match the order of each row's presets: Fla is 1 and gives Shape index 3.
    for (size_t i = 0; i < formats.size(); ++i) formats[i] = kResourceFormatRows[i].presets[size_t(preset)];
    return formats;
}

std::array<bool, kTreeCategoryCount> EnabledFormatBoxes(const CResourceTree& tree)
{
    std::array<bool, kTreeCategoryCount> enabled{};
    for (size_t i = 0; i < enabled.size(); ++i) {
        const TreeItemId item = tree.GetCategoryItem(i);
        // The test for a missing item comes first, so a category absent from the tree is never
        // asked for its check state.
        enabled[i] = item != kNoItem && tree.GetCheckState(item) > kUnchecked;
    }
    return enabled;
}

std::string ResourceExportBasePath(std::string_view folder, std::string_view movieFileName)
{
    std::string base(folder);
    if (base.empty() || base.back() != '/') base += '/';
    // Only the last extension goes, and any folder part with it: "a/clip.v2.swf" gives "clip.v2".
    const std::string stem = std::filesystem::path(movieFileName).stem().string();
    return base + stem;
}

std::string TrimBlanks(std::string_view text) { return std::string(Trimmed(text)); }

std::string LoadResourceExportFolder(const ProfileStore& profile, std::string_view documentsFolder)
{
    std::string folder = profile.GetString(kChoicesSection, kExportPath);
    return folder.empty() ? std::string(documentsFolder) : folder;
}

void SaveResourceExportFolder(ProfileStore& profile, std::string_view folder)
{
    profile.SetString(kChoicesSection, kExportPath, folder);
}

} // namespace kvx
