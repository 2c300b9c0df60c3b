// The FILTERLIST of PlaceObject3 and button records. Every 32-bit field is
// kept as the word the record stores: FIXED stays 16.16, FLOAT keeps its
// bits, colours keep their byte order.
#include "swf/parse/swf_base_parse.h"

#include "swf/parse/swf_filters.h"

#include <bit>

namespace {

using kvx::MovieReader;

int32_t Fixed(MovieReader& in)
{
    return int32_t(in.GetDWord());
}

float Float(MovieReader& in)
{
    return std::bit_cast<float>(in.GetDWord());
}

// Blur, angle and distance of the gradient filters.
void ReadGradient(MovieReader& in, CSWFFilterGradientGlow& f)
{
    const unsigned count = in.GetByte();
    f.colors.resize(count);
    f.ratios.resize(count);
    for (uint32_t& color : f.colors) color = in.GetDWord();
    for (uint8_t& ratio : f.ratios) ratio = in.GetByte();
    f.blurX = Fixed(in);
    f.blurY = Fixed(in);
    f.angle = Fixed(in);
    f.distance = Fixed(in);
    f.strength = in.GetWord();
    f.flags = in.GetByte();
}

// False when the convolution matrix claims more bytes than the record has
// left: such a list cannot be read further.
bool ReadConvolution(MovieReader& in, CSWFConvolutionFilter& f, uint64_t recordEnd)
{
    f.columns = in.GetByte();
    f.rows = in.GetByte();
    f.divisor = Float(in);
    f.bias = Float(in);
    const uint64_t values = uint64_t(f.columns) * f.rows;
    const uint64_t position = in.GetReadPosition();
    if (position > recordEnd || values * 4 > recordEnd - position) return false;
    f.matrix.resize(values);
    for (float& value : f.matrix) value = Float(in);
    f.defaultColor = in.GetDWord();
    f.flags = in.GetByte();
    return true;
}

bool ReadFilterFields(MovieReader& in, CSWFFilter& filter, uint64_t recordEnd)
{
    switch (filter.filterId) {
    case kFilterDropShadow: {
        auto& f = static_cast<CSWFFilterShadow&>(filter);
        f.color = in.GetDWord();
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.angle = Fixed(in);
        f.distance = Fixed(in);
        f.strength = in.GetWord();
        f.flags = in.GetByte();
        return true;
    }
    case kFilterBlur: {
        auto& f = static_cast<CSWFFilterBlur&>(filter);
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.flags = in.GetByte();
        return true;
    }
    case kFilterGlow: {
        auto& f = static_cast<CSWFFilterGlow&>(filter);
        f.color = in.GetDWord();
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.strength = in.GetWord();
        f.flags = in.GetByte();
        return true;
    }
    case kFilterBevel: {
        auto& f = static_cast<CSWFFilterBevel&>(filter);
        f.firstColor = in.GetDWord();
        f.secondColor = in.GetDWord();
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.angle = Fixed(in);
        f.distance = Fixed(in);
        f.strength = in.GetWord();
        f.flags = in.GetByte();
        return true;
    }
    case kFilterGradientGlow:
    case kFilterGradientBevel: ReadGradient(in, static_cast<CSWFFilterGradientGlow&>(filter)); return true;
    case kFilterConvolution: return ReadConvolution(in, static_cast<CSWFConvolutionFilter&>(filter), recordEnd);
    case kFilterColorMatrix:
        for (float& value : static_cast<CSWFFilterAdjustColor&>(filter).matrix) value = Float(in);
        return true;
    default: return false;
    }
}

} // namespace

// Ids without a filter kind are counted but skip nothing, so the list goes
// on from the next byte.
void CSWFBaseParse::ReadFilterList(std::vector<std::unique_ptr<CSWFFilter>>& filters)
{
    const unsigned count = GetByte();
    const uint64_t recordEnd = header_.recordEnd;
    for (unsigned read = 0; read < count && GetReadPosition() <= recordEnd; ++read) {
        std::unique_ptr<CSWFFilter> filter = MakeFilter(GetByte());
        if (!filter) continue;
        if (!ReadFilterFields(*this, *filter, recordEnd)) {
            SetReadPosition(recordEnd);
            return;
        }
        filters.push_back(std::move(filter));
    }
}
