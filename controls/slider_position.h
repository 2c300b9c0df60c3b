// What the popup slider computes without a window: the track position of a
// value (modes 2 and 3 turn the track upside down), the value under a pixel
// of the track, where the thumb's middle sits, and the number a buddy's text
// starts with.
#pragma once

#include <string_view>

namespace kvx {

struct SliderTrack {
    int minimum = 0;
    int maximum = 100;
    int mode = 0;
    int length = 120;  // pixels along the track
    int thumb = 8;     // the thumb's length along the track
};

// The track position showing `value`, clamped into the range.
int SliderShownPosition(const SliderTrack& track, int value);
// The value a track position stands for.
int SliderValueOf(const SliderTrack& track, int shown);
// The track position under a pixel along the track (0 at the top or left).
int SliderShownAtPixel(const SliderTrack& track, int pixel);
// The pixel of the thumb's middle for a track position.
int SliderThumbCentre(const SliderTrack& track, int shown);

// The decimal number at the start of the text ("250" 250, "-7px" -7); 0
// when there is none or it does not fit.
int LeadingIntegerOrZero(std::string_view text);

} // namespace kvx
