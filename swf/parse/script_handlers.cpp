// DoAction, DoInitAction, DoABC and DoABC2, and the blocks of button and
// clip actions: where each block of ActionScript 1/2 bytes and each
// ActionScript 3 block lies in the movie buffer.
#include "swf/parse/swf_parse.h"

namespace {

constexpr uint16_t kDoAction = 12;
constexpr uint16_t kDefineSprite = 39;
constexpr uint16_t kDoInitAction = 59;
// Both ABC forms, DoABC (72) and DoABC2 (82), leave a record of code 82.
constexpr uint16_t kAbcRecord = 82;
constexpr uint32_t kInitActionOffset = 2;  // the actions follow the sprite id

} // namespace

kvx::ActionBlock CSWFParse::MakeBlock(uint8_t kind, uint32_t eventFlags, uint64_t length, CSWFTag* owner,
                                     uint32_t actionOffset, uint8_t keyCode) const
{
    const uint64_t offset = GetReadPosition();
    kvx::ActionBlock block;
    block.offset = offset;
    block.length = uint32_t(GetBufferBytes(offset, length).size());
    block.kind = kind;
    block.eventFlags = eventFlags;
    block.owner = owner;
    block.actionOffset = actionOffset;
    block.keyCodeOrInitOrder = keyCode;
    return block;
}

void CSWFParse::OnDoAction(int64_t bodyLength)
{
    if (bodyLength < 0) return;
    CSWFTag* record = AddFrameRecord(kDoAction);
    currentFrame_->AddActionBlock(MakeBlock(ASK_FRAME, 0, uint64_t(bodyLength), record, 0, 0));
}

void CSWFParse::AddScriptBlock(uint8_t kind, uint32_t eventFlags, int64_t length, CSWFTag* owner,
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
void CSWFParse::OnDoInitAction(uint8_t initOrder)
{
    const uint16_t spriteId = GetWord();
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(0, kDoInitAction, initOrder, header_.pendingStart, header_.pendingLength));
    CSWFTag* found = root_->FindById(spriteId, false);
    // A sprite nested too deep is kept as a plain record of the same code.
    auto* sprite = found && found->tagCode == kDefineSprite ? dynamic_cast<CSWFSpriteTag*>(found) : nullptr;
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
void CSWFParse::OnDoAbc(int64_t bodyLength, uint16_t code)
{
    if (bodyLength < 0) return;
    scriptVersion_ = 2;
    CSWFTag* record = AddPlainRootRecord(kAbcRecord);
    const uint64_t offset = GetReadPosition();
    abcBlocks_.push_back({record, code, offset, uint32_t(GetBufferBytes(offset, uint64_t(bodyLength)).size())});
}

std::vector<kvx::ActionBlockPlace> CSWFParse::GetActionBlocks() const
{
    std::vector<CSWFSpriteTag*> holders = {root_.get()};
    for (const auto& record : rootRecords_)
        if (auto* holder = dynamic_cast<CSWFSpriteTag*>(record.get())) holders.push_back(holder);
    std::vector<kvx::ActionBlockPlace> places;
    for (CSWFSpriteTag* holder : holders) {
        for (const kvx::ActionBlock& block : holder->ActionBlocks()) places.push_back({holder, nullptr, &block});
        for (const auto& frame : holder->Frames())
            for (const kvx::ActionBlock& block : frame->ActionBlocks()) places.push_back({holder, frame.get(), &block});
    }
    return places;
}
