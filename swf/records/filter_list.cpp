// Every 32-bit field of a filter is kept as the word the record stores:
// FIXED stays 16.16, FLOAT keeps its bits, colours keep their byte order.
#include "swf/records/filter_list.h"

#include "swf/records/record_reader.h"

#include <algorithm>
#include <bit>

namespace kvx {

namespace {


// The cast keeps all 32 bits, so the stored word 0xFFFF8000 becomes -32768, which is -0.5 in
// 16.16.
int32_t Fixed(RecordReader& in)
{
    return int32_t(in.U32());
}

// Takes the word as the float's bits rather than converting its number: 0x3F800000 gives 1.0.
float Float(RecordReader& in)
{
    return std::bit_cast<float>(in.U32());
}

// Blur, angle and distance of the gradient filters.
void ReadGradient(RecordReader& in, CSWFFilterGradientGlow& f)
{
    const unsigned count = in.U8();
    // One count sizes both arrays, and the record stores all the colours before the first ratio,
    // so the two loops cannot be merged.
    f.colors.resize(count);
    f.ratios.resize(count);
    for (uint32_t& color : f.colors) color = in.U32();
    for (uint8_t& ratio : f.ratios) ratio = in.U8();
    f.blurX = Fixed(in);
    f.blurY = Fixed(in);
    f.angle = Fixed(in);
    f.distance = Fixed(in);
    f.strength = in.U16();
    f.flags = in.U8();
}

// False when the convolution matrix claims more bytes than the record has
// left: such a list cannot be read further.
bool ReadConvolution(RecordReader& in, CSWFConvolutionFilter& f, uint64_t recordEnd)
{
    f.columns = in.U8();
    f.rows = in.U8();
    f.divisor = Float(in);
    f.bias = Float(in);
    const uint64_t values = uint64_t(f.columns) * f.rows;
    const uint64_t position = in.Position();
    // The position is tested first because the subtraction would wrap past the end. A 3 x 3 matrix
    // needs 36 bytes; with 35 left this returns before anything is allocated.
    if (position > recordEnd || values * 4 > recordEnd - position) return false;
    f.matrix.resize(values);
    for (float& value : f.matrix) value = Float(in);
    f.defaultColor = in.U32();
    f.flags = in.U8();
    return true;
}

// The casts rely on filterId naming the object's real class, which holds for filters from
// MakeFilter. False means the end of this filter cannot be found.
bool ReadFilterFields(RecordReader& in, CSWFFilter& filter, uint64_t recordEnd)
{
    switch (filter.filterId) {
    case kFilterDropShadow: {
        auto& f = static_cast<CSWFFilterShadow&>(filter);
        f.color = in.U32();
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.angle = Fixed(in);
        f.distance = Fixed(in);
        f.strength = in.U16();
        f.flags = in.U8();
        return true;
    }
    case kFilterBlur: {
        auto& f = static_cast<CSWFFilterBlur&>(filter);
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.flags = in.U8();
        return true;
    }
    case kFilterGlow: {
        auto& f = static_cast<CSWFFilterGlow&>(filter);
        f.color = in.U32();
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.strength = in.U16();
        f.flags = in.U8();
        return true;
    }
    case kFilterBevel: {
        auto& f = static_cast<CSWFFilterBevel&>(filter);
        f.firstColor = in.U32();
        f.secondColor = in.U32();
        f.blurX = Fixed(in);
        f.blurY = Fixed(in);
        f.angle = Fixed(in);
        f.distance = Fixed(in);
        f.strength = in.U16();
        f.flags = in.U8();
        return true;
    }
    case kFilterGradientGlow:
    // The gradient bevel derives from the gradient glow, so one cast serves both ids.
    case kFilterGradientBevel: ReadGradient(in, static_cast<CSWFFilterGradientGlow&>(filter)); return true;
    case kFilterConvolution: return ReadConvolution(in, static_cast<CSWFConvolutionFilter&>(filter), recordEnd);
    case kFilterColorMatrix:
        for (float& value : static_cast<CSWFFilterAdjustColor&>(filter).matrix) value = Float(in);
        return true;
    default: return false;
    }
}

} // namespace

// The pointers are unique owners and cannot be copied; the virtual Clone keeps each filter's own
// class.
FilterList::FilterList(const FilterList& other) : unknownKindAt(other.unknownKindAt)
{
    filters.reserve(other.filters.size());
    for (const auto& filter : other.filters) filters.push_back(filter->Clone());
}

FilterList& FilterList::operator=(const FilterList& other)
{
    // The temporary is an rvalue, so this calls the defaulted move assignment and does not
    // recurse. If a clone throws, this list is still unchanged.
    if (this != &other) *this = FilterList(other);
    return *this;
}

// Order counts, and unknownKindAt takes no part in the comparison.
bool operator==(const FilterList& a, const FilterList& b)
{
    return std::ranges::equal(a.filters, b.filters, [](const auto& x, const auto& y) { return x->Equals(*y); });
}

FilterList ReadFilterList(RecordReader& in)
{
    FilterList list;
    const unsigned count = in.U8();
    const uint64_t recordEnd = in.Size();
    for (unsigned read = 0; read < count && in.Position() <= recordEnd; ++read) {
        std::unique_ptr<CSWFFilter> filter = MakeFilter(in.U8());
        if (!filter) {
            // Only the first unknown id is recorded. With ids 1, 9, 2 the list holds a blur and a
            // glow, and unknownKindAt is 1.
            if (!list.unknownKindAt) list.unknownKindAt = list.filters.size();
            continue;
        }
        if (!ReadFilterFields(in, *filter, recordEnd)) {
            // The half-read filter is dropped and the earlier ones stay. Moving to the end keeps
            // the caller from reading matrix bytes as further fields.
            in.Seek(recordEnd);
            break;
        }
        list.filters.push_back(std::move(filter));
    }
    return list;
}

} // namespace kvx
