/*
 * Streams, copies and clones a text, and resolves the fonts its runs name. WriteToBinStream and
 * ReadFromBinStream must keep the same field order, both for stored streams and because Clone
 * writes a text to memory and reads it back. Copy instead works member by member and carries a
 * different set of fields. The data keeper is shared by all of this: it supplies the font library
 * and the version that decides which fields a read expects.
 */
#include "model/text/text.h"

#include "model/library/library.h"
#include "model/library/object_refs.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/font.h"
#include "util/utf.h"

#include <algorithm>

namespace kvx {

namespace {

// The smallest streams of a glyph record (a font reference with an empty
// narrow name), a line and a range id or code.
constexpr uint64_t kMinGlyphRecordBytes = 4 + 4 + 2 + 4 + 4 + (4 + 3) + 4 + 2;
// Ten 4-byte values. ReadFromBinStream passes these minimum sizes to CheckCount, which a count
// must pass before its loop or allocation starts.
constexpr uint64_t kMinParagraphBytes = 10 * 4;
constexpr uint64_t kCodeBytes = 2;

// Only ASCII letters are folded; other UTF-8 bytes must match exactly. The size test goes first
// because std::equal reads as many characters of b as a has.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// ReadDynaInfo mirrors this order field by field. The flag ahead of the font reference tells the
// reader whether one follows.
void WriteDynaInfo(oBinStream& out, const zelDynaTextInfo& info)
{
    out.WriteUInt16(info.flags);
    out.WriteBool(info.font != nullptr);
    if (info.font) WriteFontRef(out, *info.font);
    out.WriteUInt16(info.fontHeight);
    info.textColor.WriteToBinStream(out);
    out.WriteUInt16(info.maxLength).WriteByte(info.alignment);
    out.WriteInt16(info.leftMargin).WriteInt16(info.rightMargin).WriteInt16(info.indent).WriteInt16(info.leading);
    out.WriteWString(info.variableName).WriteWString(info.initialText);
}

void ReadDynaInfo(iBinStream& in, zelDynaTextInfo& info)
{
    bool hasFont = false;
    in.ReadUInt16(info.flags).ReadBool(hasFont);
    info.font = hasFont ? ReadFontRef(in) : nullptr;
    in.ReadUInt16(info.fontHeight);
    info.textColor.ReadFromBinStream(in);
    in.ReadUInt16(info.maxLength).ReadByte(info.alignment);
    in.ReadInt16(info.leftMargin).ReadInt16(info.rightMargin).ReadInt16(info.indent).ReadInt16(info.leading);
    in.ReadWString(info.variableName).ReadWString(info.initialText);
}

} // namespace

zelText::zelText()
{
    type = GObjText;
    currentFont = zelDataKeeper::Instance().Library().GetOrCreateFont("Arial", false, false);
    zelDataKeeper::StampObject(*this);
}

zelText::~zelText() = default;

void zelText::WriteToBinStream(oBinStream& out) const
{
    zelObj::WriteToBinStream(out);
    out.WriteInt32(kind);
    if (kind == kDynamic) WriteDynaInfo(out, dynaInfo);
    out.WriteInt32(int32_t(glyphRecords.size()));
    for (const auto& record : glyphRecords) record->WriteToBinStream(out);
    // Any nonzero option comes back as 1 after a read, whereas Copy passes the byte on as it is.
    out.WriteBool(option != 0);
    out.WriteInt32(int32_t(embedCharacters->rangeIds.size()));
    for (const uint16_t id : embedCharacters->rangeIds) out.WriteUInt16(id);
    out.WriteInt32(int32_t(embedCharacters->extraCodes.size()));
    for (const uint16_t code : embedCharacters->extraCodes) out.WriteUInt16(code);
    out.WriteInt32(textBounds.left).WriteInt32(textBounds.right);
    out.WriteInt32(textBounds.top).WriteInt32(textBounds.bottom);
    out.WriteInt32(int32_t(paragraphs.size()));
    for (const auto& paragraph : paragraphs) paragraph->WriteToBinStream(out);
}

// Glyph records and lines are appended, so reading into a text that already has some adds to them.
// After a false return the parts read so far remain.
bool zelText::ReadFromBinStream(iBinStream& in)
{
    if (!zelObj::ReadFromBinStream(in)) return false;
    in.ReadInt32(kind);
    if (kind == kDynamic) ReadDynaInfo(in, dynaInfo);

    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kMinGlyphRecordBytes, "glyph record")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<zelTextGlyphRecord>();
        if (!record->ReadFromBinStream(in)) return false;
        glyphRecords.push_back(std::move(record));
    }

    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    // When an older stream skips this block, the option and character set keep the values the
    // object already had.
    if (keeper.AtCurrentVersion() || keeper.CompareVersion(1, 61) > 0) {
        bool hasOption = false;
        in.ReadBool(hasOption);
        option = hasOption;
        in.ReadInt32(count);
        if (!in.CheckCount(count, kCodeBytes, "character range")) return false;
        for (int32_t i = 0; i < count; ++i) {
            uint16_t id = 0;
            in.ReadUInt16(id);
            embedCharacters->rangeIds.insert(id);
        }
        in.ReadInt32(count);
        if (!in.CheckCount(count, kCodeBytes, "embedded character")) return false;
        embedCharacters->extraCodes.assign(size_t(count), 0);
        for (uint16_t& code : embedCharacters->extraCodes) in.ReadUInt16(code);
    }

    in.ReadInt32(textBounds.left).ReadInt32(textBounds.right);
    in.ReadInt32(textBounds.top).ReadInt32(textBounds.bottom);
    in.ReadInt32(count);
    if (!in.CheckCount(count, kMinParagraphBytes, "text line")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto paragraph = std::make_unique<CParagraph>(&editBase, 1, 0, 0, 0, 0, 0);
        if (!paragraph->ReadFromBinStream(in)) return false;
        paragraphs.push_back(std::move(paragraph));
    }
    // The single reads above go unchecked; the stream's state answers for them here.
    return in.Good();
}

int zelText::Copy(zelObj* target) const
{
    if (zelObj::Copy(target) < 0) return -1;
    auto* text = dynamic_cast<zelText*>(target);
    // A target of another type gets just the zelObj part and still counts as success. The self
    // test also keeps the loop below from growing the vector it walks.
    if (!text || text == this) return 1;
    text->kind = kind;
    // The direction turns round here: the receiver is the destination and the argument the source.
    text->dynaInfo.Copy(dynaInfo);
    for (const auto& record : glyphRecords) text->glyphRecords.push_back(record->Clone());
    embedCharacters->CopyTo(*text->embedCharacters);
    text->option = option;
    text->antiAliasMode = antiAliasMode;
    text->thickness = thickness;
    text->sharpness = sharpness;
    return 1;
}

std::unique_ptr<zelObj> zelText::Clone() const
{
    oBinStream out;
    WriteToBinStream(out);
    const std::vector<uint8_t> bytes = out.Flatten();
    iBinStream in(bytes);
    auto copy = std::make_unique<zelText>();
    // The stream was just written in the current layout, whatever version
    // the keeper reads others at.
    zelDataKeeper& keeper = zelDataKeeper::Instance();
    // The version belongs to the shared keeper, so it is saved and put back whether the read
    // returns true or false. SetVersion takes the low byte first: a word of 0x3D01 is passed as 1
    // and 61.
    const uint16_t version = keeper.VersionWord();
    keeper.SetVersion(zelDataKeeper::kVersionWord & 0xFF, zelDataKeeper::kVersionWord >> 8);
    const bool read = copy->ReadFromBinStream(in);
    keeper.SetVersion(version & 0xFF, version >> 8);
    return read ? std::move(copy) : nullptr;
}

void zelText::PrepareGlyphShapes()
{
    // GetGlyphShape is called for its effect on the font and its result dropped; records without a
    // font are skipped.
    for (const auto& record : glyphRecords)
        if (record->font) record->font->GetGlyphShape(record->code, false);
}

void zelText::AddGlyphRecord(uint16_t code, zelFont* font, const zelColor& color, int32_t x, int32_t y,
                             int16_t height)
{
    glyphRecords.push_back(std::make_unique<zelTextGlyphRecord>(code, font, color, x, y, height));
}

void zelText::CollectFonts(std::set<zelFont*>& fonts) const
{
    // Although const, this can add fonts to the library, since GetOrCreateFont is asked for each
    // run. Only a value of exactly 1 counts as bold or italic.
    zelLibrary& library = zelDataKeeper::Instance().Library();
    for (const auto& paragraph : paragraphs)
        for (const auto& run : paragraph->runs)
            fonts.insert(library.GetOrCreateFont(WideToUtf8String(run->format.fontName), run->format.bold == 1,
                                                 run->format.italic == 1));
}

std::u16string zelText::MapFontName(std::u16string_view faceName) const
{
    const std::string name = WideToUtf8String(faceName);
    // The map's own lookup minds case, so the entries are walked in key order and the first match
    // wins. The result is not looked up again: with A to B and B to C, A gives B.
    for (const auto& [from, to] : fontSubstitutions)
        if (SameIgnoringCase(from, name)) return Utf8ToWideString(to);
    return std::u16string(faceName);
}

} // namespace kvx
