/*
 * Builds and writes the fixed-size directory records of a compound file and defines the order of
 * their names. The Make functions set only a name, an index and provisional links;
 * CFlaCompoundFile::Layout sets the final links before the entries are written.
 */
#include "fla/compound_dir_entry.h"

#include "fla/fla_stream.h"

namespace kvx {

namespace {

constexpr size_t kNameFieldUnits = 32;
constexpr uint8_t kBlack = 1;

std::unique_ptr<CFlaDirEntry> Numbered(const char* kind, int number, int32_t index)
{
    return std::make_unique<CFlaDirEntry>(std::string(kind) + " " + std::to_string(number), index);
}

char16_t Upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? char16_t(unit - u'a' + u'A') : unit; }

} // namespace

CFlaDirEntry::CFlaDirEntry(std::string_view name, int32_t index) : index(index)
{
    // Each byte becomes one unit. The cast through uint8_t prevents sign extension: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (const char c : name.substr(0, kMaxNameUnits)) name_.push_back(char16_t(uint8_t(c)));
}

void CFlaDirEntry::Write(FlaStream& out) const
{
    // The fields must add up to 128 bytes: 64 for the name, 4 for length, type and colour, 12 for
    // the links, 36 zeros, and 12 for start and size.
    for (size_t i = 0; i < kNameFieldUnits; ++i) out.WriteUInt16(i < name_.size() ? name_[i] : 0);
    out.WriteUInt16(NameLength()).WriteByte(type).WriteByte(kBlack);
    out.WriteInt32(leftSibling).WriteInt32(rightSibling).WriteInt32(child);
    // Class id, state bits, creation and modification times.
    for (int i = 0; i < 9; ++i) out.WriteUInt32(0);
    out.WriteInt32(startSector).WriteUInt32(size).WriteUInt32(0);
}

void WriteFreeDirEntry(FlaStream& out)
{
    for (size_t i = 0; i < kNameFieldUnits; ++i) out.WriteUInt16(0);
    out.WriteUInt16(0).WriteByte(DirFree).WriteByte(0);
    out.WriteInt32(kNoSector).WriteInt32(kNoSector).WriteInt32(kNoSector);
    for (int i = 0; i < 12; ++i) out.WriteUInt32(0);
}

std::unique_ptr<CFlaDirEntry> MakeRootEntry()
{
    auto root = std::make_unique<CFlaDirEntry>("Root Entry", 0);
    root->type = DirRoot;
    root->child = 1;
    return root;
}

std::unique_ptr<CFlaDirEntry> MakeContentsEntry()
{
    auto contents = std::make_unique<CFlaDirEntry>("Contents", 1);
    contents->leftSibling = 2;
    return contents;
}

std::unique_ptr<CFlaDirEntry> MakePageEntry(int number, int32_t index) { return Numbered("Page", number, index); }

std::unique_ptr<CFlaDirEntry> MakeSymbolEntry(int number, int32_t index) { return Numbered("Symbol", number, index); }

std::unique_ptr<CFlaDirEntry> MakeMediaEntry(int number, int32_t index) { return Numbered("Media", number, index); }

bool CompoundNameLess(const std::u16string& a, const std::u16string& b)
{
    // Length decides first, so "Page 9" comes before "Page 10" and "Page 1" before "Contents".
    // Names that differ only in ASCII case are equal, and neither is less.
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return Upper(a[i]) < Upper(b[i]);
    return false;
}

} // namespace kvx
