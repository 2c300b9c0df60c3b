// Clip event records of PlaceObject2, added by the caller. Movies before
// SWF 6 store 16-bit event flags, later ones 32-bit flags; records are
// written in the layout of the movie being built.
#pragma once

#include "swf/records/placement_records.h"
#include "swf/write/action_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class FBitStream;

class FClipActionRecord {
public:
    static constexpr uint32_t kKeyPress = kvx::kClipEventKeyPress;

    // With noEndAction the list is written without its closing 0 byte.
    FClipActionRecord(uint32_t eventFlags, uint8_t keyCode, bool noEndAction = false)
        : eventFlags_(eventFlags), keyCode_(keyCode), noEndAction_(noEndAction) {}
    void AddAction(std::unique_ptr<FActionRecord> action);
    // The record in the layout of the version; none when that layout leaves
    // it no event (the 16-bit one has no key-press event, nor a key code).
    // The actions are encoded into this object, where the record's view of
    // them stays valid until the next call; a fault met goes to `faults`.
    std::optional<kvx::ClipActionRecord> Record(uint8_t swfVersion, FBitStream& faults) const;

private:
    uint32_t eventFlags_;
    uint8_t keyCode_;
    bool noEndAction_;
    std::vector<std::unique_ptr<FActionRecord>> actions_;
    mutable std::vector<uint8_t> encoded_;
};

} // namespace kvx
