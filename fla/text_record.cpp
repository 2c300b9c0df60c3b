/*
 * Writes one placed text as a record: box and options, the styled text, then instance name and
 * filters. CollectTextRuns splits the text into pieces, each with its characters, format and
 * paragraph; WriteRunChunks cuts a piece into chunks and puts a full run record before the
 * characters of each. A 16-bit zero ends the chunks. The target version decides the string
 * encoding and which trailing fields exist.
 */
#include "fla/text_record.h"

#include "exportkit/text_runs.h"
#include "fla/filter_list.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/picture_object.h"
#include "model/text/text.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "util/ansi.h"

#include <algorithm>
#include <bit>
#include <set>

namespace kvx {

namespace {

constexpr int kTextWideVersion = 7;
// Counts UTF-16 units from version 7 on and code page bytes below it.
constexpr size_t kChunkUnits = 512;
constexpr int32_t kBoxInset = 40;
constexpr uint16_t kEmptyText = 0x4000;

// The paragraph settings a run record repeats.
struct LineSettings {
    int32_t alignment = 0;
    int32_t indent = 0;
    int32_t spacing = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
};

// Copies the values, so a text without paragraphs can pass a default LineSettings instead.
LineSettings SettingsOf(const CParagraph& line)
{
    return {line.alignment, line.indent, line.spacing, line.leftMargin, line.rightMargin};
}

// Left 0, centre 2, right 1, anything else 3, as the document numbers them.
uint8_t DocumentAlignment(int32_t alignment)
{
    switch (alignment) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return 3;
    }
}

void WriteRunString(FlaStream& out, const std::u16string& text)
{
    if (FlaTargetVersion() >= kTextWideVersion)
        out.WriteWideString(text, false, false);
    else
        out.WriteAnsiString(text);
}

// Repeated in full for every chunk, since no chunk refers back to the settings of an earlier one.
void WriteRunRecord(FlaStream& out, const zelText& text, const CTextFormat& format, const LineSettings& line)
{
    const int version = FlaTargetVersion();
    out.WriteByte(version <= 6 ? 7 : version == 7 ? 10 : 12);
    out.WriteUInt16(uint16_t(format.size));
    WriteRunString(out, format.fontName);
    // The colour goes out lowest byte first: 0x112233 is written as 33, 22, 11.
    out.WriteByte(uint8_t(format.color)).WriteByte(uint8_t(format.color >> 8)).WriteByte(uint8_t(format.color >> 16));
    out.WriteByte(0xFF).WriteUInt16(18);
    out.WriteByte(format.bold ? 1 : 0).WriteByte(format.italic ? 1 : 0).WriteByte(0).WriteByte(0);
    out.WriteByte(format.baselineShift == 0 ? 0 : format.baselineShift == 1 ? 1 : 2);
    out.WriteByte(DocumentAlignment(line.alignment));
    // The casts keep the low 16 bits, so a negative indent of -20 is written as 0xFFEC.
    out.WriteUInt16(uint16_t(line.indent)).WriteUInt16(uint16_t(line.spacing)).WriteUInt16(uint16_t(line.leftMargin));
    out.WriteUInt16(uint16_t(line.rightMargin)).WriteUInt16(uint16_t(format.letterSpacing));
    WriteRunString(out, format.url);
    out.WriteUInt16(0).WriteByte(0);
    if (version >= kTextWideVersion) out.WriteByte(0);
    WriteRunString(out, format.target);
    if (version >= 8) {
        out.WriteByte(2).WriteByte(text.antiAliasMode).WriteFloat(text.thickness).WriteFloat(text.sharpness);
        // From version 8 the target appears a second time, after the anti-alias settings.
        out.WriteWideString(format.target, false, false);
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// From version 7 the UTF-16 units, never ending a chunk inside a surrogate
// pair; below 7 the legacy code page's bytes.
void WriteRunChunks(FlaStream& out, const zelText& text, const TextRunPiece& piece)
{
    if (FlaTargetVersion() >= kTextWideVersion) {
        const std::u16string& units = piece.text;
        for (size_t at = 0; at < units.size();) {
            size_t length = std::min(kChunkUnits, units.size() - at);
            // A high surrogate at the end of a full chunk moves to the next one with its partner.
            // With 600 units and a high surrogate at index 511, the chunks hold 511 and 89 units.
            if (at + length < units.size() && length > 1 && IsHighSurrogate(units[at + length - 1])) --length;
            out.WriteUInt16(uint16_t(length));
            WriteRunRecord(out, text, *piece.format, SettingsOf(*piece.line));
            for (size_t i = at; i < at + length; ++i) out.WriteUInt16(uint16_t(units[i]));
            at += length;
        }
        return;
    }
    const std::string bytes = WideToAnsi(piece.text);
    // Here the limit applies to the converted bytes: 1000 bytes make chunks of 512 and 488.
    for (size_t at = 0; at < bytes.size(); at += kChunkUnits) {
        const size_t length = std::min(kChunkUnits, bytes.size() - at);
        out.WriteUInt16(uint16_t(length));
        WriteRunRecord(out, text, *piece.format, SettingsOf(*piece.line));
        out.WriteBytes({reinterpret_cast<const uint8_t*>(bytes.data()) + at, length});
    }
}

// Combines the edit options into one 16-bit field. A read-only, word-wrapped text that cannot be
// selected gives 3 | 0x18 | 0x80 = 0x9B, if no other option is set.
uint16_t DynamicOptionFlags(const zelText& text, bool empty, bool embeds)
{
    const zelDynaTextInfo& info = text.dynaInfo;
    // Read-only is tested first, so a field that is also a password field gets 3, not 5.
    uint16_t flags = info.IsReadOnly() ? 3 : info.IsPassword() ? 5 : 1;
    if (info.IsHtml()) flags |= 0x8000;
    if (info.HasBorder()) flags |= 0x0040;
    // Word wrap already includes the multiline bit 0x0010.
    if (info.IsWordWrap()) flags |= 0x0018;
    if (info.IsMultiline()) flags |= 0x0010;
    if (empty) flags |= kEmptyText;
    if (!info.IsSelectable()) flags |= 0x0080;
    if (embeds) flags |= 0x2100;
    return flags;
}

// Moves each edge inward by the inset and writes left, right, top, bottom: edges 0 and 2000 with
// inset 40 become 40 and 1960.
void WriteBox(FlaStream& out, const Rect& box, int32_t inset)
{
    // Wrapping arithmetic: a hostile box near the int32 limits stays defined.
    out.WriteUInt32(uint32_t(box.left) + uint32_t(inset)).WriteUInt32(uint32_t(box.right) - uint32_t(inset));
    out.WriteUInt32(uint32_t(box.top) + uint32_t(inset)).WriteUInt32(uint32_t(box.bottom) - uint32_t(inset));
}

} // namespace

bool IsTextEmpty(zelText& text)
{
    const std::vector<TextRunPiece> pieces = CollectTextRuns(text);
    // A text without pieces counts as empty too, because all_of is true for an empty range.
    return std::all_of(pieces.begin(), pieces.end(), [](const TextRunPiece& piece) { return piece.text.empty(); });
}

// Builds the whole record itself instead of extending CFLACKey::Write. The placed object must be a
// text, which WriteInstanceRecord has checked.
int32_t CFLAText::Write(CFlaClassTagTable& table)
{
    FlaStream& out = table.Stream();
    const int version = FlaTargetVersion();
    auto& text = *static_cast<zelText*>(key_.GetPlacedObject());
    const std::vector<TextRunPiece> pieces = CollectTextRuns(text);
    const bool empty = std::all_of(pieces.begin(), pieces.end(), [](const TextRunPiece& p) { return p.text.empty(); });
    const bool dynamic = text.kind == zelText::kDynamic;

    out.WriteByte(0);
    WritePictureObjectTail(out);
    out.WriteByte(version <= 6 ? 9 : version == 7 ? 12 : 13);
    out.WriteMatrix(FirstEntry().matrix);
    if (dynamic) {
        // The set keeps the codes sorted and free of duplicates, so the string written below is in
        // ascending order.
        const std::set<uint16_t> codes = text.embedCharacters ? text.embedCharacters->GetCodes() : std::set<uint16_t>{};
        WriteBox(out, text.bounds, kBoxInset);
        out.WriteUInt16(0).WriteUInt16(DynamicOptionFlags(text, empty, !codes.empty())).WriteByte(0).WriteByte(0);
        out.WriteUInt16(text.dynaInfo.HasMaxLength() ? text.dynaInfo.maxLength : 0);
        out.WriteWideText(text.dynaInfo.variableName);
        // Written under the same condition that sets the 0x2100 bits, so the flags tell whether
        // this string is present.
        if (!codes.empty()) out.WriteWideText(std::u16string(codes.begin(), codes.end()));
    } else {
        WriteBox(out, text.bounds, 0);
        out.WriteUInt16(0).WriteUInt16(empty ? kEmptyText : 0).WriteByte(0).WriteByte(0).WriteUInt16(0).WriteText("");
    }

    // An empty text still gets one run record, with no length before it. It takes the first
    // piece's format, or the defaults when there are no pieces.
    if (empty) {
        static const CTextFormat kNoFormat;
        WriteRunRecord(out, text, pieces.empty() ? kNoFormat : *pieces.front().format,
                       pieces.empty() ? LineSettings{} : SettingsOf(*pieces.front().line));
    } else {
        for (const TextRunPiece& piece : pieces) WriteRunChunks(out, text, piece);
    }
    // Ends the chunks. Zero cannot be mistaken for a chunk length, because the loops write a chunk
    // only while characters remain.
    out.WriteUInt16(0);

    // Only a dynamic text passes on its instance name; for other kinds the field stays but is
    // empty.
    out.WriteText(dynamic ? key_.instanceName : std::string());
    out.WriteInt32(0).WriteByte(1).WriteByte(0).WriteUInt16(0);
    if (version >= kTextWideVersion) out.WriteText("").WriteText("");
    if (version >= 8) {
        const auto& filters = FirstEntry().filters;
        if (filters.empty()) {
            out.WriteByte(0);
        } else {
            out.WriteByte(1);
            WriteFilterList(out, filters);
        }
        out.WriteByte(0).WriteByte(0);
    }
    return objectIndex;
}

} // namespace kvx
