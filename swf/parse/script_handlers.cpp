// DoAction, DoInitAction, DoABC and DoABC2, and the segments of button and
// clip actions: one action segment per block of ActionScript 1/2 bytes,
// pointing into the movie buffer, and one AS3AbcFile per ActionScript 3
// block, which keeps a copy. Nothing is decompiled unless asked.
#include "swf/parse/swf_parse.h"

#include "as3/abc_file.h"

namespace {

constexpr uint16_t kDoAction = 12;
constexpr uint16_t kDefineSprite = 39;
constexpr uint16_t kDoInitAction = 59;
// Both ABC forms, DoABC (72) and DoABC2 (82), leave a record of code 82.
constexpr uint16_t kAbcRecord = 82;
constexpr uint8_t kActionRecords = 1;  // the byte-code kind of ActionScript 1/2
constexpr uint32_t kInitActionOffset = 2;  // the actions follow the sprite id

} // namespace

std::unique_ptr<CSWFActionSegment> CSWFParse::MakeSegment(uint8_t kind, uint32_t eventFlags, uint64_t length,
                                                          CSWFTag* owner, uint32_t actionOffset, uint8_t keyCode) const
{
    const std::span<const uint8_t> bytes = GetBufferBytes(GetReadPosition(), length);
    return std::make_unique<CSWFActionSegment>(bytes.data(), uint32_t(bytes.size()), version_, kind, eventFlags,
                                               owner, actionOffset, keyCode, kActionRecords);
}

void CSWFParse::DecompileIfAsked(CSWFActionSegment& segment) const
{
    if (decompileWhileParsing_) segment.GetDecompiledText(1, 0, 4);
}

void CSWFParse::OnDoAction(int64_t bodyLength)
{
    if (bodyLength < 0) return;
    CSWFTag* record = AddFrameRecord(kDoAction);
    std::unique_ptr<CSWFActionSegment> segment = MakeSegment(ASK_FRAME, 0, uint64_t(bodyLength), record, 0, 0);
    DecompileIfAsked(*segment);
    currentFrame_->AddActionSegment(std::move(segment));
}

void CSWFParse::AddScriptSegment(uint8_t kind, uint32_t eventFlags, int64_t length, CSWFTag* owner,
                                 CSWFSpriteTag& spriteRecord, uint32_t actionOffset, uint8_t keyCode,
                                 int32_t spriteId, uint16_t frame)
{
    if (length < 0) return;
    std::unique_ptr<CSWFActionSegment> segment =
        MakeSegment(kind, eventFlags, uint64_t(length), owner, actionOffset, keyCode);
    if (spriteId >= 0) segment->SetSpriteAndFrame(uint16_t(spriteId), frame);
    DecompileIfAsked(*segment);
    spriteRecord.AddActionSegment(std::move(segment));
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
    std::unique_ptr<CSWFActionSegment> segment =
        MakeSegment(ASK_INIT_CLIP, 0, uint64_t(length), record, kInitActionOffset, initOrder);
    segment->SetSpriteAndFrame(spriteId, 0);
    DecompileIfAsked(*segment);
    sprite->AddActionSegment(std::move(segment));
}

// The block is read later, by whoever wants its classes; for DoABC2 the
// flags and name before the ABC data are the block reader's to skip.
void CSWFParse::OnDoAbc(int64_t bodyLength, uint16_t code)
{
    if (bodyLength < 0) return;
    scriptVersion_ = 2;
    CSWFTag* record = AddPlainRootRecord(kAbcRecord);
    const std::span<const uint8_t> bytes = GetBufferBytes(GetReadPosition(), uint64_t(bodyLength));
    abcFiles_.push_back(std::make_unique<AS3AbcFile>(GetBufferData(), size_t(bytes.data() - GetBufferData()),
                                                     bytes.size(), code, record));
}

std::vector<kvx::SegmentPlace> CSWFParse::GetActionSegments() const
{
    std::vector<CSWFSpriteTag*> holders = {root_.get()};
    for (const auto& record : rootRecords_)
        if (auto* holder = dynamic_cast<CSWFSpriteTag*>(record.get())) holders.push_back(holder);
    std::vector<kvx::SegmentPlace> places;
    for (CSWFSpriteTag* holder : holders) {
        for (const auto& segment : holder->ActionSegments()) places.push_back({holder, nullptr, segment.get()});
        for (const auto& frame : holder->Frames())
            for (const auto& segment : frame->ActionSegments()) places.push_back({holder, frame.get(), segment.get()});
    }
    return places;
}

// A walk that was cancelled leaves the main timeline's last frame open.
void CSWFParse::DetachSegments()
{
    for (const kvx::SegmentPlace& place : GetActionSegments()) place.segment->DetachData();
    for (const auto& segment : currentFrame_->ActionSegments()) segment->DetachData();
}

bool CSWFParse::ParseAndRelease(const std::string& path)
{
    const bool parsed = CSWFBaseParse::ParseAndRelease(path);
    DetachSegments();
    return parsed;
}
