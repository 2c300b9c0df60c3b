/*
 * Selects the script records that a set of characters depends on by matching their ids against the
 * source movie's symbol tables. AddClassPackages goes first, while the list of needed records can
 * still grow, because AddInitialisingScripts takes its ids from the finished list. The latter then
 * copies whole script records and writes new, smaller symbol tables holding just the matching
 * entries.
 */
#include "swf/parse/placement_scripts.h"

#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/asset_records.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/script_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/block_tag.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace kvx {

namespace {

constexpr std::string_view kClassPackagePrefix = "__Packages.";
// The symbol count is narrowed to uint16_t further down, so one more entry than this would wrap it
// to 0.
constexpr size_t kMaxEntries = 0xFFFF;

// The symbol entries of every root record of `code` (ExportAssets or
// SymbolClass), in file order.
std::vector<SymbolEntry> SymbolEntries(const CSWFParse& source, uint16_t code)
{
    std::vector<SymbolEntry> entries;
    for (const CSWFTag* record : source.GetRoot()->Children()) {
        if (record->tagCode != code) continue;
        RecordReader in(source.GetRecordBody(*record));
        const std::vector<SymbolEntry> more =
            code == TagCode::ExportAssets ? ReadExportAssets(in).entries : ReadSymbolClass(in).entries;
        entries.insert(entries.end(), more.begin(), more.end());
    }
    return entries;
}

// A sprite or button counts by its kind alone; whether it really holds any script is not looked
// at.
bool RunsActionScript(const CSWFTag& record)
{
    return record.tagCode == TagCode::DefineSprite || record.tagCode == TagCode::DefineButton ||
           record.tagCode == TagCode::DefineButton2;
}

// The entries that name one of the ids, as many as one record can count;
// id 0 names no character a frame can place (in SymbolClass it is the movie
// itself).
std::vector<SymbolEntry> EntriesNaming(const std::vector<SymbolEntry>& entries,
                                       const std::unordered_set<uint16_t>& ids)
{
    std::vector<SymbolEntry> kept;
    for (const SymbolEntry& entry : entries) {
        if (kept.size() == kMaxEntries) break;
        // An id bound to several names keeps each of them, as entries are matched one by one.
        if (entry.characterId != 0 && ids.contains(entry.characterId)) kept.push_back(entry);
    }
    return kept;
}

// The record type and the writer must belong together, as ExportAssetsRecord does with
// WriteExportAssets, since the code and body are not checked against each other.
template <typename Record, typename Write>
void AddSymbolRecord(StandaloneMovie& movie, uint16_t code, const Record& record, Write write)
{
    FBitStream body;
    write(body, record);
    movie.Add(std::make_unique<FDTDefineBlockTag>(movie.Writer(), code, body.TakeBytes(), false, 0));
}

} // namespace

// Appends each package after the records it depends on, so that definitions precede their users,
// and leaves the list untouched when nothing in it runs scripts.
void AddClassPackages(const CSWFParse& source, std::vector<CSWFTag*>& needed, bool placesClipActions)
{
    const bool runsScripts = placesClipActions || std::any_of(needed.begin(), needed.end(), [](const CSWFTag* r) {
                                 return RunsActionScript(*r);
                             });
    if (!runsScripts) return;
    CSWFSpriteTag* root = source.GetRoot();
    // A movie may export one package under many names: a set keeps each
    // look-up short.
    std::unordered_set<const CSWFTag*> listed(needed.begin(), needed.end());
    for (const SymbolEntry& entry : SymbolEntries(source, TagCode::ExportAssets)) {
        if (!entry.name.starts_with(kClassPackagePrefix)) continue;
        CSWFTag* package = root->FindById(entry.characterId, false);
        // The insert both marks the package as listed and, by failing, skips one that is already
        // there. It has to be the last test: a record of another kind would otherwise be marked
        // without being added, and then be missed as a dependency.
        if (!package || package->tagCode != TagCode::DefineSprite || !listed.insert(package).second) continue;
        std::vector<CSWFTag*> own;
        package->CollectDependencies(own);
        // The package is already in the set, so it cannot be pushed here ahead of its own
        // dependencies.
        for (CSWFTag* record : own)
            if (listed.insert(record).second) needed.push_back(record);
        needed.push_back(package);
    }
}

// Packages appended by AddClassPackages need no special care: their ids are in the list too, so
// the same tests pick up their export names and init scripts.
void AddInitialisingScripts(StandaloneMovie& movie, const CSWFParse& source, const std::vector<CSWFTag*>& needed)
{
    std::unordered_set<uint16_t> ids;
    for (const CSWFTag* record : needed)
        if (IsDefinitionTag(record->tagCode)) ids.insert(record->characterId);

    const std::vector<SymbolEntry> exports = EntriesNaming(SymbolEntries(source, TagCode::ExportAssets), ids);
    if (!exports.empty()) AddSymbolRecord(movie, TagCode::ExportAssets, ExportAssetsRecord{exports}, WriteExportAssets);

    const auto& records = source.GetRoot()->Children();
    for (const CSWFTag* record : records) {
        if (record->tagCode != TagCode::DoInitAction) continue;
        RecordReader in(source.GetRecordBody(*record));
        const uint16_t spriteId = ReadDoInitAction(in).spriteId;
        // An init script for sprite 12 is copied only when 12 is among the needed definitions.
        if (spriteId != 0 && ids.contains(spriteId)) movie.AddBlock(*record, false);
    }

    const std::vector<SymbolEntry> classes = EntriesNaming(SymbolEntries(source, TagCode::SymbolClass), ids);
    // With no class bound to a needed character, neither ABC blocks nor FileAttributes are carried
    // over.
    if (classes.empty()) return;
    // Every ABC block goes along, since a bound class may use classes from another block. The
    // early form is included, as its record also carries the later code.
    for (const CSWFTag* record : records)
        if (record->tagCode == TagCode::FileAttributes || record->tagCode == TagCode::DoAbc2)
            movie.AddBlock(*record, false);
    // The cast cannot lose anything because EntriesNaming stops at 0xFFFF entries.
    AddSymbolRecord(movie, TagCode::SymbolClass, SymbolClassRecord{uint16_t(classes.size()), classes},
                    WriteSymbolClass);
}

} // namespace kvx
