#include "swf/parse/swf_parse.h"

#include "swf/parse/tag_walker.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kvx {

CSWFParse::CSWFParse()
{
    ClearMovie();
}

CSWFParse::~CSWFParse() = default;

void CSWFParse::ClearMovie()
{
    CSWFBaseParse::ClearMovie();
    abcBlocks_.clear();
    shortRecords_.clear();
    frameLabels_.clear();
    namedInstanceFrames_.clear();
    mainDisplayList_.clear();
    lastInstanceName_.clear();
    openFrame_.reset();
    rootRecords_.clear();
    root_ = std::make_unique<CSWFSpriteTag>(0, TagCode::MovieRoot, 0, 0, 0);
    counters_.fill(0);
}

uint8_t CSWFParse::HasProductInfo(uint8_t ask) const
{
    if (productInfoOverridden_) return productInfoOverride_;
    return ask != 0 && hasProductInfo_ ? 1 : 0;
}

// Kept for the parser's life, whatever movie it reads next.
void CSWFParse::SetProductInfoOverride(uint8_t value)
{
    productInfoOverridden_ = true;
    productInfoOverride_ = value;
}

CSWFTag* CSWFParse::FindCharacter(uint16_t id) const
{
    if (id == root_->characterId) return root_.get();
    const auto& index = root_->IdMap();
    const auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

CSWFTag* CSWFParse::AddRootRecord(std::unique_ptr<CSWFTag> record)
{
    CSWFTag* added = record.get();
    rootRecords_.push_back(std::move(record));
    root_->AddChild(added);
    return added;
}

// Sprites are walked by the walk of the timeline that holds them.
bool CSWFParse::WalkTags(bool, int, uint32_t)
{
    kvx::TagWalker walker(*this);
    return walker.WalkMovie();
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

} // namespace kvx
