// DefineButton, DefineButton2, DefineButtonSound and DefineButtonCxform:
// one record per button with the characters of its states and its bounds,
// the button's actions as action segments, and the sounds of its state
// changes as dependencies.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"
#include "swf/parse/media_properties.h"
#include "swf/records/button_records.h"

// A character of a second record of the same button is not linked again:
// its name and the bounds keep what the first record gave.
namespace kvx {

void TagWalker::LinkButtonRecord(const ButtonRecord& record)
{
    CSWFSpriteTag& button = *currentButton_;
    const uint16_t id = record.characterId;
    if (id == 0) return;
    button.referencedIds.insert(id);
    if (button.FindById(id, false)) return;
    CSWFTag* shown = FindCharacter(id);
    if (!shown || shown == movie_.root_.get()) return;
    shown->placingTimelines.insert(button.characterId);
    shown->name = kvx::ButtonStateText(record.flags);
    button.AddChild(shown);
    // The bounds start at the origin and widen to every state character.
    kvx::TwipsRect rect = shown->bounds;
    record.matrix.TransformRect(rect);
    button.bounds = kvx::Union(button.bounds, rect);
}

// The action offset counts from the button id, the record's first byte.
void TagWalker::AddButtonActions(CSWFSpriteTag& button, uint32_t condition, ByteView actions)
{
    button.AddActionBlock(BlockOver(actions, ASK_BUTTON, condition, button, 0));
}

// The actions after the records are one segment, possibly empty.
void TagWalker::OnDefineButton()
{
    const DefineButtonRecord read = ReadDefineButton(Bytes());
    currentCharacterId_ = read.id;
    currentButton_ = static_cast<CSWFSpriteTag*>(AddRootRecord(std::make_unique<CSWFSpriteTag>(
        currentCharacterId_, TagCode::DefineButton, pendingSequence_, header_.pendingStart, header_.pendingLength)));
    for (const ButtonRecord& record : read.records) LinkButtonRecord(record);
    if (read.actions) AddButtonActions(*currentButton_, 0, *read.actions);
}

// Each condition record is a segment with its condition word.
void TagWalker::OnDefineButton2()
{
    const DefineButton2Record read = ReadDefineButton2(Bytes());
    currentCharacterId_ = read.id;
    CSWFSpriteTag& button = *static_cast<CSWFSpriteTag*>(AddRootRecord(std::make_unique<CSWFSpriteTag>(
        currentCharacterId_, TagCode::DefineButton2, pendingSequence_, header_.pendingStart, header_.pendingLength)));
    currentButton_ = &button;
    AddButtonProperties(button, read);
    for (const ButtonRecord& record : read.records) LinkButtonRecord(record);
    for (const ButtonCondAction& action : read.conditions) AddButtonActions(button, action.condition, action.actions);
}

// The record is not linked to the button it names; its sequence is that
// button's id.
void TagWalker::OnDefineButtonSound()
{
    const DefineButtonSoundRecord read = ReadDefineButtonSound(Bytes());
    CSWFTag& record = *AddRootRecord(std::make_unique<CSWFTag>(0, TagCode::DefineButtonSound, read.buttonId,
                                                               header_.pendingStart, header_.pendingLength));
    for (unsigned state = 0; state < read.sounds.size(); ++state) {
        const uint16_t soundId = read.sounds[state].soundId;
        record.referencedIds.insert(soundId);
        if (soundId == 0 || record.FindById(soundId, false)) continue;
        CSWFTag* sound = FindCharacter(soundId);
        if (!sound || sound == movie_.root_.get()) continue;
        sound->placingTimelines.insert(record.characterId);
        sound->name = kvx::ButtonSoundName(state);
        record.AddChild(sound);
    }
}

// Makes no record: the colour transform is the movie model's to read.
void TagWalker::OnDefineButtonCxform() {}

} // namespace kvx
