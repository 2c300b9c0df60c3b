// Handlers that close frames and walk sprites.
#include "swf/parse/tag_walker.h"

// The frame takes the entries of characters a record defines; the display
// list goes on with entries that share the same values, so a later move
// clones before it changes anything an earlier frame shows.
namespace kvx {

void TagWalker::OnShowFrame(uint32_t frameNumber, uint32_t recordEnd)
{
    currentFrame_->recordOffset = header_.recordStart;
    currentFrame_->recordLength = recordEnd - header_.recordStart;
    currentFrame_->frameNumber = frameNumber;
    for (auto& [depth, entry] : *displayList_) {
        if (FindCharacter(entry.value->characterId)) currentFrame_->AddCharacter(entry);
        entry = CSWFCharacter(entry.value);
    }
    CSWFFrame* closed = currentFrame_.get();
    CSWFSpriteTag* timeline = currentSprite_ ? currentSprite_ : movie_.root_.get();
    timeline->AddFrame(std::move(currentFrame_));
    if (closed->hasNamedInstance) movie_.namedInstanceFrames_.push_back(closed);
    currentFrame_ = std::make_unique<CSWFFrame>();
}

void TagWalker::OnEnd()
{
    if (!currentSprite_) return;
    currentSprite_ = nullptr;
    currentSpriteIndex_ = -1;
    displayList_ = &movie_.mainDisplayList_;
}

// The nested walk sees the sprite's own timeline and stage; afterwards the
// outer walk continues exactly where it was.
bool TagWalker::OnDefineSprite(int depth, uint32_t recordEnd)
{
    CountResource(ResourceCounter::Sprite);
    const TagHeaderState outerHeader = header_;
    const RecordReader outerBody = in_;
    const int outerSpriteIndex = currentSpriteIndex_;
    CSWFSpriteTag* const outerSprite = currentSprite_;
    kvx::DisplayList* const outerDisplayList = displayList_;
    std::unique_ptr<CSWFFrame> outerFrame = std::move(currentFrame_);
    kvx::DisplayList spriteDisplayList;
    displayList_ = &spriteDisplayList;
    currentFrame_ = std::make_unique<CSWFFrame>();

    const bool walked = Walk(true, depth + 1, recordEnd);

    header_ = outerHeader;
    in_ = outerBody;
    currentSpriteIndex_ = outerSpriteIndex;
    currentSprite_ = outerSprite;
    displayList_ = outerDisplayList;
    currentFrame_ = std::move(outerFrame);
    return walked;
}

} // namespace kvx
