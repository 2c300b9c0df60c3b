// Handlers that close frames and walk sprites.
#include "swf/parse/swf_parse.h"

void CSWFParse::OnShowFrame(uint32_t frameNumber, uint32_t recordEnd)
{
    currentFrame_->recordOffset = header_.recordStart;
    currentFrame_->recordLength = recordEnd - header_.recordStart;
    currentFrame_->frameNumber = frameNumber;
    CSWFSpriteTag* timeline = currentSprite_ ? currentSprite_ : root_.get();
    timeline->AddFrame(std::move(currentFrame_));
    currentFrame_ = std::make_unique<CSWFFrame>();
}

void CSWFParse::OnEnd()
{
    if (!currentSprite_) return;
    currentSprite_ = nullptr;
    currentSpriteIndex_ = -1;
}

// The nested walk sees the sprite's own timeline; afterwards the outer
// walk continues exactly where it was.
bool CSWFParse::OnDefineSprite(int depth, uint32_t recordEnd)
{
    CountResource(ResourceCounter::Sprite);
    const TagHeaderState outerHeader = header_;
    const int outerSpriteIndex = currentSpriteIndex_;
    CSWFSpriteTag* const outerSprite = currentSprite_;
    std::unique_ptr<CSWFFrame> outerFrame = std::move(currentFrame_);
    currentFrame_ = std::make_unique<CSWFFrame>();

    const bool walked = WalkTags(true, depth + 1, recordEnd);

    header_ = outerHeader;
    currentSpriteIndex_ = outerSpriteIndex;
    currentSprite_ = outerSprite;
    currentFrame_ = std::move(outerFrame);
    return walked;
}
