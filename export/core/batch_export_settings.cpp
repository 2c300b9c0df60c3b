/*
 * Keeps the choices of a batch export in the profile, checks them before a run and works out the
 * output folder of a movie. Loading and saving share three binary values: a pair of bytes for the
 * kind and the resources switch, and two arrays with one byte per category, so both sides must
 * agree on length and order. The target folder is not stored with them; it enters through a check
 * that it exists.
 */
#include "export/core/batch_export_settings.h"

#include "appcore/profile_store.h"
#include "util/string_util.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kvx {

namespace {

constexpr const char* kTargetValue = "MULTI_EXPORT_TARGET";
constexpr const char* kCategoriesValue = "MULTI_CONVER_TARGETS";
constexpr const char* kFormatsValue = "MULTI_CONVER_CURSEL";

// The exact length matters because the caller indexes the bytes or copies them all into a fixed
// array, where a longer value would run past the end.
std::optional<std::vector<uint8_t>> StoredBytes(const ProfileStore& profile, const char* name, size_t length)
{
    auto bytes = profile.GetBinary(kBatchSettingsSection, name);
    if (!bytes || bytes->size() != length) return std::nullopt;
    return bytes;
}

} // namespace

void LoadBatchSettings(const ProfileStore& profile, BatchExportSettings& settings)
{
    // The atomic cancel flag makes the struct non-assignable, so the fields are reset one by one;
    // the target folder and the sprite-frame choice keep their values.
    const BatchExportSettings defaults;
    settings.kind = defaults.kind;
    settings.exportResources = defaults.exportResources;
    if (const auto target = StoredBytes(profile, kTargetValue, 2)) {
        settings.kind = (*target)[0];
        settings.exportResources = (*target)[1];
    }
    settings.categoryEnabled = defaults.categoryEnabled;
    if (const auto enabled = StoredBytes(profile, kCategoriesValue, kBatchCategoryCount))
        std::copy(enabled->begin(), enabled->end(), settings.categoryEnabled.begin());
    settings.categoryFormat = defaults.categoryFormat;
    if (const auto formats = StoredBytes(profile, kFormatsValue, kBatchCategoryCount))
        std::copy(formats->begin(), formats->end(), settings.categoryFormat.begin());
    settings.cancelRequested = false;
}

void SaveBatchSettings(const BatchExportSettings& settings, ProfileStore& profile)
{
    profile.SetBinary(kBatchSettingsSection, kTargetValue, {settings.kind, settings.exportResources});
    profile.SetBinary(kBatchSettingsSection, kCategoriesValue,
                      {settings.categoryEnabled.begin(), settings.categoryEnabled.end()});
    profile.SetBinary(kBatchSettingsSection, kFormatsValue,
                      {settings.categoryFormat.begin(), settings.categoryFormat.end()});
}

int ValidateBatchSettings(const BatchExportSettings& settings, size_t queuedFiles)
{
    if (queuedFiles == 0) return BatchListEmpty;
    if (settings.kind == 0 && settings.exportResources == 0) return BatchNothingChosen;
    // Categories matter only when resources are exported: kind 1 with exportResources 0 gives
    // BatchGo even if no category is on.
    if (settings.exportResources) {
        bool any = false;
        for (uint8_t enabled : settings.categoryEnabled) any = any || enabled;
        if (!any) return BatchNoCategory;
    }
    return BatchGo;
}

bool SetBatchTargetFolder(BatchExportSettings& settings, const std::string& folder)
{
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    settings.targetFolder = folder;
    return true;
}

std::string BatchMovieFolder(const std::string& targetFolder, const std::string& moviePath, bool useSubFolder)
{
    std::string folder = targetFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (useSubFolder) {
        const std::string name = moviePath.substr(moviePath.rfind('/') + 1);
        // The last dot counts: with target /out, /in/a.b.swf gives /out/a.b, while /in/movie stays
        // at /out.
        if (const size_t dot = name.rfind('.'); dot != std::string::npos)
            folder += Trimmed(std::string_view(name).substr(0, dot), " \t");
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

} // namespace kvx
