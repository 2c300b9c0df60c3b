// DoAction, DoInitAction, DoABC and DoABC2, and the blocks of button and
// clip actions: where each block of ActionScript 1/2 bytes and each
// ActionScript 3 block lies in the movie buffer.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include <algorithm>

namespace {

// Both ABC forms, DoABC (72) and DoABC2 (82), leave a record of code 82.
constexpr uint32_t kInitActionOffset = 2;  // the actions follow the sprite id

} // namespace

kvx::ActionBlock kvx::TagWalker::MakeBlock(uint8_t kind, uint32_t eventFlags, uint64_t length, CSWFTag* owner,
                                     uint32_t actionOffset, uint8_t keyCode) const
{
    const uint64_t offset = GetReadPosition();
    kvx::ActionBlock block;
    block.offset = offset;
    block.length = uint32_t(std::min<uint64_t>(length, in_.Left()));
    block.kind = kind;
    block.eventFlags = eventFlags;
    block.owner = owner;
    block.actionOffset = actionOffset;
    block.keyCodeOrInitOrder = keyCode;
    return block;
}

void kvx::TagWalker::OnDoAction(int64_t bodyLength)
{
    if (bodyLength < 0) return;
    CSWFTag* record = AddFrameRecord(TagCode::DoAction);
    currentFrame_->AddActionBlock(MakeBlock(ASK_FRAME, 0, uint64_t(bodyLength), record, 0, 0));
}

void kvx::TagWalker::AddScriptBlock(uint8_t kind, uint32_t eventFlags, int64_t length, CSWFTag* owner,
                               CSWFSpriteTag& spriteRecord, uint32_t actionOffset, uint8_t keyCode, int32_t spriteId,
                               uint16_t frame)
{
    if (length < 0) return;
    kvx::ActionBlock block = MakeBlock(kind, eventFlags, uint64_t(length), owner, actionOffset, keyCode);
    if (spriteId >= 0) {
        block.spriteId = uint16_t(spriteId);
        block.frame = frame;
    }
    spriteRecord.AddActionBlock(block);
}

// Only a sprite defined before the record gets its init actions; the record
// stays in the tree either way.
void kvx::TagWalker::OnDoInitAction(uint8_t initOrder)
{
    const uint16_t spriteId = GetWord();
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(0, TagCode::DoInitAction, initOrder, header_.pendingStart, header_.pendingLength));
    CSWFTag* found = movie_.root_->FindById(spriteId, false);
    // A sprite nested too deep is kept as a plain record of the same code.
    auto* sprite = found && found->tagCode == TagCode::DefineSprite ? dynamic_cast<CSWFSpriteTag*>(found) : nullptr;
    const int64_t length = int64_t(header_.recordEnd) - int64_t(GetReadPosition());
    // A body too short for the sprite id has no actions.
    if (!sprite || length < 0) return;
    kvx::ActionBlock block = MakeBlock(ASK_INIT_CLIP, 0, uint64_t(length), record, kInitActionOffset, initOrder);
    block.spriteId = spriteId;
    block.frame = 0;
    sprite->AddActionBlock(block);
}

// The block is read later, by whoever wants its classes; for DoABC2 the
// flags and name before the ABC data are the block reader's to skip.
void kvx::TagWalker::OnDoAbc(int64_t bodyLength, uint16_t code)
{
    if (bodyLength < 0) return;
    movie_.scriptVersion_ = 2;
    CSWFTag* record = AddPlainRootRecord(TagCode::DoAbc2);
    const uint64_t offset = GetReadPosition();
    const uint32_t held = uint32_t(std::min<uint64_t>(uint64_t(bodyLength), in_.Left()));
    movie_.abcBlocks_.push_back({record, code, offset, held});
}
