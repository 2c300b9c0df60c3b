// DefineButton, DefineButton2, DefineButtonSound and DefineButtonCxform:
// one record per button with the characters of its states and its bounds,
// the button's actions as action segments, and the sounds of its state
// changes as dependencies.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"
#include "swf/records/filter_list.h"

namespace {


// BUTTONRECORD flags besides the states.
constexpr uint8_t kHasBlendMode = 0x20;
constexpr uint8_t kHasFilterList = 0x10;

constexpr uint8_t kTrackAsMenu = 0x01;

// SOUNDINFO flags.
constexpr uint8_t kHasEnvelope = 0x08;
constexpr uint8_t kHasLoops = 0x04;
constexpr uint8_t kHasOutPoint = 0x02;
constexpr uint8_t kHasInPoint = 0x01;

constexpr unsigned kSoundStates = 4;

} // namespace

// A character of a second record of the same button is not linked again:
// its name and the bounds keep what the first record gave.
void kvx::TagWalker::ParseButtonRecord(uint8_t flags, bool withColorTransform)
{
    CSWFSpriteTag& button = *currentButton_;
    const uint16_t id = GetWord();
    GetWord();  // depth
    SWFMatrix matrix;
    GetMatrix(matrix);
    if (withColorTransform) {
        SWFCxform transform;
        GetCxform(transform, true);
    }
    if (flags & kHasFilterList) {
        ReadFilterList(Bytes());
    }
    if (flags & kHasBlendMode) GetByte();
    if (id == 0) return;
    button.referencedIds.insert(id);
    if (button.FindById(id, false)) return;
    CSWFTag* shown = FindCharacter(id);
    if (!shown || shown == movie_.root_.get()) return;
    shown->placingTimelines.insert(button.characterId);
    shown->name = kvx::ButtonStateText(flags);
    button.AddChild(shown);
    // The bounds start at the origin and widen to every state character.
    kvx::TwipsRect rect = shown->bounds;
    matrix.TransformRect(rect);
    button.bounds = kvx::Union(button.bounds, rect);
}

void kvx::TagWalker::ReadButtonRecords(bool withColorTransform)
{
    while (RecordHasBytes(1)) {
        const uint8_t flags = GetByte();
        if (flags == 0) return;
        ParseButtonRecord(flags, withColorTransform);
    }
}

// The actions after the records are one segment, possibly empty.
void kvx::TagWalker::OnDefineButton()
{
    const uint64_t idPosition = GetReadPosition();
    currentCharacterId_ = GetWord();
    currentButton_ = static_cast<CSWFSpriteTag*>(AddRootRecord(std::make_unique<CSWFSpriteTag>(
        currentCharacterId_, TagCode::DefineButton, pendingSequence_, header_.pendingStart, header_.pendingLength)));
    ReadButtonRecords(false);
    const uint64_t actions = GetReadPosition();
    AddScriptBlock(ASK_BUTTON, 0, int64_t(header_.recordEnd) - int64_t(actions), currentButton_, *currentButton_,
                     uint32_t(actions - idPosition), 0, -1, 0);
}

// Each condition record is a segment with its condition word; the last,
// of size 0, takes the actions up to the record end. An action offset of 0,
// or one pointing back into the button records, gives none.
void kvx::TagWalker::OnDefineButton2()
{
    const uint64_t idPosition = GetReadPosition();
    currentCharacterId_ = GetWord();
    CSWFSpriteTag& button = *static_cast<CSWFSpriteTag*>(AddRootRecord(std::make_unique<CSWFSpriteTag>(
        currentCharacterId_, TagCode::DefineButton2, pendingSequence_, header_.pendingStart, header_.pendingLength)));
    currentButton_ = &button;
    button.AddProperty("Track As", (GetByte() & kTrackAsMenu) ? "Menu" : "Button");
    const uint64_t offsetPosition = GetReadPosition();
    const uint64_t actionsStart = offsetPosition + GetWord();
    ReadButtonRecords(true);

    const uint64_t end = header_.recordEnd;
    if (actionsStart < GetReadPosition() || actionsStart >= end) return;
    SetReadPosition(actionsStart);
    for (;;) {
        const uint64_t conditionPosition = GetReadPosition();
        const uint16_t size = GetWord();
        const uint64_t next = conditionPosition + size;
        if ((size == 0 && GetReadPosition() >= end) || next > end) return;
        const uint16_t condition = GetWord();
        const uint64_t actions = GetReadPosition();
        const int64_t length = int64_t(size == 0 ? end : next) - int64_t(actions);
        AddScriptBlock(ASK_BUTTON, condition, length, &button, button, uint32_t(actions - idPosition), 0, -1, 0);
        if (size == 0 || next >= end) return;
        SetReadPosition(next);
    }
}

void kvx::TagWalker::ReadSoundInfo()
{
    const uint8_t flags = GetByte();
    if (flags & kHasInPoint) GetDWord();
    if (flags & kHasOutPoint) GetDWord();
    if (flags & kHasLoops) GetWord();
    if (flags & kHasEnvelope) {
        const unsigned points = GetByte();
        for (unsigned point = 0; point < points && RecordHasBytes(1); ++point) {
            GetDWord();  // position
            GetWord();   // left level
            GetWord();   // right level
        }
    }
}

// The record is not linked to the button it names; its sequence is that
// button's id. States past the record end are not read.
void kvx::TagWalker::OnDefineButtonSound()
{
    const uint16_t buttonId = GetWord();
    CSWFTag& record = *AddRootRecord(std::make_unique<CSWFTag>(0, TagCode::DefineButtonSound, buttonId, header_.pendingStart,
                                                               header_.pendingLength));
    for (unsigned state = 0; state < kSoundStates && RecordHasBytes(2); ++state) {
        const uint16_t soundId = GetWord();
        record.referencedIds.insert(soundId);
        if (soundId == 0) continue;
        if (!record.FindById(soundId, false)) {
            CSWFTag* sound = FindCharacter(soundId);
            if (sound && sound != movie_.root_.get()) {
                sound->placingTimelines.insert(record.characterId);
                sound->name = kvx::ButtonSoundName(state);
                record.AddChild(sound);
            }
        }
        ReadSoundInfo();
    }
}

// Nothing of the colour transforms is kept.
void kvx::TagWalker::OnDefineButtonCxform()
{
    GetWord();  // the button id
    while (RecordHasBytes(1)) {
        SWFCxform transform;
        GetCxform(transform, false);
    }
}
