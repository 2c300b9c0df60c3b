// PlaceObject, PlaceObject2 and PlaceObject3 with their clip actions.
// Strings and action bytes are views into the bytes read (byte_view.h).
#pragma once

#include "swf/records/byte_view.h"
#include "swf/records/filter_list.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kvx {

class FBitStream;

// The flag bytes of PlaceObject2 and PlaceObject3 as one little-endian word.
enum PlaceFlag : uint16_t {
    kPlaceMove = 0x0001,
    kPlaceHasCharacter = 0x0002,
    kPlaceHasMatrix = 0x0004,
    kPlaceHasColorTransform = 0x0008,
    kPlaceHasRatio = 0x0010,
    kPlaceHasName = 0x0020,
    kPlaceHasClipDepth = 0x0040,
    kPlaceHasClipActions = 0x0080,
    kPlaceHasFilterList = 0x0100,
    kPlaceHasBlendMode = 0x0200,
    kPlaceHasCacheAsBitmap = 0x0400,
    kPlaceHasClassName = 0x0800,
    kPlaceHasImage = 0x1000,
    kPlaceHasVisible = 0x2000,
    kPlaceHasBackgroundColor = 0x4000,
};

class RecordReader;

// PlaceObject. The colour transform is there when the record has bytes
// left after the matrix.
struct PlaceObjectRecord {
    uint16_t characterId = 0;
    uint16_t depth = 0;
    SWFMatrix matrix;
    std::optional<SWFCxform> colorTransform;
    friend bool operator==(const PlaceObjectRecord&, const PlaceObjectRecord&) = default;
};

PlaceObjectRecord ReadPlaceObject(RecordReader& in);

inline constexpr uint32_t kClipEventKeyPress = 0x20000;

// Movies before SWF 6 store 16-bit event flags, later ones 32-bit flags.
inline bool WideClipEvents(uint8_t swfVersion)
{
    return swfVersion >= 6;
}

// A CLIPACTIONRECORD.
struct ClipActionRecord {
    uint32_t events = 0;
    // The key of a keyPress event, which leads the actions when the record
    // has bytes; there is none in the 16-bit layout.
    std::optional<uint8_t> keyCode;
    ByteView actions;
    friend bool operator==(const ClipActionRecord&, const ClipActionRecord&) = default;
};

// CLIPACTIONS: the events of all records, then the records.
struct ClipActions {
    uint32_t allEvents = 0;
    std::vector<ClipActionRecord> records;
    friend bool operator==(const ClipActions&, const ClipActions&) = default;
};

// The record list ends at its end marker, at the reader's end, or before a
// record whose actions run past the reader's end (the reader then stands
// at its end).
ClipActions ReadClipActions(RecordReader& in, uint8_t swfVersion);
void WriteClipActionRecord(FBitStream& out, const ClipActionRecord& record, uint8_t swfVersion);
// storedRecords: event records in the same layout, copied after the typed
// ones as they are stored.
void WriteClipActions(FBitStream& out, const ClipActions& actions, uint8_t swfVersion, ByteView storedRecords = {});
// The record in the layout of the version: the 16-bit layout keeps the low
// events and no key code; a record with no event left has no place there.
std::optional<ClipActionRecord> InClipLayout(const ClipActionRecord& record, uint8_t swfVersion);
// The event records of a stored CLIPACTIONS block without its header and
// end marker, as a re-save in the same layout copies them.
ByteView StoredClipEventRecords(ByteView block, uint8_t swfVersion);

// PlaceObject2, and PlaceObject3 whose fields it extends. The flags say
// which fields the record holds; PlaceObject2 has the low byte alone.
struct PlaceObject2Record {
    uint16_t flags = 0;
    uint16_t depth = 0;
    std::string_view className;  // PlaceObject3
    uint16_t characterId = 0;
    SWFMatrix matrix;
    SWFCxform colorTransform;
    uint16_t ratio = 0;
    std::string_view name;
    uint16_t clipDepth = 0;
    // PlaceObject3: the cache, visible and background fields stand between
    // the blend mode and the clip actions, as movies store them.
    FilterList filters;
    uint8_t blendMode = 0;
    uint8_t bitmapCache = 0;
    uint8_t visible = 0;
    uint32_t backgroundColor = 0;  // 0xAARRGGBB
    ClipActions clipActions;
    // The whole CLIPACTIONS as stored, up to the end of the record.
    ByteView clipActionBytes;
    friend bool operator==(const PlaceObject2Record&, const PlaceObject2Record&) = default;
};

// placeVersion: 2 for PlaceObject2, 3 for PlaceObject3.
PlaceObject2Record ReadPlaceObject2(RecordReader& in, int placeVersion, uint8_t swfVersion);

// What a writer promises beyond the record's values: a part given here is
// written in place of the record's own matrix or colour transform (keeping
// the writer's explicit flags and sizes), and stored clip event records
// follow the typed ones.
struct PlaceObject2Layout {
    std::function<void(FBitStream&)> matrix;
    std::function<void(FBitStream&)> colorTransform;
    ByteView storedClipEvents;
};

// PlaceObject2; the clip actions in the layout of the movie's version.
void WritePlaceObject2(FBitStream& out, const PlaceObject2Record& place, uint8_t swfVersion,
                       const PlaceObject2Layout& layout = {});

} // namespace kvx
