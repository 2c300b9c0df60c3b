// DefineButton, DefineButton2, DefineButtonSound and DefineButtonCxform as
// typed values. Action views point into the movie buffer (byte_view.h).
#pragma once

#include "swf/records/byte_view.h"
#include "swf/records/filter_list.h"
#include "swf/records/sound_records.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class RecordReader;

// BUTTONRECORD flags besides the states (up 0x01, over 0x02, down 0x04, hit 0x08).
inline constexpr uint8_t kButtonHasFilterList = 0x10;
inline constexpr uint8_t kButtonHasBlendMode = 0x20;

struct ButtonRecord {
    uint8_t flags = 0;  // the states and what follows the matrix; never 0
    uint16_t characterId = 0;
    uint16_t depth = 0;
    SWFMatrix matrix;
    SWFCxform colorTransform;  // DefineButton2 only
    FilterList filters;     // with kButtonHasFilterList
    uint8_t blendMode = 0;  // with kButtonHasBlendMode
    friend bool operator==(const ButtonRecord&, const ButtonRecord&) = default;
};

struct DefineButtonRecord {
    uint16_t id = 0;
    std::vector<ButtonRecord> records;
    // The actions up to the record end; none when the button records run past it.
    std::optional<ByteView> actions;
    friend bool operator==(const DefineButtonRecord&, const DefineButtonRecord&) = default;
};

// BUTTONCONDACTION.
struct ButtonCondAction {
    uint16_t size = 0;       // to the next condition record; 0 on the last
    uint16_t condition = 0;  // the state-change flags and the key code, as one word
    ByteView actions;
    friend bool operator==(const ButtonCondAction&, const ButtonCondAction&) = default;
};

struct DefineButton2Record {
    uint16_t id = 0;
    bool trackAsMenu = false;
    uint16_t actionOffset = 0;  // from this field to the first condition record; 0 for none
    std::vector<ButtonRecord> records;
    std::vector<ButtonCondAction> conditions;
    friend bool operator==(const DefineButton2Record&, const DefineButton2Record&) = default;
};

// A state change's sound; the SOUNDINFO only with a sound.
struct ButtonSound {
    uint16_t soundId = 0;
    SoundInfo info;
    friend bool operator==(const ButtonSound&, const ButtonSound&) = default;
};

struct DefineButtonSoundRecord {
    uint16_t buttonId = 0;
    // By state change: over to up, up to over, over to down, down to over.
    std::vector<ButtonSound> sounds;
    friend bool operator==(const DefineButtonSoundRecord&, const DefineButtonSoundRecord&) = default;
};

struct DefineButtonCxformRecord {
    uint16_t buttonId = 0;
    SWFCxform colorTransform;  // without alpha
    friend bool operator==(const DefineButtonCxformRecord&, const DefineButtonCxformRecord&) = default;
};

// Button records end at a 0 flags byte or at the record end.
DefineButtonRecord ReadDefineButton(RecordReader& in);
// The condition records end at a last one (size 0), at one that reaches the
// record end, or at a size pointing past it. An action offset of 0, or one
// pointing back into the button records or past the record, gives none. A
// condition record too short for its own condition word holds no actions
// and is left out; the list goes on at its size.
DefineButton2Record ReadDefineButton2(RecordReader& in);
// Sounds while two bytes are left, at most four.
DefineButtonSoundRecord ReadDefineButtonSound(RecordReader& in);
DefineButtonCxformRecord ReadDefineButtonCxform(RecordReader& in);

} // namespace kvx
