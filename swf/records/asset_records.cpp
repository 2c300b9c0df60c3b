/*
 * Reads and writes lists that pair a character id or a frame number with a name. Exported,
 * imported and class-bound symbols share one loop with 16-bit counts and ids, while scenes and
 * frame labels share another whose counts and frame numbers are EncodedU32 values. Each reader
 * takes its fields from the RecordReader in stored order, so no two reads can change places.
 */
#include "swf/records/asset_records.h"

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

// Every entry takes at least a byte, so the record's end bounds the lists
// whatever their counts claim.
std::vector<SymbolEntry> ReadSymbols(RecordReader& in, uint32_t count)
{
    std::vector<SymbolEntry> entries;
    for (uint32_t entry = 0; entry < count && !in.AtEnd(); ++entry) {
        const uint16_t id = in.U16();
        entries.push_back({id, in.String()});
    }
    return entries;
}

void WriteSymbols(FBitStream& out, const std::vector<SymbolEntry>& entries)
{
    out.WriteWord(uint16_t(entries.size()));
    for (const SymbolEntry& entry : entries) {
        out.WriteWord(entry.characterId);
        for (const char c : entry.name) out.WriteByte(uint8_t(c));
        out.WriteByte(0);
    }
}

std::vector<FrameName> ReadFrameNames(RecordReader& in)
{
    const uint32_t count = in.EncodedU32();
    std::vector<FrameName> names;
    for (uint32_t entry = 0; entry < count && !in.AtEnd(); ++entry) {
        const uint32_t frame = in.EncodedU32();
        names.push_back({frame, in.String()});
    }
    return names;
}

} // namespace

ExportAssetsRecord ReadExportAssets(RecordReader& in)
{
    const uint16_t count = in.U16();
    // The stored count is not kept, so writing the record back gives the number of entries read: a
    // count of 5 with only 3 entries present goes out as 3.
    return {ReadSymbols(in, count)};
}

void WriteExportAssets(FBitStream& out, const ExportAssetsRecord& exports)
{
    WriteSymbols(out, exports.entries);
}

ImportAssetsRecord ReadImportAssets(RecordReader& in, uint16_t code)
{
    ImportAssetsRecord import;
    import.url = in.String();
    // Reading this word for plain ImportAssets would take the entry count as the reserved word and
    // the first id as the count.
    if (code == TagCode::ImportAssets2) import.reserved = in.U16();
    const uint16_t count = in.U16();
    import.entries = ReadSymbols(in, count);
    return import;
}

SymbolClassRecord ReadSymbolClass(RecordReader& in)
{
    SymbolClassRecord symbols;
    symbols.count = in.U16();
    symbols.entries = ReadSymbols(in, symbols.count);
    return symbols;
}

void WriteSymbolClass(FBitStream& out, const SymbolClassRecord& symbols)
{
    WriteSymbols(out, symbols.entries);
}

DefineSceneAndFrameLabelDataRecord ReadDefineSceneAndFrameLabelData(RecordReader& in)
{
    DefineSceneAndFrameLabelDataRecord data;
    data.scenes = ReadFrameNames(in);
    // When the scenes run to the record's end this list stays empty whatever its count reads as,
    // because the loop tests AtEnd before each entry.
    data.frameLabels = ReadFrameNames(in);
    return data;
}

} // namespace kvx
