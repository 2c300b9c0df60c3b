/*
 * Lightens RGB colours and converts between RGB and hue-saturation-brightness. The work is done in
 * double and cut to whole numbers at the end, so a round trip can lose a unit.
 */
#include "controls/colour_math.h"

#include <algorithm>

namespace kvx {

namespace {

int Scaled(int channel, double factor)
{
    return int(std::min(double(channel) * factor, 255.0));
}

RgbColour ScaledColour(RgbColour colour, double factor)
{
    return {Scaled(colour.r, factor), Scaled(colour.g, factor), Scaled(colour.b, factor)};
}

} // namespace

RgbColour LightenColorSlightly(RgbColour colour) { return ScaledColour(colour, 1.08); }

RgbColour LightenColor(RgbColour colour) { return ScaledColour(colour, 1.25); }

RgbColour HsbToRgb(HsbColour colour)
{
    const double h = colour.h;
    const double v = colour.b;
    // The spread between the strongest and weakest channel; m below is the weakest. Hue 30 at full
    // saturation and brightness gives x = 255, m = 0 and g = 127.5, returned as 127.
    const double x = double(colour.s) * v / 255.0;
    const double m = v - x;
    double r, g, b;
    if (h <= 60) {
        r = v, g = m + x * h / 60, b = m;
    } else if (h < 120) {
        r = m + x * (2 - h / 60), g = v, b = m;
    } else if (h < 180) {
        r = m, g = v, b = m + x * (h / 60 - 2);
    } else if (h < 240) {
        r = m, g = m + x * (4 - h / 60), b = v;
    } else if (h <= 300) {
        r = m + x * (h / 60 - 4), g = m, b = v;
    } else {
        r = v, g = m, b = m + x * (360 - h) / 60;
    }
    return {int(r), int(g), int(b)};
}

HsbColour RgbToHsb(RgbColour colour)
{
    const int high = std::max({colour.r, colour.g, colour.b});
    const int low = std::min({colour.r, colour.g, colour.b});
    const double d = high - low;
    // Greys, black included, leave here, so neither d nor high is 0 in the divisions below.
    if (d == 0) return {0, 0, high};
    const int s = int(255.0 * d / high);
    double sixths;
    if (colour.r == high) sixths = (colour.g - colour.b) / d;
    else if (colour.g == high) sixths = 2 + (colour.b - colour.r) / d;
    else sixths = 4 + (colour.r - colour.g) / d;
    double h = sixths * 60;
    // Red strongest with more blue than green gives a negative angle: (255, 0, 128) gives about
    // -30.1, which becomes 329.
    if (h < 0) h += 360;
    if (h == 360) h = 0;
    return {int(h), s, high};
}

} // namespace kvx
