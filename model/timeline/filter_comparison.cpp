/*
 * Subtracts two filter lists pair by pair and judges whether what remains is too small to matter.
 * FiltersMatch runs DiffFilterLists, which asks each filter of the first list for its difference
 * from its partner, then passes the resulting records to IsFilterNegligible. That function picks
 * the limits by the record's dynamic class. The fields it reads are therefore differences, not
 * settings, and the narrow unsigned ones must be reread as signed before they are compared.
 */
#include "model/timeline/filter_comparison.h"

#include "swf/records/color_matrix_adjust.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace kvx {

namespace {

constexpr int64_t kMostFixedChange = 655;
constexpr int kMostColorSum = 2;
constexpr int kMostRatioChange = 10;
constexpr float kMostAdjustChange = 0.1f;

// Values are widened to 64 bits, so the absolute value of even the lowest 32-bit number fits.
bool Small(std::initializer_list<int64_t> values)
{
    return std::all_of(values.begin(), values.end(), [](int64_t v) { return std::llabs(v) <= kMostFixedChange; });
}

bool SmallColor(uint32_t color)
{
    return std::abs(SumColorBytes(color)) <= kMostColorSum;
}

// A difference of strengths wraps in its 16-bit field: a drop by one step
// is -1, not 65535.
int64_t Strength(uint16_t difference)
{
    return int16_t(difference);
}

bool GradientNegligible(const CSWFFilterGradientGlow& d)
{
    if (!Small({d.distance, d.blurX, d.blurY, d.angle, Strength(d.strength)})) return false;
    for (const uint32_t color : d.colors)
        if (!SmallColor(color)) return false;
    // Ratio differences wrap in their byte: 246 reads as -10 and passes, 245 reads as -11 and does
    // not.
    return std::all_of(d.ratios.begin(), d.ratios.end(),
                       [](uint8_t ratio) { return std::abs(int(int8_t(ratio))) <= kMostRatioChange; });
}

bool AdjustNegligible(const CSWFFilterAdjustColor& d)
{
    // The limit applies to the four adjustments, not to matrix cells, so the difference matrix is
    // first converted back into them.
    CColorMatrixAdjust adjust;
    adjust.SetMatrix(d.matrix);
    float brightness = 0, contrast = 0, saturation = 0, hue = 0;
    adjust.GetAdjustments(brightness, contrast, saturation, hue);
    // The test is a negated <= so that a NaN counts as a visible change; a plain > would let it
    // through.
    for (const float value : {brightness, contrast, saturation, hue})
        if (!(std::fabs(value) <= kMostAdjustChange)) return false;
    return true;
}

} // namespace

int SumColorBytes(uint32_t color)
{
    // For 0x0000FF02 the low byte gives 2 and the next one -1, so the sum is 1.
    return int(int8_t(color)) + int(int8_t(color >> 8)) + int(int8_t(color >> 16)) + int(int8_t(color >> 24));
}

bool DiffFilterLists(const FilterVector& a, const FilterVector& b, FilterVector& out)
{
    out.clear();
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // An empty slot on either side yields no difference, so even two null filters at the same
        // place make the lists incomparable.
        std::unique_ptr<CSWFFilter> difference = a[i] && b[i] ? a[i]->Difference(*b[i]) : nullptr;
        if (!difference) {
            out.clear();
            return false;
        }
        out.push_back(std::move(difference));
    }
    return true;
}

bool FiltersMatch(const FilterVector& a, const FilterVector& b)
{
    FilterVector differences;
    if (!DiffFilterLists(a, b, differences)) return false;
    // Two empty lists match, since all_of over nothing is true. The dereference relies on
    // DiffFilterLists storing no null record.
    return std::all_of(differences.begin(), differences.end(),
                       [](const auto& difference) { return IsFilterNegligible(*difference); });
}

// By the record's class: a base record that carries the id of a kind is never negligible.
bool IsFilterNegligible(const CSWFFilter& difference)
{
    if (const auto* d = dynamic_cast<const CSWFFilterShadow*>(&difference))
        return SmallColor(d->color) && Small({d->distance, d->blurX, d->blurY, d->angle, Strength(d->strength)});
    if (const auto* d = dynamic_cast<const CSWFFilterBlur*>(&difference)) return Small({d->blurX, d->blurY});
    if (const auto* d = dynamic_cast<const CSWFFilterGlow*>(&difference))
        return Small({d->blurX, d->blurY, Strength(d->strength)});
    if (const auto* d = dynamic_cast<const CSWFFilterBevel*>(&difference))
        return SmallColor(d->firstColor) && SmallColor(d->secondColor) &&
               Small({d->distance, d->blurX, d->blurY, d->angle, Strength(d->strength)});
    if (const auto* d = dynamic_cast<const CSWFFilterGradientGlow*>(&difference)) return GradientNegligible(*d);
    if (const auto* d = dynamic_cast<const CSWFFilterAdjustColor*>(&difference)) return AdjustNegligible(*d);
    return false;
}

} // namespace kvx
