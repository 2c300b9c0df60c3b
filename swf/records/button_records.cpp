/*
 * Reads the bodies of four button tags, front to back, from a RecordReader into typed values. Both
 * button definitions share one loop over button records, which consumes the 0 flags byte that ends
 * them. DefineButton takes what follows whole as its actions, while DefineButton2 seeks to its
 * action offset and cuts the rest into condition records. The sound and colour transform readers
 * share nothing with that path but the reader.
 */
#include "swf/records/button_records.h"

#include "swf/records/record_reader.h"

namespace kvx {

namespace {

constexpr uint8_t kTrackAsMenu = 0x01;
constexpr unsigned kSoundStates = 4;

ButtonRecord ReadButtonRecord(RecordReader& in, uint8_t flags, bool withColorTransform)
{
    ButtonRecord record;
    record.flags = flags;
    record.characterId = in.U16();
    record.depth = in.U16();
    record.matrix = in.Matrix();
    if (withColorTransform) record.colorTransform = in.Cxform(true);
    if (flags & kButtonHasFilterList) record.filters = ReadFilterList(in);
    if (flags & kButtonHasBlendMode) record.blendMode = in.U8();
    return record;
}

std::vector<ButtonRecord> ReadButtonRecords(RecordReader& in, bool withColorTransform)
{
    std::vector<ButtonRecord> records;
    while (!in.AtEnd()) {
        const uint8_t flags = in.U8();
        if (flags == 0) break;
        records.push_back(ReadButtonRecord(in, flags, withColorTransform));
    }
    return records;
}

std::vector<ButtonCondAction> ReadButtonCondActions(RecordReader& in)
{
    std::vector<ButtonCondAction> list;
    const uint64_t end = in.Size();
    for (;;) {
        const uint64_t start = in.Position();
        ButtonCondAction action;
        action.size = in.U16();
        // The size counts from its own field: a record at 20 with size 10 has its condition at 22,
        // its actions from 24 to 29 and its successor at 30.
        const uint64_t next = start + action.size;
        if ((action.size == 0 && in.Position() >= end) || next > end) return list;
        action.condition = in.U16();
        const uint64_t actionsStart = in.Position();
        const uint64_t actionsEnd = action.size == 0 ? end : next;
        // A size of 1 to 3 ends before the actions could start, and the unsigned difference passed
        // to Bytes would wrap to a huge length.
        if (actionsEnd >= actionsStart) {
            action.actions = in.Bytes(actionsEnd - actionsStart);
            list.push_back(action);
        }
        if (action.size == 0 || next >= end) return list;
        in.Seek(next);
    }
}

} // namespace

DefineButtonRecord ReadDefineButton(RecordReader& in)
{
    DefineButtonRecord button;
    button.id = in.U16();
    button.records = ReadButtonRecords(in, false);
    if (!in.Overran()) button.actions = in.Rest();
    return button;
}

DefineButton2Record ReadDefineButton2(RecordReader& in)
{
    DefineButton2Record button;
    button.id = in.U16();
    button.trackAsMenu = in.U8() & kTrackAsMenu;
    const uint64_t offsetField = in.Position();
    button.actionOffset = in.U16();
    button.records = ReadButtonRecords(in, true);
    const uint64_t actionsStart = offsetField + button.actionOffset;
    // The offset counts from its own field, so 0 gives offsetField itself, which lies before the
    // current position and is caught by the first test.
    if (actionsStart < in.Position() || actionsStart >= in.Size()) return button;
    in.Seek(actionsStart);
    button.conditions = ReadButtonCondActions(in);
    return button;
}

DefineButtonSoundRecord ReadDefineButtonSound(RecordReader& in)
{
    DefineButtonSoundRecord record;
    record.buttonId = in.U16();
    for (unsigned state = 0; state < kSoundStates && in.Left() >= 2; ++state) {
        ButtonSound& sound = record.sounds.emplace_back();
        sound.soundId = in.U16();
        // An id of 0 has no sound info behind it, but its entry stays in the list so that an index
        // keeps meaning the same state change.
        if (sound.soundId != 0) sound.info = ReadSoundInfo(in);
    }
    return record;
}

DefineButtonCxformRecord ReadDefineButtonCxform(RecordReader& in)
{
    DefineButtonCxformRecord record;
    record.buttonId = in.U16();
    record.colorTransform = in.Cxform(false);
    return record;
}

} // namespace kvx
