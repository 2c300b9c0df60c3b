/*
 * Creates, copies, subtracts and compares display filters through their common base class.
 * MakeFilter turns a record's id into an object with default fields, which the list reader then
 * overwrites. Difference first checks that both filters are of one kind and otherwise comparable,
 * then subtracts field by field into a new filter, with null as the answer for a pair that does
 * not match. Equals is stricter about the class: it compares the dynamic types before any field.
 * Results are new objects owned by the caller, and neither operand is changed.
 */
#include "swf/records/filters.h"

#include "swf/records/color_matrix_adjust.h"

#include <typeinfo>

namespace kvx {

namespace {

// Indexed by the FilterId value, so the order here must follow the enum.
constexpr std::string_view kFilterNames[kFilterKindCount] = {
    "dropshadow", "blur", "glow", "bevel", "gradientglow", "convolution", "colormatrix", "gradientbevel",
};

// Channel by channel, each byte wrapping on its own.
uint32_t ColorDifference(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    // The cast to a byte drops any borrow before it reaches the next channel: 0x0100 minus 0x0001
    // gives 0x01FF, where a plain subtraction would give 0x00FF.
    for (int shift = 0; shift < 32; shift += 8)
        out |= uint32_t(uint8_t((a >> shift) - (b >> shift))) << shift;
    return out;
}

// Fixed-point fields subtract as plain integers, wrapping like the words
// they are stored in.
int32_t FixedDifference(int32_t a, int32_t b)
{
    // Goes through unsigned because signed overflow would be undefined behaviour.
    return int32_t(uint32_t(a) - uint32_t(b));
}

uint16_t StrengthDifference(uint16_t a, uint16_t b)
{
    // The operands are promoted to int, and the cast wraps the result to 16 bits: 0x0080 minus
    // 0x0100 gives 0xFF80.
    return uint16_t(a - b);
}

// The other filter as the same kind, when it is one with the same flags.
template <typename Filter>
const Filter* Comparable(const Filter& self, const CSWFFilter& other)
{
    const auto* same = dynamic_cast<const Filter*>(&other);
    // The cast alone is not enough: a gradient bevel also passes as a gradient glow, and only the
    // id tells them apart. The pointer returned is the other filter itself, not a copy.
    if (!same || other.filterId != self.filterId) return nullptr;
    return same->flags == self.flags ? same : nullptr;
}

} // namespace

std::string_view GetFilterName(unsigned filterId)
{
    // The parameter is wider than a byte, so an id such as 256 is not cut down to a valid index.
    return filterId < kFilterKindCount ? kFilterNames[filterId] : "unknown";
}

// The class chosen here must set the same filterId in its constructor, since ReadFilterFields
// casts by that id. A new kind needs a case in both switches, an enum value and a name.
std::unique_ptr<CSWFFilter> MakeFilter(uint8_t filterId)
{
    switch (filterId) {
    case kFilterDropShadow: return std::make_unique<CSWFFilterShadow>();
    case kFilterBlur: return std::make_unique<CSWFFilterBlur>();
    case kFilterGlow: return std::make_unique<CSWFFilterGlow>();
    case kFilterBevel: return std::make_unique<CSWFFilterBevel>();
    case kFilterGradientGlow: return std::make_unique<CSWFFilterGradientGlow>();
    case kFilterConvolution: return std::make_unique<CSWFConvolutionFilter>();
    case kFilterColorMatrix: return std::make_unique<CSWFFilterAdjustColor>();
    case kFilterGradientBevel: return std::make_unique<CSWFFilterGradientBevel>();
    default: return nullptr;
    }
}

// Virtual, because filters are owned and deleted through pointers to this base.
CSWFFilter::~CSWFFilter() = default;

std::unique_ptr<CSWFFilter> CSWFFilter::Clone() const
{
    // Built from the id because the copy constructor is protected and make_unique cannot reach it.
    // The derived classes have public copy constructors and pass *this instead.
    return std::make_unique<CSWFFilter>(filterId);
}

// The base has no field besides the id, so with equal ids there is nothing to subtract and a copy
// of this filter is the result.
std::unique_ptr<CSWFFilter> CSWFFilter::Difference(const CSWFFilter& other) const
{
    return other.filterId == filterId ? Clone() : nullptr;
}

std::unique_ptr<CSWFFilter> CSWFFilterShadow::Clone() const
{
    return std::make_unique<CSWFFilterShadow>(*this);
}

// Two shadows with equal fields give zero in each subtracted field. Blurs of 8 and 5, stored as
// 0x80000 and 0x50000, give 0x30000, which is 3 in the same 16.16 form.
std::unique_ptr<CSWFFilter> CSWFFilterShadow::Difference(const CSWFFilter& other) const
{
    const CSWFFilterShadow* o = Comparable(*this, other);
    if (!o) return nullptr;
    auto out = std::make_unique<CSWFFilterShadow>();
    out->color = ColorDifference(color, o->color);
    out->blurX = FixedDifference(blurX, o->blurX);
    out->blurY = FixedDifference(blurY, o->blurY);
    out->angle = FixedDifference(angle, o->angle);
    out->distance = FixedDifference(distance, o->distance);
    out->strength = StrengthDifference(strength, o->strength);
    return out;
}

std::unique_ptr<CSWFFilter> CSWFFilterBlur::Clone() const
{
    return std::make_unique<CSWFFilterBlur>(*this);
}

// The results are signed: a blur of 1.5 minus one of 2 is 0x18000 - 0x20000 = -0x8000, or -0.5.
std::unique_ptr<CSWFFilter> CSWFFilterBlur::Difference(const CSWFFilter& other) const
{
    const CSWFFilterBlur* o = Comparable(*this, other);
    if (!o) return nullptr;
    auto out = std::make_unique<CSWFFilterBlur>();
    out->blurX = FixedDifference(blurX, o->blurX);
    out->blurY = FixedDifference(blurY, o->blurY);
    return out;
}

std::unique_ptr<CSWFFilter> CSWFFilterGlow::Clone() const
{
    return std::make_unique<CSWFFilterGlow>(*this);
}

std::unique_ptr<CSWFFilter> CSWFFilterGlow::Difference(const CSWFFilter& other) const
{
    const CSWFFilterGlow* o = Comparable(*this, other);
    if (!o) return nullptr;
    auto out = std::make_unique<CSWFFilterGlow>();
    out->color = ColorDifference(color, o->color);
    out->blurX = FixedDifference(blurX, o->blurX);
    out->blurY = FixedDifference(blurY, o->blurY);
    out->strength = StrengthDifference(strength, o->strength);
    return out;
}

std::unique_ptr<CSWFFilter> CSWFFilterBevel::Clone() const
{
    return std::make_unique<CSWFFilterBevel>(*this);
}

// The two colours are subtracted separately, first from first and second from second.
std::unique_ptr<CSWFFilter> CSWFFilterBevel::Difference(const CSWFFilter& other) const
{
    const CSWFFilterBevel* o = Comparable(*this, other);
    if (!o) return nullptr;
    auto out = std::make_unique<CSWFFilterBevel>();
    out->firstColor = ColorDifference(firstColor, o->firstColor);
    out->secondColor = ColorDifference(secondColor, o->secondColor);
    out->blurX = FixedDifference(blurX, o->blurX);
    out->blurY = FixedDifference(blurY, o->blurY);
    out->angle = FixedDifference(angle, o->angle);
    out->distance = FixedDifference(distance, o->distance);
    out->strength = StrengthDifference(strength, o->strength);
    return out;
}

CSWFFilterGradientGlow::CSWFFilterGradientGlow() : CSWFFilter(kFilterGradientGlow)
{
    // With red in the low byte and alpha in the high one, this runs from transparent white at
    // ratio 0 to opaque black at 255. The protected constructor that takes an id leaves both
    // arrays empty for the derived class to fill.
    colors = {0x00FFFFFF, 0xFF000000};
    ratios = {0, 255};
}

std::unique_ptr<CSWFFilter> CSWFFilterGradientGlow::Clone() const
{
    return std::make_unique<CSWFFilterGradientGlow>(*this);
}

// Lets the shared Difference create its result in the class of this filter, so that a bevel minus
// a bevel is again a bevel.
std::unique_ptr<CSWFFilterGradientGlow> CSWFFilterGradientGlow::MakeSameKind() const
{
    return std::make_unique<CSWFFilterGradientGlow>();
}

std::unique_ptr<CSWFFilter> CSWFFilterGradientGlow::Difference(const CSWFFilter& other) const
{
    const CSWFFilterGradientGlow* o = Comparable(*this, other);
    // Both loops below index the two filters with this one's sizes, so unequal counts must be
    // turned away first.
    if (!o || o->colors.size() != colors.size() || o->ratios.size() != ratios.size()) return nullptr;
    auto out = MakeSameKind();
    // The new filter starts with its default stops, two for a glow and three for a bevel, so both
    // arrays are resized to the real count before they are filled.
    out->colors.resize(colors.size());
    out->ratios.resize(ratios.size());
    for (size_t i = 0; i < colors.size(); ++i) out->colors[i] = ColorDifference(colors[i], o->colors[i]);
    for (size_t i = 0; i < ratios.size(); ++i) out->ratios[i] = uint8_t(ratios[i] - o->ratios[i]);
    out->blurX = FixedDifference(blurX, o->blurX);
    out->blurY = FixedDifference(blurY, o->blurY);
    out->angle = FixedDifference(angle, o->angle);
    out->distance = FixedDifference(distance, o->distance);
    out->strength = StrengthDifference(strength, o->strength);
    return out;
}

// The base constructor used here sets only the id. The middle stop, 0x000000FF, is red with zero
// alpha, and the flags replace the inherited default of 0x21.
CSWFFilterGradientBevel::CSWFFilterGradientBevel() : CSWFFilterGradientGlow(kFilterGradientBevel)
{
    colors = {0xFFFFFFFF, 0x000000FF, 0xFF000000};
    ratios = {0, 128, 255};
    flags = 0xA1;
}

std::unique_ptr<CSWFFilter> CSWFFilterGradientBevel::Clone() const
{
    return std::make_unique<CSWFFilterGradientBevel>(*this);
}

std::unique_ptr<CSWFFilterGradientGlow> CSWFFilterGradientBevel::MakeSameKind() const
{
    return std::make_unique<CSWFFilterGradientBevel>();
}

std::unique_ptr<CSWFFilter> CSWFConvolutionFilter::Clone() const
{
    return std::make_unique<CSWFConvolutionFilter>(*this);
}

// Null even for two identical convolutions, so a null result does not mean that the filters
// differ.
std::unique_ptr<CSWFFilter> CSWFConvolutionFilter::Difference(const CSWFFilter&) const
{
    return nullptr;
}

std::unique_ptr<CSWFFilter> CSWFFilterAdjustColor::Clone() const
{
    return std::make_unique<CSWFFilterAdjustColor>(*this);
}

// Comparable cannot serve here, as this class has no flags field. The matrices are not subtracted
// cell by cell: each is turned into four adjustments, those are subtracted, and a new matrix is
// built from the results.
std::unique_ptr<CSWFFilter> CSWFFilterAdjustColor::Difference(const CSWFFilter& other) const
{
    const auto* o = dynamic_cast<const CSWFFilterAdjustColor*>(&other);
    if (!o || other.filterId != filterId) return nullptr;
    float mine[4], theirs[4];
    CColorMatrixAdjust adjust;
    adjust.SetMatrix(matrix);
    adjust.GetAdjustments(mine[0], mine[1], mine[2], mine[3]);
    // The same helper is loaded again, so the first four values had to be taken out before this
    // call.
    adjust.SetMatrix(o->matrix);
    adjust.GetAdjustments(theirs[0], theirs[1], theirs[2], theirs[3]);
    adjust.BuildAdjustColorMatrix(mine[0] - theirs[0], mine[1] - theirs[1], mine[2] - theirs[2], mine[3] - theirs[3]);
    auto out = std::make_unique<CSWFFilterAdjustColor>();
    out->matrix = adjust.GetColorMatrix();
    return out;
}

namespace {

// The other filter of exactly this class with equal fields.
template <typename Filter>
bool SameFields(const Filter& self, const CSWFFilter& other)
{
    // The type test must come first, as it makes the static_cast valid. Each defaulted operator==
    // includes the base part and so the id as well.
    return typeid(self) == typeid(other) && self == static_cast<const Filter&>(other);
}

} // namespace

// A derived class must override this, or its filters would be compared by id alone.
bool CSWFFilter::Equals(const CSWFFilter& other) const
{
    return typeid(*this) == typeid(other) && *this == other;
}

bool CSWFFilterShadow::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

bool CSWFFilterBlur::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

bool CSWFFilterGlow::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

bool CSWFFilterBevel::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

// Serves the gradient bevel too: typeid sees the dynamic class, so a bevel never equals a glow,
// and the bevel adds no fields that could be missed.
bool CSWFFilterGradientGlow::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

// Floats compare by value here, not by bits: 0 equals -0, and a filter holding a NaN is not equal
// even to its own clone.
bool CSWFConvolutionFilter::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

bool CSWFFilterAdjustColor::Equals(const CSWFFilter& other) const
{
    return SameFields(*this, other);
}

} // namespace kvx
