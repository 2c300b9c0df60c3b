// The choices of the single-resource export dialog: one file format per
// category (each an index into the category's format list), the preset
// buttons that set them all, "Export Frames of Sprite", the export folder
// and the base path the export writes into.
#pragma once

#include "browser/core/tree_categories.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

class CResourceTree;
class ProfileStore;

enum class ResourcePreset : uint8_t { Default, Fla, Swf };

using ResourceFormats = std::array<int, kTreeCategoryCount>;

struct ResourceFormatRow {
    int boxId;        // the format box's control id
    unsigned listId;  // the string whose lines fill the box
    std::array<int, 3> presets;  // the index each preset sets: Default, FLA, SWF
};

// In category order.
inline constexpr std::array<ResourceFormatRow, kTreeCategoryCount> kResourceFormatRows = {{
    {1005, 140, {0, 3, 2}},  // Shape: SVG, Pellowin Shape, Flash, Fla
    {1018, 141, {0, 1, 0}},  // Morph Shape: Flash, Fla
    {1006, 139, {0, 2, 1}},  // Image: Image, Flash, Fla
    {1007, 142, {0, 2, 1}},  // Sound: Sound, Flash, Fla
    {1017, 143, {0, 2, 1}},  // Video: Flash Video, Flash, Fla
    {1008, 386, {0, 2, 1}},  // Font: SVG, Flash, Fla
    {1009, 160, {0, 3, 2}},  // Text: Text, SVG, Flash, Fla
    {1010, 387, {0, 2, 1}},  // Sprite: HTML5, Flash, Fla
    {1011, 141, {0, 1, 0}},  // Button: Flash, Fla
    {1012, 141, {0, 1, 0}},  // Frame: Flash, Fla
    {1013, 144, {0, 0, 0}},  // Action: Action Script, Binary, Html
    {1019, 141, {0, 1, 0}},  // Misc: Flash, Fla
}};

ResourceFormats PresetFormats(ResourcePreset preset);

// What the dialog hands the export after OK.
struct ResourceExportChoices {
    ResourceFormats formats{};
    bool exportSpriteFrames = false;
    std::string exportFolder;
    std::string basePath;
};

// "Export Frames of Sprite" can be checked only while sprites are written as
// SWF or FLA, not as HTML5 (index 0).
inline bool SpriteFramesAllowed(int spriteFormat) { return spriteFormat != 0; }

// A category's box is enabled when the tree shows the category with
// something checked in it.
std::array<bool, kTreeCategoryCount> EnabledFormatBoxes(const CResourceTree& tree);

// The export folder joined with the movie's file name without its
// extension: "/d/out" or "/d/out/" with "clip.swf" give "/d/out/clip", "/"
// gives "/clip".
std::string ResourceExportBasePath(std::string_view folder, std::string_view movieFileName);

// The text without blanks, tabs or line ends at either end.
std::string TrimBlanks(std::string_view text);

// The folder the dialog proposes: "Single-Export"/"Export Path", else the
// user's documents folder.
std::string LoadResourceExportFolder(const ProfileStore& profile, std::string_view documentsFolder);
void SaveResourceExportFolder(ProfileStore& profile, std::string_view folder);

// The path box's history section and its length.
inline constexpr char kResourceExportHistory[] = "SingleResourceExport.hldData";
inline constexpr int kResourceExportHistoryMax = 3;

} // namespace kvx
