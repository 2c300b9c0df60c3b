/*
 * Saves and loads one glyph of a text, with the fields in the same order both ways, and turns the
 * character codes of older streams into UTF-16 while loading.
 */
#include "model/text/text_glyph_record.h"

#include "model/library/object_refs.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/font.h"
#include "util/ansi.h"

namespace kvx {

void zelTextGlyphRecord::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(reserved1);
    color.WriteToBinStream(out);
    out.WriteInt16(height).WriteInt32(x).WriteInt32(y);
    if (font)
        WriteFontRef(out, *font);
    else
        WriteFontRef(out, zelFont());  // the default font stands in
    out.WriteInt32(reserved2).WriteUInt16(code);
}

bool zelTextGlyphRecord::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(reserved1);
    color.ReadFromBinStream(in);
    in.ReadInt16(height).ReadInt32(x).ReadInt32(y);
    font = ReadFontRef(in);
    in.ReadInt32(reserved2).ReadUInt16(code);
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    if (!keeper.AtCurrentVersion() && keeper.CompareVersion(2, 2) <= 0 && code > 0xFF) {
        // The high byte goes first, as the lead byte of the pair: 0x82A0 becomes 0x82, 0xA0. Codes
        // up to 0xFF are kept as read.
        const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
        code = AnsiFirstWideChar(std::string_view(bytes, 2));
    }
    return in.Good();
}

} // namespace kvx
