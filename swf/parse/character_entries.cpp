#include "swf/parse/character_entries.h"

CSWFCharacterVal::CSWFCharacterVal(uint16_t depth, uint16_t id, uint16_t ratio, uint16_t clipDepth)
    : hasRatio(ratio != 0), hasClipDepth(clipDepth != 0), depth(depth), characterId(id), ratio(ratio),
      clipDepth(clipDepth)
{
}

CSWFCharacterVal::~CSWFCharacterVal() = default;

std::unique_ptr<CSWFCharacterVal> CSWFCharacterVal::Clone() const
{
    auto copy = std::make_unique<CSWFCharacterVal>(depth, characterId, ratio, clipDepth);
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

CSWFCharacter::~CSWFCharacter() = default;

std::unique_ptr<CSWFCharacter> CSWFCharacter::Clone() const
{
    if (!OwnsValue()) return std::make_unique<CSWFCharacter>(value);
    return std::make_unique<CSWFCharacter>(std::shared_ptr<CSWFCharacterVal>(value->Clone()), isNew, moved);
}
