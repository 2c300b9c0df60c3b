// DefineSound, the stream-sound heads with their blocks, and StartSound:
// what each sound is, and which head each stream block belongs to. The
// sound data itself stays in the movie until a sound is decoded.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/media_texts.h"

namespace {

constexpr unsigned kMp3 = 2;

// The format byte shared by DefineSound and the stream-sound heads: format
// (4 bits), rate (2), size (1), type (1).
void AddFormatProperties(CSWFTag& record, uint8_t format)
{
    record.AddProperty("Compressed Format", std::string(GetSoundFormatName(format >> 4)));
    record.AddProperty("Sample Rate", std::string(GetSoundRateName(format >> 2)));
    record.AddProperty("Sample Type", std::string(GetSoundTypeName(format & 1)));
    record.AddProperty("Sample Size", std::string(GetSoundSizeName(format & 2)));
}

} // namespace

void kvx::TagWalker::OnDefineSound()
{
    const uint16_t id = GetWord();
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(id, TagCode::DefineSound, pendingSequence_, header_.pendingStart, header_.pendingLength));
    AddFormatProperties(*record, GetByte());
    record->AddProperty("Sample Count", GetDWord());
}

void kvx::TagWalker::OnSoundStreamHeadN(int version)
{
    const uint16_t code = version == 0 ? TagCode::SoundStreamHead : TagCode::SoundStreamHead2;
    auto owned = std::make_unique<CSWFTag>(0, code, pendingSequence_, header_.pendingStart, header_.pendingLength);
    CSWFTag* record = owned.get();
    if (currentSprite_)
        currentSprite_->AddChild(record);
    else
        mainStreamSoundHead_ = record;
    AddRootRecord(std::move(owned));
    currentFrame_->streamSoundHead = record;

    const uint8_t playback = GetByte();
    const uint8_t format = GetByte();
    AddFormatProperties(*record, format);
    record->AddProperty("Average Sample Count", GetWord());
    if (format >> 4 == kMp3) record->AddProperty("MP3 Latency Seek", GetWord());
    record->AddProperty("Playback Rate", std::string(GetSoundRateName(playback >> 2)));
    record->AddProperty("Playback Type", std::string(GetSoundTypeName(playback & 1)));
    record->AddProperty("Playback Size", std::string(GetSoundSizeName(playback & 2)));
}

// Blocks before any head of their timeline belong to no head.
void kvx::TagWalker::OnSoundStreamBlock(uint32_t frameNumber)
{
    auto owned = std::make_unique<CSWFTag>(0, TagCode::SoundStreamBlock, uint16_t(frameNumber), header_.pendingStart,
                                           header_.pendingLength);
    CSWFTag* head = currentSprite_ ? currentSprite_->FindStreamSoundHead() : mainStreamSoundHead_;
    if (head) head->AddChild(owned.get());
    AddRootRecord(std::move(owned));
}

// The SOUNDINFO after the id, and StartSound2's class name, are not kept.
void kvx::TagWalker::OnStartSoundN(int version)
{
    AddFrameRecord(version == 2 ? TagCode::StartSound2 : TagCode::StartSound);
    if (version == 2) return;
    const uint16_t id = GetWord();
    CSWFTag* sound = FindCharacter(id);
    if (currentSprite_ && id != 0) {
        currentSprite_->referencedIds.insert(id);
        if (sound && !currentSprite_->IdMap().contains(id)) currentSprite_->AddChild(sound);
    }
    if (sound) sound->placingTimelines.insert(currentSpriteIndex_);
}
