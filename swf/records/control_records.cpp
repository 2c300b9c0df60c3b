/*
 * Converts small tag bodies to typed values, and three of them back to bytes. Each reader takes
 * its fields in stored order, so the sequence of statements is the layout and must not be
 * rearranged; the writers repeat the same sequence. Apart from the optional byte of a frame label,
 * nothing here tests how much input is left, so a short body is left to the RecordReader to
 * handle.
 */
#include "swf/records/control_records.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

uint64_t U64(RecordReader& in)
{
    // The low half comes first and is read in a statement of its own, because the operands of |
    // have no fixed order of evaluation. The high half is widened before the shift, as shifting a
    // 32-bit value by 32 is undefined.
    const uint64_t low = in.U32();
    return low | uint64_t(in.U32()) << 32;
}

} // namespace

RemoveObjectRecord ReadRemoveObject(RecordReader& in)
{
    RemoveObjectRecord remove;
    remove.characterId = in.U16();
    remove.depth = in.U16();
    return remove;
}

RemoveObject2Record ReadRemoveObject2(RecordReader& in)
{
    return {in.U16()};
}

void WriteRemoveObject2(FBitStream& out, const RemoveObject2Record& remove)
{
    out.WriteWord(remove.depth);
}

SetBackgroundColorRecord ReadSetBackgroundColor(RecordReader& in)
{
    return {in.Color(false)};
}

void WriteSetBackgroundColor(FBitStream& out, const SetBackgroundColorRecord& background)
{
    WriteColor(out, background.color, false);
}

FrameLabelRecord ReadFrameLabel(RecordReader& in)
{
    FrameLabelRecord label;
    label.name = in.String();
    // A body that ends with the name has no anchor byte and keeps the default of false; any
    // nonzero byte counts as true.
    if (!in.AtEnd()) label.namedAnchor = in.U8() != 0;
    return label;
}

ProtectRecord ReadProtect(RecordReader& in)
{
    return {in.Rest()};
}

EnableDebuggerRecord ReadEnableDebugger(RecordReader& in, uint16_t code)
{
    EnableDebuggerRecord debugger;
    // The caller must pass the code of the tag being read: with the wrong one the reserved word
    // would be taken as the start of the password, or the password's first two bytes as the
    // reserved word.
    if (code == TagCode::EnableDebugger2) debugger.reserved = in.U16();
    debugger.password = in.String();
    return debugger;
}

ScriptLimitsRecord ReadScriptLimits(RecordReader& in)
{
    ScriptLimitsRecord limits;
    limits.maxRecursionDepth = in.U16();
    limits.scriptTimeoutSeconds = in.U16();
    return limits;
}

SetTabIndexRecord ReadSetTabIndex(RecordReader& in)
{
    SetTabIndexRecord tab;
    tab.depth = in.U16();
    tab.tabIndex = in.U16();
    return tab;
}

FileAttributesRecord ReadFileAttributes(RecordReader& in)
{
    return {in.U32()};
}

MetadataRecord ReadMetadata(RecordReader& in)
{
    return {in.String()};
}

ProductInfoRecord ReadProductInfo(RecordReader& in)
{
    ProductInfoRecord product;
    product.productId = in.U32();
    product.edition = in.U32();
    product.majorVersion = in.U8();
    product.minorVersion = in.U8();
    product.build = U64(in);
    product.compileDate = U64(in);
    return product;
}

DebugIdRecord ReadDebugId(RecordReader& in)
{
    return {in.Rest()};
}

NameCharacterRecord ReadNameCharacter(RecordReader& in)
{
    NameCharacterRecord named;
    named.characterId = in.U16();
    named.name = in.String();
    return named;
}

FreeCharacterRecord ReadFreeCharacter(RecordReader& in)
{
    return {in.U16()};
}

DefineScalingGridRecord ReadDefineScalingGrid(RecordReader& in)
{
    DefineScalingGridRecord grid;
    grid.characterId = in.U16();
    grid.splitter = in.Rect();
    return grid;
}

DefineBinaryDataRecord ReadDefineBinaryData(RecordReader& in)
{
    DefineBinaryDataRecord binary;
    binary.characterId = in.U16();
    binary.reserved = in.U32();
    // Takes all that is left, so it has to come after the fixed fields.
    binary.data = in.Rest();
    return binary;
}

DefineSpriteHeader ReadDefineSpriteHeader(RecordReader& in)
{
    DefineSpriteHeader header;
    header.spriteId = in.U16();
    header.frameCount = in.U16();
    // Stops behind the frame count, leaving the reader at the sprite's first control record for
    // the caller to go on from.
    return header;
}

void WriteDefineSpriteHeader(FBitStream& out, const DefineSpriteHeader& header)
{
    out.WriteWord(header.spriteId);
    out.WriteWord(header.frameCount);
}

} // namespace kvx
