// DoAction, DoInitAction, DoABC and DoABC2, and the blocks of button and
// clip actions: where each block of ActionScript 1/2 bytes and each
// ActionScript 3 block lies in the movie buffer.
#include "swf/parse/tag_walker.h"
#include "swf/records/script_records.h"
#include "swf/records/tag_code.h"

#include <algorithm>

namespace kvx {

ActionBlock TagWalker::BlockOver(ByteView actions, uint8_t kind, uint32_t eventFlags, const RecordSpan& owner,
                                           uint8_t keyCodeOrInitOrder) const
{
    kvx::ActionBlock block;
    block.offset = MovieOffsetOf(actions);
    block.length = uint32_t(actions.size());
    block.kind = kind;
    block.eventFlags = eventFlags;
    block.owner = owner;
    block.actionOffset = uint32_t(BodyOffsetOf(actions));
    block.keyCodeOrInitOrder = keyCodeOrInitOrder;
    return block;
}

void TagWalker::OnDoAction()
{
    const DoActionRecord read = ReadDoAction(Bytes());
    const RecordSpan record = AddFrameRecord(TagCode::DoAction);
    currentFrame_->AddActionBlock(BlockOver(read.actions, ASK_FRAME, 0, record, 0));
}

// Only a sprite defined before the record gets its init actions; the record
// stays in the tree either way.
void TagWalker::OnDoInitAction(uint8_t initOrder)
{
    const DoInitActionRecord read = ReadDoInitAction(Bytes());
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(0, TagCode::DoInitAction, initOrder, header_.pendingStart, header_.pendingLength));
    CSWFTag* found = movie_.root_->FindById(read.spriteId, false);
    // A sprite nested too deep is kept as a plain record of the same code.
    auto* sprite = found && found->tagCode == TagCode::DefineSprite ? dynamic_cast<CSWFSpriteTag*>(found) : nullptr;
    // A body too short for the sprite id has no actions.
    if (!sprite || Bytes().Overran()) return;
    kvx::ActionBlock block = BlockOver(read.actions, ASK_INIT_CLIP, 0, *record, initOrder);
    block.spriteId = read.spriteId;
    block.frame = 0;
    sprite->AddActionBlock(block);
}

// The block is read later, by whoever wants its classes. The ABC reader
// takes the flags and name of DoABC2 apart itself, so the block is the
// whole body.
void TagWalker::OnDoAbc(uint16_t code)
{
    movie_.scriptVersion_ = 2;
    // Both forms leave a record of the later code.
    CSWFTag* record = AddPlainRootRecord(TagCode::DoAbc2);
    const ByteView body = Bytes().Rest();
    movie_.abcBlocks_.push_back({record, code, MovieOffsetOf(body), uint32_t(body.size())});
}

} // namespace kvx
