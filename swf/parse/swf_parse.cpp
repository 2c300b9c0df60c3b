#include "swf/parse/swf_parse.h"

#include "util/progress_subjects.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr std::string_view kCounterNames[kResourceCounterCount] = {
    "sprite", "shape", "button", "font", "text", "image",
    "sound", "bsound", "mshape", "jtable", "streamsound",
};

constexpr uint16_t kDefineSprite = 39;
constexpr uint32_t kShortHeader = 2;

} // namespace

std::string_view GetResourceCounterName(ResourceCounter counter)
{
    return counter < ResourceCounter::None ? kCounterNames[size_t(counter)] : std::string_view();
}

CSWFParse::CSWFParse()
{
    ClearMovie();
}

CSWFParse::~CSWFParse() = default;

void CSWFParse::ClearMovie()
{
    CSWFBaseParse::ClearMovie();
    abcBlocks_.clear();
    frameLabels_.clear();
    namedInstanceFrames_.clear();
    mainDisplayList_.clear();
    displayList_ = &mainDisplayList_;
    lastInstanceName_.clear();
    rootRecords_.clear();
    root_ = std::make_unique<CSWFSpriteTag>(0, kMovieRootCode, 0, 0, 0);
    currentFrame_ = std::make_unique<CSWFFrame>();
    currentSprite_ = nullptr;
    currentSpriteIndex_ = -1;
    currentCharacterId_ = 0;
    pendingSequence_ = 0;
    counters_.fill(0);
    exportCounter_ = 0;
    importCounter_ = 0;
    currentShape_ = nullptr;
    fillBits_ = lineBits_ = 0;
    fonts_.Clear();
    currentText_ = nullptr;
    textFontId_ = -1;
    textCharacters_.clear();
    currentButton_ = nullptr;
    mainStreamSoundHead_ = nullptr;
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

CSWFTag* CSWFParse::AddPlainRootRecord(uint16_t code)
{
    return AddRootRecord(std::make_unique<CSWFTag>(0, code, 0, header_.pendingStart, header_.pendingLength));
}

CSWFTag* CSWFParse::AddFrameRecord(uint16_t code)
{
    auto record = std::make_unique<CSWFTag>(0, code, 0, header_.recordStart, header_.recordEnd - header_.recordStart);
    CSWFTag* added = record.get();
    currentFrame_->AddTag(std::move(record));
    return added;
}

bool CSWFParse::PastRecordEnd() const
{
    const uint64_t position = GetReadPosition();
    return position > header_.recordEnd || (position == header_.recordEnd && !HasPendingBits());
}

void CSWFParse::CountResource(ResourceCounter counter)
{
    pendingSequence_ = uint16_t(++counters_[size_t(counter)] - 1);
}

int CSWFParse::ProgressValue(uint64_t position) const
{
    const double share = std::trunc(double(position) / double(movieSize_) * 40.0);
    return int(std::clamp(share, 0.0, 40.0));
}

bool CSWFParse::WalkTags(bool isSprite, int depth, uint32_t endOffset)
{
    WalkState walk;
    walk.isSprite = isSprite;
    walk.depth = depth;
    walk.endOffset = endOffset;
    if (isSprite) {
        currentCharacterId_ = GetWord();
        currentSpriteIndex_ = counters_[size_t(ResourceCounter::Sprite)] - 1;
        walk.sprite = std::make_unique<CSWFSpriteTag>(currentCharacterId_, kDefineSprite, uint16_t(currentSpriteIndex_),
                                                      header_.pendingStart, header_.pendingLength);
        currentSprite_ = walk.sprite.get();
        RegisterCharacterId(currentCharacterId_, false);
        GetWord();  // the frame count the sprite claims; the walk counts the real one
    } else {
        displayList_ = &mainDisplayList_;
        currentSprite_ = nullptr;
        currentSpriteIndex_ = -1;
        SetReadPosition(firstRecordPos_);
    }

    const std::shared_ptr<CSubject> subject = CSubjectManager::GetInstance().Find(kImportSwfSubject);
    for (;;) {
        const uint64_t position = GetReadPosition();
        if (subject) subject->Notify(ProgressValue(position));
        if (cancel_.load(std::memory_order_relaxed)) return AbandonWalk(walk);
        if (progress_) progress_(1, int(std::min<uint64_t>(position, INT_MAX)));
        walk.code = GetTagHeader();
        if (listener_) ReportVisit(walk);
        if (!Dispatch(walk)) return AbandonWalk(walk);
        SetReadPosition(header_.recordEnd);
        if (walk.code == 0) return true;
        if (isSprite && header_.recordEnd >= endOffset) {
            // A sprite without its own End ends with its record.
            EndTimeline(walk);
            return true;
        }
    }
}

void CSWFParse::EndTimeline(WalkState& walk)
{
    if (!currentFrame_->Records().empty()) {
        OnShowFrame(walk.frameNumber, header_.recordEnd);
        ++walk.frameNumber;
    }
    if (walk.sprite) {
        walk.sprite->AddProperty("Frame Count", walk.frameNumber);
        AddRootRecord(std::move(walk.sprite));
    }
    OnEnd();
}

bool CSWFParse::AbandonWalk(WalkState& walk)
{
    const CSWFSpriteTag* sprite = walk.sprite.get();
    if (!sprite) return false;
    const CSWFFrame* openFrame = currentFrame_.get();
    const auto inSprite = [&](const CSWFFrame* frame) { return frame->owner == sprite || frame == openFrame; };
    std::erase_if(frameLabels_, inSprite);
    std::erase_if(namedInstanceFrames_, inSprite);
    return false;
}

void CSWFParse::ReportVisit(const WalkState& walk) const
{
    const uint32_t span = header_.recordEnd > header_.recordStart ? header_.recordEnd - header_.recordStart : 0;
    const uint32_t headerLength = std::min(span, kShortHeader + (header_.longFormMark - header_.recordStart));
    const uint32_t bodyStart = header_.recordEnd - header_.bodyLength;
    const bool hasId = IsDefinitionTag(walk.code) && header_.bodyLength >= 2;
    listener_({walk.depth, header_.recordStart, headerLength, header_.bodyLength, walk.code,
               hasId ? int32_t(PeekWord(bodyStart)) : -1});
}
