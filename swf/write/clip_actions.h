// Clip event records of PlaceObject2. Movies before SWF 6 store 16-bit event
// flags, later ones 32-bit flags; records are written in the layout of the
// movie being built.
#pragma once

#include "swf/write/action_records.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class FBitStream;

class FClipActionRecord {
public:
    static constexpr uint32_t kKeyPress = 0x20000;

    // With noEndAction the list is written without its closing 0 byte.
    FClipActionRecord(uint32_t eventFlags, uint8_t keyCode, bool noEndAction = false)
        : eventFlags_(eventFlags), keyCode_(keyCode), noEndAction_(noEndAction) {}
    void AddAction(std::unique_ptr<FActionRecord> action);
    // The flags as written in the given layout.
    uint32_t EventFlags(bool wideEvents) const { return wideEvents ? eventFlags_ : eventFlags_ & 0xFFFF; }
    // The 16-bit layout has no key-press event: the key code is left out, and
    // a record with no event left is not written at all.
    void Write(FBitStream& out, bool wideEvents) const;

private:
    uint32_t eventFlags_;
    uint8_t keyCode_;
    bool noEndAction_;
    std::vector<std::unique_ptr<FActionRecord>> actions_;
};

namespace kvx {

inline bool WideClipEvents(uint8_t swfVersion)
{
    return swfVersion >= 6;
}

// Writes the event records of a raw CLIPACTIONS block (header, records, end
// marker) without header and end marker, and returns its all-events word. In
// the same layout the records are referenced as they are; otherwise each is
// rebuilt in the target layout (records running past the block are dropped).
uint32_t WriteRawClipEvents(FBitStream& out, std::span<const uint8_t> raw, bool sourceWide, bool targetWide);

} // namespace kvx
