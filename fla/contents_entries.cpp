/*
 * Turns a page, symbol, media item, font or folder into its bytes, field after field, with nothing
 * patched in later. Pages, media and fonts share the block that places them in the library, while
 * media entries go through one common Write that ends in a virtual call for the fields of their
 * kind. The target version is looked up anew in each write and decides which fields appear, so it
 * must not change between the measuring pass and the final one.
 */
#include "fla/contents_entries.h"

#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"

namespace kvx {

namespace {

// The same 16 bytes close every item info.
constexpr uint8_t kItemInfoValue[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};

void WriteEntryInt32s(FlaStream& out, std::initializer_list<int32_t> values)
{
    for (const int32_t value : values) out.WriteInt32(value);
}

// Serves both as a flag and as an addend: AtLeast7(version) + 5 is 5 up to version 6 and 6 from
// version 7.
int32_t AtLeast7(int version) { return version >= 7 ? 1 : 0; }

// The place of an entry in the library: ids, folder and creation time.
void WriteLibraryPlace(FlaStream& out, int version, CFlaFolderRef folder, int32_t creationTime, uint16_t secondId)
{
    // The folder's id already includes the offset of the pass and is written as it comes.
    WriteEntryInt32s(out, {AtLeast7(version) + 5, 1, folder.time, folder.id, 1, creationTime, secondId, 0});
}

} // namespace

void CFlaItemInfo::Write(FlaStream& out) const
{
    const int version = FlaTargetVersion();
    // This byte moves together with the fields: 3 up to version 6, 5 at version 7, which adds the
    // import URL, and 7 from version 8, which adds the closing byte and text.
    out.WriteByte(version <= 6 ? 3 : version == 7 ? 5 : 7);
    out.WriteInt32(linkage.kind);
    out.WriteText(linkage.identifier).WriteText(linkage.className);
    if (version >= 7) out.WriteText(linkage.importUrl);
    out.WriteByte(linkage.flags);
    out.WriteInt32(AtLeast7(version) + 1);
    out.WriteText("").WriteText(libraryItemName);
    out.WriteBytes(kItemInfoValue).WriteInt32(-1);
    if (version >= 8) out.WriteByte(0).WriteText("");
}

void CFlaFolder::Write(FlaStream& out, CFlaFolderRef parent, int32_t idOffset) const
{
    out.WriteInt32(3).WriteText(name);
    // Only the folder's own id is raised here; the parent's was raised by FolderOf. With an offset
    // of 12, folder 17 is written as 29 and its parent 3 arrives as 15.
    WriteEntryInt32s(out, {5, 1, parent.time, parent.id, 1, creationTime, id + idOffset, 0, 3, 0, 1, 0, 0});
    out.WriteUInt16(0);
    WriteEntryInt32s(out, {1, 0, -1});
}

// Pages and symbols share this layout, with the folder and symbol type as the main difference.
// Fields before the version 6 branch are common to all targets apart from single version tests.
void CDocumentPage::Write(FlaStream& out, CFlaFolderRef folder) const
{
    const int version = FlaTargetVersion();
    // Five further strings of the entry; the exporter has none to fill.
    const std::string none;
    out.WriteByte(version <= 6 ? 17 : version == 7 ? 22 : version == 8 ? 23 : version == 9 ? 24 : 25);
    out.WriteTextNoMarker(streamName).WriteText(displayName);
    out.WriteUInt32(symbolId).WriteByte(symbolType).WriteText("");
    out.WriteInt32(1);
    WriteLibraryPlace(out, version, folder, creationTime, secondId);
    CFlaItemInfo{linkage, libraryItemName}.Write(out);

    if (version >= 7) out.WriteByte(0);
    out.WriteInt32(creationTime).WriteText(none).WriteText(none).WriteByte(2);
    // The count is written even when it is zero, so a page without parameters still fills this
    // place.
    WriteComponentParams(out);
    WriteEntryInt32s(out, {AtLeast7(version), 1});
    // A second, blank item info; the symbol's linkage and library name appear only in the first.
    CFlaItemInfo{}.Write(out);

    // Version 6 and below end with a tail of their own, so everything after this block can take
    // version 7 as given.
    if (version <= 6) {
        out.WriteByte(0).WriteByte(2).WriteText(none);
        WriteEntryInt32s(out, {0, 0});
        out.WriteByte(2).WriteText(none);
        WriteEntryInt32s(out, {0, 0, 0, 0});
        out.WriteText(none).WriteInt32(0);
        return;
    }
    if (version <= 10) out.WriteByte(version == 7 ? 5 : version == 8 ? 6 : 7);
    out.WriteInt32(0).WriteText(none);
    WriteEntryInt32s(out, {0, 1, 0});
    out.WriteText("").WriteByte(3).WriteText("");
    WriteEntryInt32s(out, {0, 0});
    out.WriteByte(3).WriteText(none);
    WriteEntryInt32s(out, {0, 0});
    out.WriteByte(3).WriteText(none);
    WriteEntryInt32s(out, {0, 0});
    out.WriteText(none).WriteByte(2);
    // The same parameters a second time, for targets from version 7 on.
    WriteComponentParams(out);
    out.WriteInt32(1).WriteText("");
    WriteEntryInt32s(out, {0, 0});
    if (version >= 8) out.WriteInt32(0);
    if (version >= 9) {
        out.WriteInt32(1).WriteText("");
        WriteEntryInt32s(out, {0, 0});
    }
    out.WriteText("").WriteText("").WriteInt32(0).WriteText("");
    if (version >= 8) {
        // Any value but 1 is written as 0, and the edges follow in either case. Their order is
        // top, left, bottom, right, unlike that of the members; a negative edge keeps its bits, so
        // -20 becomes 0xFFFFFFEC.
        out.WriteInt32(scalingGrid == 1 ? 1 : 0);
        for (const int32_t edge : {gridTop, gridLeft, gridBottom, gridRight}) out.WriteUInt32(uint32_t(edge));
    }
    // The comma keeps both writes under the version test; as two plain statements the byte would
    // go out for version 7 and 8 as well.
    if (version >= 9) WriteEntryInt32s(out, {0, 0}), out.WriteByte(0);
    if (version >= 10) out.WriteByte(0).WriteByte(0);
}

void CDocumentPage::WriteComponentParams(FlaStream& out) const
{
    out.WriteInt32(int32_t(componentParams.size()));
    for (const auto& param : componentParams) param->Write(out);
}

void CFlaMediaEntry::Write(FlaStream& out, CFlaFolderRef folder) const
{
    const int version = FlaTargetVersion();
    out.WriteByte(version < 7 ? 5 : 6);
    // The symbol id takes 16 bits here but 32 in a page or symbol entry.
    out.WriteTextNoMarker(streamName).WriteText(displayName).WriteUInt16(symbolId).WriteText("");
    out.WriteInt32(creationTime);
    WriteLibraryPlace(out, version, folder, creationTime, secondId);
    // An item info written in place: it has empty texts for the import URL and library name and
    // lacks the version 8 ending, so CFlaItemInfo::Write cannot stand in for it.
    out.WriteByte(version < 7 ? 3 : 5).WriteInt32(linkage.kind);
    out.WriteText(linkage.identifier).WriteText(linkage.className);
    if (version >= 7) out.WriteText("");
    out.WriteByte(linkage.flags).WriteInt32(AtLeast7(version) + 1);
    out.WriteText("").WriteText("").WriteBytes(kItemInfoValue).WriteInt32(-1);
    if (version >= 7) out.WriteByte(0);
    out.WriteInt32(1);
    WriteOwnFields(out);
}

void CMediaBits::WriteOwnFields(FlaStream& out) const
{
    out.WriteByte(3).WriteByte(bitmapKind).WriteByte(100).WriteByte(1).WriteInt32(jpegDataLength);
}

void CMediaSound::WriteOwnFields(FlaStream& out) const
{
    const int version = FlaTargetVersion();
    // The leading byte and the closing text change together at version 7.
    out.WriteByte(version >= 7 ? 9 : 8).WriteUInt16(soundFormat).WriteInt32(sampleCount);
    out.WriteUInt16(exportFormat).WriteUInt16(bitRateIndex).WriteInt32(mp3ByteCount);
    out.WriteByte(flag).WriteUInt16(0).WriteInt32(waveformByteCount);
    if (version >= 7) out.WriteText("");
}

void CFlaFontItem::Write(FlaStream& out, CFlaFolderRef folder) const
{
    const int version = FlaTargetVersion();
    out.WriteByte(version < 7 ? 1 : 2).WriteText(name).WriteUInt16(symbolId).WriteInt32(creationTime);
    // The byte steps up at versions 7 and 8, the same versions that add fields further down. The
    // size is held in 8 bits but written in 16.
    out.WriteByte(version <= 6 ? 7 : version == 7 ? 10 : 12).WriteUInt16(size).WriteTextNoMarker(faceName);
    out.WriteUInt32(0xFF000000u).WriteUInt16(0).WriteByte(bold).WriteByte(italic);
    WriteEntryInt32s(out, {0, 40, 0, 0});
    out.WriteUInt16(0).WriteByte(furtherByte);
    if (version >= 7) out.WriteByte(0);
    if (version >= 8) out.WriteByte(2).WriteUInt16(1).WriteInt32(0).WriteInt32(0);
    WriteLibraryPlace(out, version, folder, creationTime, secondId);
    CFlaItemInfo{linkage, {}}.Write(out);
    if (version >= 7) out.WriteByte(0);
}

} // namespace kvx
