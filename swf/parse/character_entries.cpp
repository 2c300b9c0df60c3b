/*
 * Holds what a character shows at one depth of a timeline and turns it back into a placement for
 * the writer. Clone gives an independent value, filters included, so changing the copy leaves the
 * original as it was. ToPlaceObject2 reads the value and leaves out whatever still equals its
 * default.
 */
#include "swf/parse/character_entries.h"

#include "swf/parse/swf_base_parse.h"
#include "swf/write/place_object.h"

namespace kvx {

CSWFCharacterVal::CSWFCharacterVal(uint16_t depth, uint16_t id, uint16_t ratio, uint16_t clipDepth)
    : hasRatio(ratio != 0), hasClipDepth(clipDepth != 0), depth(depth), characterId(id), ratio(ratio),
      clipDepth(clipDepth)
{
}

CSWFCharacterVal::~CSWFCharacterVal() = default;

std::unique_ptr<CSWFCharacterVal> CSWFCharacterVal::Clone() const
{
    auto copy = std::make_unique<CSWFCharacterVal>(depth, characterId, ratio, clipDepth);
    // The constructor derives both flags from the numbers, so they are copied separately: a value
    // built with ratio 0 and later set to 5 has hasRatio false, and its copy would otherwise get
    // true.
    copy->hasRatio = hasRatio;
    copy->hasClipDepth = hasClipDepth;
    copy->name = name;
    copy->matrix = matrix;
    copy->colorTransform = colorTransform;
    copy->clipActionsOffset = clipActionsOffset;
    copy->clipActionsLength = clipActionsLength;
    copy->filters.reserve(filters.size());
    for (const auto& filter : filters) copy->filters.push_back(filter->Clone());
    copy->blendMode = blendMode;
    copy->bitmapCaching = bitmapCaching;
    return copy;
}

std::unique_ptr<FCTPlaceObject2> CSWFCharacterVal::ToPlaceObject2(bool withClipActions,
                                                                  const CSWFBaseParse& movie) const
{
    const SWFMatrix& m = matrix;
    std::optional<FMatrix> placedMatrix;
    // An identity matrix is left out. One that only translates has both scales at 0x10000 and both
    // skews at 0, so it passes false for the two flags.
    if (m != SWFMatrix{}) {
        placedMatrix = FMatrix(m.scaleX != 0x10000 || m.scaleY != 0x10000, m.scaleX, m.scaleY,
                               m.rotateSkew0 != 0 || m.rotateSkew1 != 0, m.rotateSkew0, m.rotateSkew1, m.translateX,
                               m.translateY);
    }
    const SWFCxform& c = colorTransform;
    std::optional<FCXFormWAlpha> placedColor;
    if (c != SWFCxform{}) {
        placedColor = FCXFormWAlpha(true, true, c.redMul, c.greenMul, c.blueMul, c.alphaMul, c.redAdd, c.greenAdd,
                                    c.blueAdd, c.alphaAdd);
    }
    // A ratio or clip depth that a later move set (the video frame or morph
    // shown) counts as much as one the first placement gave.
    auto place = std::make_unique<FCTPlaceObject2>(
        hasClipDepth || clipDepth != 0, hasRatio || ratio != 0, true, false, depth, characterId, placedMatrix,
        placedColor, ratio,
        name.empty() ? std::nullopt : std::optional<std::string>(name), clipDepth);
    // The entry stores only an offset and length, so `movie` must be the one whose buffer they
    // index.
    if (withClipActions && clipActionsLength != 0)
        place->SetClipActionData(movie.GetClipActionBytes(*this), movie.GetVersion());
    return place;
}

} // namespace kvx
