// DefineSound, the stream-sound heads with their blocks, and StartSound:
// what each sound is, and which head each stream block belongs to. The
// sound data itself stays in the movie until a sound is decoded.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/media_properties.h"
#include "swf/records/sound_records.h"

namespace kvx {

void TagWalker::OnDefineSound()
{
    const DefineSoundRecord sound = ReadDefineSound(Bytes());
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(sound.id, TagCode::DefineSound, pendingSequence_,
                                                              header_.pendingStart, header_.pendingLength));
    AddSoundProperties(*record, sound);
}

void TagWalker::OnSoundStreamHeadN(int version)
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
    AddSoundProperties(*record, ReadSoundStreamHead(Bytes()));
}

// Blocks before any head of their timeline belong to no head.
void TagWalker::OnSoundStreamBlock(uint32_t frameNumber)
{
    auto owned = std::make_unique<CSWFTag>(0, TagCode::SoundStreamBlock, uint16_t(frameNumber), header_.pendingStart,
                                           header_.pendingLength);
    CSWFTag* head = currentSprite_ ? currentSprite_->FindStreamSoundHead() : mainStreamSoundHead_;
    if (head) head->AddChild(owned.get());
    AddRootRecord(std::move(owned));
}

// StartSound2 names its sound by class, which the walk does not resolve;
// the SOUNDINFO is the movie model's.
void TagWalker::OnStartSoundN(int version)
{
    AddFrameRecord(version == 2 ? TagCode::StartSound2 : TagCode::StartSound);
    if (version == 2) return;
    const uint16_t id = ReadStartSound(Bytes()).soundId;
    CSWFTag* sound = FindCharacter(id);
    if (currentSprite_ && id != 0) {
        currentSprite_->referencedIds.insert(id);
        if (sound && !currentSprite_->IdMap().contains(id)) currentSprite_->AddChild(sound);
    }
    if (sound) sound->placingTimelines.insert(currentSpriteIndex_);
}

} // namespace kvx
