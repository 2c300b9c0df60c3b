// How the tween analysis compares the display filters of consecutive
// frames: a tween carries on while its filters change by the same amount
// from frame to frame, up to changes too small to see.
#pragma once

#include "swf/records/filters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

using FilterVector = std::vector<std::unique_ptr<CSWFFilter>>;

// The difference of each filter of `a` and the filter at the same place in
// `b`. False, `out` empty, when the lists differ in length or a pair cannot
// be compared (other kinds, flags or colour counts); true for two empty lists.
bool DiffFilterLists(const FilterVector& a, const FilterVector& b, FilterVector& out);
// The lists differ by negligible changes only.
bool FiltersMatch(const FilterVector& a, const FilterVector& b);
// A difference record too small to see: colours whose bytes add up to at
// most 2 either way, blur, angle, distance and strength at most 655 (1/100
// in their fixed-point forms) either way, gradient ratios at most 10 either
// way, and colour adjustments at most 0.1. Never for a kind it cannot judge.
bool IsFilterNegligible(const CSWFFilter& difference);
// The four bytes of the colour, each as a signed byte, added up.
int SumColorBytes(uint32_t color);

} // namespace kvx
