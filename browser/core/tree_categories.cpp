/*
 * Decides under which category a root record is listed in the resource tree, by which rule, and
 * with which item image. A constant table, indexed by the record's resource category, holds the
 * answers; export and import tags bypass it for a placement of their own. The image lookup starts
 * from the same placement and looks further into the record only for sprites and texts. The
 * references handed out are to constants, so callers may keep them.
 */
#include "browser/core/tree_categories.h"
#include "swf/records/tag_code.h"

#include "browser/core/tree_images.h"
#include "swf/parse/swf_tag.h"

namespace kvx {

namespace {

using C = ResourceCategory;
using T = TreeCategory;


struct Row {
    ResourceCategory source;
    RecordPlacement placement;
};

// One row per resource category, in its order.
constexpr Row kRows[] = {
    {C::Shape, {Listing::Always, T::Shape, kImageShape}},
    {C::MorphShape, {Listing::Always, T::MorphShape, kImageMorphShape}},
    {C::JpegTables, {Listing::Never, T::Misc, kImageMisc}},
    {C::Image, {Listing::Always, T::Image, kImageBitmap}},
    {C::Sound, {Listing::Always, T::Sound, kImageEventSound}},
    {C::StreamSoundHead, {Listing::WithChildren, T::Sound, kImageStreamSound}},
    {C::StreamSoundBlock, {Listing::Never, T::Misc, kImageMisc}},
    {C::ButtonSound, {Listing::Never, T::Misc, kImageMisc}},
    {C::Font, {Listing::NotFontInfo, T::Font, kImageFont}},
    {C::Text, {Listing::Always, T::Text, kImageStaticText}},
    {C::TextSettings, {Listing::Never, T::Misc, kImageMisc}},
    {C::Sprite, {Listing::Always, T::Sprite, kImageSprite}},
    {C::Button, {Listing::Always, T::Button, kImageButton}},
    {C::Frame, {Listing::Always, T::Misc, kImageMisc}},
    {C::ButtonCxform, {Listing::Always, T::Misc, kImageMisc}},
    {C::TextFormat, {Listing::Always, T::Misc, kImageMisc}},
    {C::CommandObject, {Listing::Always, T::Misc, kImageMisc}},
    {C::Video, {Listing::Always, T::Video, kImageVideo}},
    {C::VideoStream, {Listing::WithChildren, T::Video, kImageVideo}},
    {C::VideoFrame, {Listing::Never, T::Misc, kImageMisc}},
    {C::BinaryData, {Listing::Always, T::Misc, kImageMisc}},
    {C::Other, {Listing::Always, T::Misc, kImageMisc}},
};

// The lookup uses the category's value as the row index, so a row out of order would misplace
// records without any error; this stops the build instead.
static_assert([] {
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (size_t(kRows[i].source) != i) return false;
    return true;
}());

constexpr RecordPlacement kExportPlacement = {Listing::OncePerExport, T::Misc, kImageMisc};

} // namespace

const RecordPlacement& PlaceRecord(const CSWFTag& record)
{
    // Tested by tag code first, so these two tags get OncePerExport whatever resource category
    // they report.
    if (record.tagCode == TagCode::ExportAssets || record.tagCode == TagCode::ImportAssets) return kExportPlacement;
    const size_t row = size_t(record.GetCategory());
    // A category value beyond the table is placed like Other.
    return row < std::size(kRows) ? kRows[row].placement : kRows[size_t(C::Other)].placement;
}

int PlacementImage(const CSWFTag& record, bool isComponent)
{
    const RecordPlacement& placement = PlaceRecord(record);
    if (placement.category == T::Sprite) return isComponent ? kImageComponent : kImageSprite;
    // Texts other than DefineEditText keep the static text image of their row.
    if (placement.category != T::Text || record.GetTagName() != "DefineEditText") return placement.image;
    return record.GetPropertyText("Is HTML") == "yes" ? kImageHtmlText : kImageEditText;
}

} // namespace kvx
