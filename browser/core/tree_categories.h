// The resource tree's twelve categories and where each record of the movie
// root goes among them. The category order is shared by the tree, the
// per-category export formats and the batch export.
#pragma once

#include "swf/parse/tag_table.h"

#include <array>
#include <cstdint>

namespace kvx {

class CSWFTag;

enum class TreeCategory : uint8_t {
    Shape,
    MorphShape,
    Image,
    Sound,
    Video,
    Font,
    Text,
    Sprite,
    Button,
    Frame,
    Action,
    Misc,
};
inline constexpr size_t kTreeCategoryCount = 12;

// String ids of the category names, in category order: "Shape", "Morph
// Shape", "Image", "Sound", "Video", "Font", "Text", "Sprite", "Button",
// "Frame", "Action", "Misc Tags".
inline constexpr std::array<unsigned, kTreeCategoryCount> kCategoryNameIds = {
    62004, 62019, 62005, 62006, 62020, 62010, 62011, 62007, 62008, 62009, 62112, 62021,
};

// Which root records a category lists.
enum class Listing : uint8_t {
    Never,
    Always,
    WithChildren,    // stream sound heads and video streams that have blocks
    NotFontInfo,     // DefineFontInfo (13) describes a font, it is none
    OncePerExport,   // ExportAssets and ImportAssets: once per last property value
};

struct RecordPlacement {
    Listing listing;
    TreeCategory category;
    int image;  // for sprites and texts, the record decides (PlacementImage)
};

// The row of the record's resource category.
const RecordPlacement& PlaceRecord(const CSWFTag& record);
// The item image of a listed record; `isComponent` for sprites.
int PlacementImage(const CSWFTag& record, bool isComponent);

} // namespace kvx
