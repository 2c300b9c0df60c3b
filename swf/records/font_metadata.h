// Records that tell more of fonts and texts defined elsewhere, as typed
// values: DefineFontName, DefineFontAlignZones and CSMTextSettings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class RecordReader;

struct DefineFontNameRecord {
    uint16_t fontId = 0;
    std::string name{};
    std::string copyright{};
    friend bool operator==(const DefineFontNameRecord&, const DefineFontNameRecord&) = default;
};

// One alignment zone along an axis; both values are 16-bit floats kept as
// their bits.
struct AlignZoneData {
    uint16_t alignmentCoordinate = 0;
    uint16_t range = 0;
    friend bool operator==(const AlignZoneData&, const AlignZoneData&) = default;
};

// ZONERECORD: the zones of one glyph.
struct AlignZoneRecord {
    std::vector<AlignZoneData> zones{};
    bool maskY = false;
    bool maskX = false;
    friend bool operator==(const AlignZoneRecord&, const AlignZoneRecord&) = default;
};

struct DefineFontAlignZonesRecord {
    uint16_t fontId = 0;
    uint8_t csmTableHint = 0;  // 2 bits: thin, medium, thick
    std::vector<AlignZoneRecord> glyphs{};  // one per glyph of the font
    friend bool operator==(const DefineFontAlignZonesRecord&, const DefineFontAlignZonesRecord&) = default;
};

struct CsmTextSettingsRecord {
    uint16_t textId = 0;
    uint8_t useFlashType = 0;  // 2 bits: 0 normal, 1 advanced anti-aliasing
    uint8_t gridFit = 0;       // 3 bits: none, pixel, subpixel
    float thickness = 0;
    float sharpness = 0;
    friend bool operator==(const CsmTextSettingsRecord&, const CsmTextSettingsRecord&) = default;
};

DefineFontNameRecord ReadDefineFontName(RecordReader& in);
// Zone records run to the record end; zones past it are not read.
DefineFontAlignZonesRecord ReadDefineFontAlignZones(RecordReader& in);
CsmTextSettingsRecord ReadCsmTextSettings(RecordReader& in);

} // namespace kvx
