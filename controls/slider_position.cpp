/*
 * Converts between values, track positions and pixels for a slider, without touching a window. The
 * middle of the thumb travels only length minus thumb pixels, and the pixel products are formed in
 * 64 bits so that wide ranges fit.
 */
#include "controls/slider_position.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kvx {

namespace {

bool Inverted(const SliderTrack& track) { return track.mode == 2 || track.mode == 3; }
int Low(const SliderTrack& track) { return std::min(track.minimum, track.maximum); }
int High(const SliderTrack& track) { return std::max(track.minimum, track.maximum); }
int Span(const SliderTrack& track) { return std::max(1, track.length - track.thumb); }

} // namespace

int SliderShownPosition(const SliderTrack& track, int value)
{
    const int clamped = std::clamp(value, Low(track), High(track));
    // Mirrors within the range: in 10..50 a value of 20 shows at 40.
    return Inverted(track) ? Low(track) + High(track) - clamped : clamped;
}

int SliderValueOf(const SliderTrack& track, int shown)
{
    return Inverted(track) ? Low(track) + High(track) - shown : shown;
}

int SliderShownAtPixel(const SliderTrack& track, int pixel)
{
    const int64_t range = int64_t(High(track)) - Low(track);
    const int64_t offset = std::clamp(pixel - track.thumb / 2, 0, Span(track));
    // Half the span is added to round to the nearest position: length 120, thumb 8, range 0..100
    // and pixel 61 give offset 57 and (5700 + 56) / 112 = 51.
    return int(Low(track) + (offset * range + Span(track) / 2) / Span(track));
}

int SliderThumbCentre(const SliderTrack& track, int shown)
{
    // An empty range counts as 1, which keeps the division valid and puts the thumb at the start.
    const int64_t range = std::max<int64_t>(1, int64_t(High(track)) - Low(track));
    const int64_t offset = int64_t(std::clamp(shown, Low(track), High(track))) - Low(track);
    return track.thumb / 2 + int(offset * Span(track) / range);
}

int LeadingIntegerOrZero(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

} // namespace kvx
