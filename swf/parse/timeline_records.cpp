#include "swf/parse/timeline_records.h"
#include "swf/records/tag_code.h"

CSWFFrame::~CSWFFrame() = default;

void CSWFFrame::AddCharacter(std::unique_ptr<CSWFCharacter> entry)
{
    if (entry->isNew && !entry->value->name.empty()) hasNamedInstance = true;
    characters_.push_back(std::move(entry));
}

const std::string* CSWFFrame::FindLabel() const
{
    for (const auto& record : records_)
        if (record->tagCode == TagCode::FrameLabel) return &record->name;
    return nullptr;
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
    if (frame->hasActions) hasActions_ = true;
    frames_.push_back(std::move(frame));
}

void CSWFSpriteTag::AddActionBlock(const kvx::ActionBlock& block)
{
    hasActions_ = true;
    blocks_.push_back(block);
}
