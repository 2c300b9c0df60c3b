/*
 * Compares text formats and carries them through a binary stream. Writing and reading have to name
 * the fields in the same order, so a change to one needs the same change in the other.
 */
#include "model/text/text_format.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

CTextFormat::CTextFormat(std::u16string name, int32_t sz, int32_t colour, int32_t b, int32_t i, int32_t spacing,
                         int32_t shift, std::u16string link, std::u16string linkTarget)
    : fontName(std::move(name)), size(sz), color(colour), bold(b), italic(i), letterSpacing(spacing),
      baselineShift(shift), url(std::move(link)), target(std::move(linkTarget))
{
}

bool CTextFormat::Equal(const CTextFormat& other) const
{
    return fontName == other.fontName && size == other.size && color == other.color && bold == other.bold &&
           italic == other.italic && letterSpacing == other.letterSpacing && baselineShift == other.baselineShift &&
           url == other.url && target == other.target;
}

bool CTextFormat::SameMetrics(const CTextFormat& other) const
{
    // These are the fields that FontOf and MeasureWith use; colour, links and letter spacing do
    // not enter there. Bold and italic are compared as numbers, so 0 and 2 differ here although
    // FontOf treats both as not set.
    return bold == other.bold && italic == other.italic && size == other.size && fontName == other.fontName &&
           baselineShift == other.baselineShift;
}

void CTextFormat::WriteToBinStream(oBinStream& out) const
{
    out.WriteWString(fontName);
    out.WriteInt32(size).WriteInt32(color).WriteInt32(bold).WriteInt32(italic);
    out.WriteInt32(letterSpacing).WriteInt32(baselineShift);
    out.WriteWString(url).WriteWString(target);
}

bool CTextFormat::ReadFromBinStream(iBinStream& in)
{
    in.ReadWString(fontName);
    in.ReadInt32(size).ReadInt32(color).ReadInt32(bold).ReadInt32(italic);
    in.ReadInt32(letterSpacing).ReadInt32(baselineShift);
    in.ReadWString(url).ReadWString(target);
    // The stream is tested once, after the last field; on false the fields are not to be relied
    // on.
    return in.Good();
}

} // namespace kvx
