// The batch export's choices: what each queued movie becomes (an authoring
// document, an HTML5 page, its resources by category) and where it goes.
// The batch dialogs store them in the profile; each run loads them.
#pragma once

#include "browser/core/tree_categories.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace kvx {

class ProfileStore;

// The batch export's categories are the resource tree's, in its order.
using BatchCategory = TreeCategory;
inline constexpr size_t kBatchCategoryCount = kTreeCategoryCount;

struct BatchExportSettings {
    uint8_t kind = 0;  // 0 none, 1 FLA or Flex project, 2 HTML5
    uint8_t exportResources = 0;
    std::array<uint8_t, kBatchCategoryCount> categoryEnabled{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
    std::array<uint8_t, kBatchCategoryCount> categoryFormat{};
    std::string targetFolder;
    // Set by the progress dialog's Cancel button while a worker runs.
    std::atomic<bool> cancelRequested{false};
    bool exportSpriteFrames = false;
};

// Where the three values live: the workspace section of the profile.
inline constexpr const char* kBatchSettingsSection = "Workspace";

// Reads "MULTI_EXPORT_TARGET", "MULTI_CONVER_TARGETS" and
// "MULTI_CONVER_CURSEL"; a value of another length than its layout counts as
// absent. Clears the cancel request.
void LoadBatchSettings(const ProfileStore& profile, BatchExportSettings& settings);
// What the batch dialogs write for their run.
void SaveBatchSettings(const BatchExportSettings& settings, ProfileStore& profile);

enum BatchValidation : int { BatchGo = 1, BatchNothingChosen = 2, BatchNoCategory = 3, BatchListEmpty = 5 };
int ValidateBatchSettings(const BatchExportSettings& settings, size_t queuedFiles);

// Takes the folder when it is an existing folder.
bool SetBatchTargetFolder(BatchExportSettings& settings, const std::string& folder);

// The folder a queued movie is written to: the target folder, with the
// movie's name less its extension (blanks trimmed) below it when asked; a
// name without extension adds nothing. No trailing separator unless the
// folder is the root.
std::string BatchMovieFolder(const std::string& targetFolder, const std::string& moviePath, bool useSubFolder);

} // namespace kvx
