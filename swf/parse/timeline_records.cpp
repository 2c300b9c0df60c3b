#include "swf/parse/timeline_records.h"

CSWFFrame::~CSWFFrame() = default;

CSWFSpriteTag::~CSWFSpriteTag() = default;

void CSWFSpriteTag::AddFrame(std::unique_ptr<CSWFFrame> frame)
{
    frame->owner = this;
    frames_.push_back(std::move(frame));
}
