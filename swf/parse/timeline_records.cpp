/*
 * Fills frames and timelines while keeping their summary flags in step with what is added.
 */
#include "swf/parse/timeline_records.h"

namespace kvx {

CSWFFrame::~CSWFFrame() = default;

void CSWFFrame::AddCharacter(CSWFCharacter entry)
{
    if (entry.isNew && !entry.value->name.empty()) hasNamedInstance = true;
    characters_.push_back(std::move(entry));
}

void CSWFFrame::AddLabel(std::string name)
{
    // A separate flag marks the label as taken, so even an empty first label keeps later ones out.
    if (hasLabel_) return;
    label_ = std::move(name);
    hasLabel_ = true;
}

void CSWFFrame::AddActionBlock(const kvx::ActionBlock& block)
{
    hasActions = true;
    blocks_.push_back(block);
}

CSWFSpriteTag::~CSWFSpriteTag() = default;

void CSWFSpriteTag::AddFrame(std::unique_ptr<CSWFFrame> frame)
{
    frame->owner = this;
    // Read once, on adding: blocks given to the frame afterwards would not mark the timeline.
    if (frame->hasActions) hasActions_ = true;
    frames_.push_back(std::move(frame));
}

void CSWFSpriteTag::AddActionBlock(const kvx::ActionBlock& block)
{
    hasActions_ = true;
    blocks_.push_back(block);
}

} // namespace kvx
