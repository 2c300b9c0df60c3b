/*
 * Decodes three small records that add to a font or text known by its id, reading the fields
 * strictly in stored order. Only the alignment zones vary in length, running glyph by glyph until
 * the reader is at its end.
 */
#include "swf/records/font_metadata.h"

#include "swf/records/record_reader.h"

#include <algorithm>

namespace kvx {

namespace {

// Two 16-bit values for each zone.
constexpr uint64_t kZoneDataBytes = 4;
constexpr uint8_t kZoneMaskY = 0x02;
constexpr uint8_t kZoneMaskX = 0x01;

} // namespace

DefineFontNameRecord ReadDefineFontName(RecordReader& in)
{
    DefineFontNameRecord record;
    record.fontId = in.U16();
    record.name = in.String();
    record.copyright = in.String();
    return record;
}

DefineFontAlignZonesRecord ReadDefineFontAlignZones(RecordReader& in)
{
    DefineFontAlignZonesRecord record;
    record.fontId = in.U16();
    // The hint is in the two high bits: 0x80 gives 2.
    record.csmTableHint = uint8_t(in.U8() >> 6);
    while (!in.AtEnd()) {
        AlignZoneRecord& glyph = record.glyphs.emplace_back();
        // A count larger than the remaining bytes could hold is cut down.
        glyph.zones.resize(std::min<uint64_t>(in.U8(), in.Left() / kZoneDataBytes));
        for (AlignZoneData& zone : glyph.zones) {
            zone.alignmentCoordinate = in.U16();
            zone.range = in.U16();
        }
        const uint8_t masks = in.U8();
        glyph.maskY = masks & kZoneMaskY;
        glyph.maskX = masks & kZoneMaskX;
    }
    return record;
}

CsmTextSettingsRecord ReadCsmTextSettings(RecordReader& in)
{
    CsmTextSettingsRecord record;
    record.textId = in.U16();
    {
        BitReader bits(in);
        record.useFlashType = uint8_t(bits.U(2));
        record.gridFit = uint8_t(bits.U(3));
    }
    record.thickness = in.Float();
    record.sharpness = in.Float();
    in.U8();  // reserved
    return record;
}

} // namespace kvx
