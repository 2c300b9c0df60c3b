/*
 * Reads and writes the records that place characters, together with their clip actions. In
 * PlaceObject2 and PlaceObject3 the flags read first decide which later fields exist, so the order
 * of the tests is the stored order and must be the same in reader and writer. The movie version
 * sets the width of the event words in a clip action block, and that one width holds for the
 * header, the records and the end marker. Action bytes and strings stay views, so the bytes read
 * must outlive the records.
 */
#include "swf/records/placement_records.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

namespace kvx {

namespace {

uint32_t ReadEvents(RecordReader& in, bool wide)
{
    return wide ? in.U32() : in.U16();
}

// The narrow form drops the high half: 0x20000 would be written as 0, which a reader takes for the
// end marker. InClipLayout sorts out such records beforehand.
void WriteEvents(FBitStream& out, uint32_t events, bool wide)
{
    if (wide)
        out.WriteDWord(events);
    else
        out.WriteWord(uint16_t(events));
}

} // namespace

PlaceObjectRecord ReadPlaceObject(RecordReader& in)
{
    PlaceObjectRecord place;
    place.characterId = in.U16();
    place.depth = in.U16();
    place.matrix = in.Matrix();
    if (!in.AtEnd()) place.colorTransform = in.Cxform(false);
    return place;
}

ClipActions ReadClipActions(RecordReader& in, uint8_t swfVersion)
{
    const bool wide = WideClipEvents(swfVersion);
    ClipActions actions;
    in.U16();  // reserved
    actions.allEvents = ReadEvents(in, wide);
    while (!in.AtEnd()) {
        ClipActionRecord record;
        record.events = ReadEvents(in, wide);
        // An event word of zero is the end marker and has no length behind it.
        if (record.events == 0) break;
        uint32_t length = in.U32();
        // The position is tested first because reading the length may itself have run past the
        // end.
        if (in.Position() > in.Size() || length > in.Left()) {
            in.Seek(in.Size());
            break;
        }
        // The stored length includes the key byte: a length of 10 gives one key code and 9 action
        // bytes. With a length of 0 there is no key to read, and the test also keeps the decrement
        // from wrapping.
        if ((record.events & kClipEventKeyPress) && length > 0) {
            record.keyCode = in.U8();
            --length;
        }
        record.actions = in.Bytes(length);
        actions.records.push_back(record);
    }
    return actions;
}

void WriteClipActionRecord(FBitStream& out, const ClipActionRecord& record, uint8_t swfVersion)
{
    WriteEvents(out, record.events, WideClipEvents(swfVersion));
    // The key byte counts towards the length, as ReadClipActions expects. A key code belongs with
    // the kClipEventKeyPress bit; without that bit it would be read back as the first action byte.
    out.WriteDWord(uint32_t(record.actions.size() + (record.keyCode ? 1 : 0)));
    if (record.keyCode) out.WriteByte(*record.keyCode);
    out.Append(record.actions.data(), record.actions.size());
}

void WriteClipActions(FBitStream& out, const ClipActions& actions, uint8_t swfVersion, ByteView storedRecords)
{
    const bool wide = WideClipEvents(swfVersion);
    out.WriteWord(0);
    WriteEvents(out, actions.allEvents, wide);
    for (const ClipActionRecord& record : actions.records) WriteClipActionRecord(out, record, swfVersion);
    // The stored records must come without their own end marker, since a zero event word here
    // would end the list early. The combined events above are written as given, not gathered from
    // either set of records.
    out.Append(storedRecords.data(), storedRecords.size());
    WriteEvents(out, 0, wide);
}

std::optional<ClipActionRecord> InClipLayout(const ClipActionRecord& record, uint8_t swfVersion)
{
    if (WideClipEvents(swfVersion)) return record;
    ClipActionRecord narrow = record;
    // Events 0x20001 become 0x0001 without a key, while 0x20000 alone leaves nothing and gives no
    // record.
    narrow.events &= 0xFFFF;
    narrow.keyCode.reset();
    if (narrow.events == 0) return std::nullopt;
    return narrow;
}

ByteView StoredClipEventRecords(ByteView block, uint8_t swfVersion)
{
    const bool wide = WideClipEvents(swfVersion);
    const uint64_t eventBytes = wide ? 4 : 2;
    RecordReader in(block);
    // The header is the reserved word and the combined events: 6 bytes in the wide layout, 4 in
    // the narrow one.
    in.Skip(2 + eventBytes);
    uint64_t length = in.Left();
    if (length >= eventBytes) {
        RecordReader marker(block);
        // The length test above keeps this subtraction from going below zero and the marker from
        // overlapping the header. A wide block of 30 bytes ending in a zero word yields 30 - 6 - 4
        // = 20 bytes.
        marker.Seek(block.size() - eventBytes);
        if (ReadEvents(marker, wide) == 0) length -= eventBytes;
    }
    return in.Bytes(length);
}

PlaceObject2Record ReadPlaceObject2(RecordReader& in, int placeVersion, uint8_t swfVersion)
{
    const bool version3 = placeVersion == 3;
    PlaceObject2Record place;
    // For PlaceObject2 the single byte is widened, so the flags of the high byte are all clear.
    place.flags = version3 ? in.U16() : in.U8();
    const auto has = [&place](uint16_t flag) { return (place.flags & flag) != 0; };
    place.depth = in.U16();
    if (version3 && has(kPlaceHasClassName)) place.className = in.String();
    if (has(kPlaceHasCharacter)) place.characterId = in.U16();
    if (has(kPlaceHasMatrix)) place.matrix = in.Matrix();
    if (has(kPlaceHasColorTransform)) place.colorTransform = in.Cxform(true);
    if (has(kPlaceHasRatio)) place.ratio = in.U16();
    if (has(kPlaceHasName)) place.name = in.String();
    if (has(kPlaceHasClipDepth)) place.clipDepth = in.U16();
    if (version3) {
        if (has(kPlaceHasFilterList)) place.filters = ReadFilterList(in);
        if (has(kPlaceHasBlendMode)) place.blendMode = in.U8();
        if (has(kPlaceHasCacheAsBitmap)) place.bitmapCache = in.U8();
        if (has(kPlaceHasVisible)) place.visible = in.U8();
        if (has(kPlaceHasBackgroundColor)) place.backgroundColor = in.Color(true);
    }
    if (has(kPlaceHasClipActions)) {
        // A copy of the reader takes the raw block, so the original still stands at its start when
        // the same bytes are parsed.
        RecordReader block = in;
        place.clipActionBytes = block.Rest();
        place.clipActions = ReadClipActions(in, swfVersion);
    }
    return place;
}

void WritePlaceObject2(FBitStream& out, const PlaceObject2Record& place, uint8_t swfVersion,
                       const PlaceObject2Layout& layout)
{
    const auto has = [&place](uint16_t flag) { return (place.flags & flag) != 0; };
    // The cast keeps the flags that PlaceObject2 has. Fields of the high byte, such as class name
    // and filters, are not written even when the record holds them.
    out.WriteByte(uint8_t(place.flags));
    out.WriteWord(place.depth);
    if (has(kPlaceHasCharacter)) out.WriteWord(place.characterId);
    if (has(kPlaceHasMatrix)) {
        // A replacement runs just when its flag is set, and at the field's place in the order; it
        // has to write the complete field.
        if (layout.matrix)
            layout.matrix(out);
        else
            WriteMatrix(out, place.matrix);
    }
    if (has(kPlaceHasColorTransform)) {
        if (layout.colorTransform)
            layout.colorTransform(out);
        else
            WriteCxform(out, place.colorTransform, true);
    }
    if (has(kPlaceHasRatio)) out.WriteWord(place.ratio);
    if (has(kPlaceHasName)) out.WriteString(place.name);
    if (has(kPlaceHasClipDepth)) out.WriteWord(place.clipDepth);
    if (has(kPlaceHasClipActions)) WriteClipActions(out, place.clipActions, swfVersion, layout.storedClipEvents);
}

} // namespace kvx
