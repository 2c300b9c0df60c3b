// Symbols shared between movies and bound to classes (ExportAssets,
// ImportAssets, ImportAssets2, SymbolClass) and the scenes and frame labels
// of DefineSceneAndFrameLabelData. Names are views into the bytes read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kvx {

class FBitStream;

class RecordReader;

// A character and the name it is exported, imported or bound under.
struct SymbolEntry {
    uint16_t characterId = 0;
    std::string_view name;
    friend bool operator==(const SymbolEntry&, const SymbolEntry&) = default;
};

// The entries of ExportAssets, ImportAssets and SymbolClass end with their
// count or with the record, whichever comes first.
struct ExportAssetsRecord {
    std::vector<SymbolEntry> entries;
    friend bool operator==(const ExportAssetsRecord&, const ExportAssetsRecord&) = default;
};

ExportAssetsRecord ReadExportAssets(RecordReader& in);
// The entries' count, then each id and name as stored, with its NUL.
void WriteExportAssets(FBitStream& out, const ExportAssetsRecord& exports);

// ImportAssets2 (code 71) has a reserved word after the URL.
struct ImportAssetsRecord {
    std::string_view url;
    uint16_t reserved = 0;
    std::vector<SymbolEntry> entries;
    friend bool operator==(const ImportAssetsRecord&, const ImportAssetsRecord&) = default;
};

// code: TagCode::ImportAssets or TagCode::ImportAssets2.
ImportAssetsRecord ReadImportAssets(RecordReader& in, uint16_t code);

// The count as stored, which may claim more entries than the record holds.
struct SymbolClassRecord {
    uint16_t count = 0;
    std::vector<SymbolEntry> entries;
    friend bool operator==(const SymbolClassRecord&, const SymbolClassRecord&) = default;
};

SymbolClassRecord ReadSymbolClass(RecordReader& in);
// The entries' own count, whatever count the value claims, then the entries.
void WriteSymbolClass(FBitStream& out, const SymbolClassRecord& symbols);

// A scene or a frame label and the frame it starts at.
struct FrameName {
    uint32_t frame = 0;
    std::string_view name;
    friend bool operator==(const FrameName&, const FrameName&) = default;
};

// The lists end with their counts or with the record.
struct DefineSceneAndFrameLabelDataRecord {
    std::vector<FrameName> scenes;
    std::vector<FrameName> frameLabels;
    friend bool operator==(const DefineSceneAndFrameLabelDataRecord&,
                           const DefineSceneAndFrameLabelDataRecord&) = default;
};

DefineSceneAndFrameLabelDataRecord ReadDefineSceneAndFrameLabelData(RecordReader& in);

} // namespace kvx
