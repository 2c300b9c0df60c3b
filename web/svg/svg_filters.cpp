// The display filters of a text placement as one SVG filter element: each
// filter a short chain of primitives whose result number the next filter
// takes as its input.
#include "web/svg/svg_writer.h"

#include "swf/records/filters.h"
#include "web/svg/svg_counters.h"

#include <cmath>
#include <locale>
#include <string>

namespace kvx {

namespace {

// Reads a 16.16 fixed-point number: 98304 is 1.5.
double Fixed(int32_t value) { return value / 65536.0; }

struct Rgba {
    uint8_t r, g, b, a;
};

// The input of a primitive: the graphic itself, or an earlier result by number.
std::string InputName(int input) { return input == 0 ? "SourceGraphic" : std::to_string(input); }

// Red is the lowest byte and alpha the highest: 0x80FF0000 gives blue 255, alpha 128 and no red or
// green.
Rgba Colour(uint32_t word) { return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)}; }

// Collects the primitives as text. A primitive without an "in" attribute works on the result of
// the one before it, so the order of the calls is part of the filter's meaning.
class FilterPrimitives {
public:
    // The classic locale keeps the decimal mark a point, as SVG requires.
    FilterPrimitives() { text.imbue(std::locale::classic()); }

    // The input's alpha alone, its colour channels set to 0.
    void BlackOut(int input)
    {
        text << "<feComponentTransfer in=\"" << InputName(input) << "\">\n";
        text << "\t<feFuncR type=\"linear\" slope=\"0\"/>\n"
             << "\t<feFuncG type=\"linear\" slope=\"0\"/>\n"
             << "\t<feFuncB type=\"linear\" slope=\"0\"/>\n"
             << "</feComponentTransfer>\n";
    }
    void Blur(double bx, double by) { text << "<feGaussianBlur stdDeviation=\"" << bx << " " << by << "\" />\n"; }
    void Offset(int32_t angle, int32_t distance, int factor)
    {
        // The angle is in radians. A factor of -1 shifts the opposite way: angle 0 and distance 5
        // give a dx of -5.
        const double a = Fixed(angle), d = Fixed(distance);
        text << "<feOffset dx=\"" << std::cos(a) * d * factor << "\" dy=\"" << std::sin(a) * d * factor << "\"/>\n";
    }
    // The body of a transfer that paints the colour at the strength.
    void ColourLines(Rgba colour, uint16_t strength)
    {
        // The intercept is added to the incoming channel, so this yields the exact colour only
        // after BlackOut has set the channels to 0. It also closes the transfer element, which the
        // caller must have opened.
        text << "\t<feFuncR type=\"linear\" intercept=\"" << colour.r / 255.0 << "\"/>\n"
             << "\t<feFuncG type=\"linear\" intercept=\"" << colour.g / 255.0 << "\"/>\n"
             << "\t<feFuncB type=\"linear\" intercept=\"" << colour.b / 255.0 << "\"/>\n"
             << "\t<feFuncA type=\"linear\" slope=\"" << strength / 255.0 << "\"/>\n"
             << "</feComponentTransfer>\n";
    }
    // The coloured shadow as the result "shadow", its own transparency
    // applied by a second transfer when it has some.
    void ShadowTransfer(Rgba colour, uint16_t strength)
    {
        if (colour.a == 255) {
            text << "<feComponentTransfer result=\"shadow\">\n";
            ColourLines(colour, strength);
            return;
        }
        // The first transfer is closed inside ColourLines. The second takes its result and scales
        // the alpha once more: alpha 128 gives a slope of about 0.502.
        text << "<feComponentTransfer >\n";
        ColourLines(colour, strength);
        text << "<feComponentTransfer result=\"shadow\">\n"
             << "\t<feFuncA type=\"linear\" slope=\"" << colour.a / 255.0 << "\"/>\n"
             << "</feComponentTransfer>\n";
    }
    void OverSource(int input, int result)
    {
        // Lays the filter's input over its shadow. The name "shadow" is used again by each filter,
        // and a reference means the nearest one before it.
        text << "<feComposite in=\"" << InputName(input) << "\" in2=\"shadow\" operator=\"over\" result=\"" << result << "\"/>\n";
    }

    std::ostringstream text;
};

} // namespace

// Returns the number in the element's id, or 0 when no element was written.
int CSvgWriter::WriteSvgFilter(const std::vector<std::unique_ptr<CSWFFilter>>& filters, int w, int h)
{
    if (filters.empty()) return 0;
    int& counter = SvgCounters().filter;
    FilterPrimitives p;
    // The result the next filter starts from. 0 can stand for the graphic itself because the
    // counter is incremented before use and so gives no result the number 0.
    int r = 0;
    double dxm = 0, dym = 0, bxm = 0, bym = 0;
    // Keeps the largest value seen. The maxima start at 0, so negative offsets do not enlarge the
    // filter region.
    const auto raise = [](double& largest, double value) {
        if (value > largest) largest = value;
    };
    // Records the blur for the region and also writes the primitive, so it has to be called at the
    // right place in the chain. A blur of 10.0 gives a deviation of 2.
    const auto blurs = [&](int32_t blurX, int32_t blurY) {
        raise(bxm, blurX / 255.0 / 255.0);
        raise(bym, blurY / 255.0 / 255.0);
        p.Blur(Fixed(blurX) / 5, Fixed(blurY) / 5);
    };
    // Only records the offset for the region; the primitive comes from a separate call to Offset.
    const auto offsets = [&](int32_t angle, int32_t distance) {
        raise(dxm, std::cos(Fixed(angle)) * Fixed(distance));
        raise(dym, std::sin(Fixed(angle)) * Fixed(distance));
    };
    for (const auto& filter : filters) {
        switch (filter->filterId) {
        case kFilterDropShadow:
        case kFilterGlow: {
            Rgba colour{};
            uint16_t strength = 0;
            // Shadow and glow share one chain: blacken the input, blur it, for the shadow also
            // shift it, colour it and lay the input on top.
            p.BlackOut(r);
            if (filter->filterId == kFilterDropShadow) {
                const auto& f = static_cast<const CSWFFilterShadow&>(*filter);
                blurs(f.blurX, f.blurY);
                p.Offset(f.angle, f.distance, 1);
                offsets(f.angle, f.distance);
                colour = Colour(f.color), strength = f.strength;
            } else {
                const auto& f = static_cast<const CSWFFilterGlow&>(*filter);
                blurs(f.blurX, f.blurY);
                colour = Colour(f.color), strength = f.strength;
            }
            p.ShadowTransfer(colour, strength);
            p.OverSource(r, ++counter);
            break;
        }
        case kFilterBlur: {
            const auto& f = static_cast<const CSWFFilterBlur&>(*filter);
            raise(bxm, f.blurX / 255.0 / 255.0);
            raise(bym, f.blurY / 255.0 / 255.0);
            const int n = ++counter;
            p.text << "<feGaussianBlur in=\"" << InputName(r) << "\" stdDeviation=\"" << Fixed(f.blurX) / 5 << " " << Fixed(f.blurY) / 5 << "\" result=\"" << n
                   << "\"/>\n";
            break;
        }
        case kFilterBevel: {
            const auto& f = static_cast<const CSWFFilterBevel&>(*filter);
            // Two blackened, blurred copies of the same input are shifted in opposite directions
            // and coloured. The xor keeps what only one of them covers, and that goes over the
            // input.
            offsets(f.angle, f.distance);
            // Both lit sides are named whatever their colours: the xor below
            // refers to them by number.
            p.BlackOut(r);
            blurs(f.blurX, f.blurY);
            p.Offset(f.angle, f.distance, -1);
            const int first = ++counter;
            p.text << "<feComponentTransfer result=\"" << first << "\">\n";
            p.ColourLines(Colour(f.firstColor), f.strength);
            p.BlackOut(r);
            p.Blur(Fixed(f.blurX) / 5, Fixed(f.blurY) / 5);
            p.Offset(f.angle, f.distance, 1);
            const int second = ++counter;
            p.text << "<feComponentTransfer result=\"" << second << "\">\n";
            p.ColourLines(Colour(f.secondColor), f.strength);
            p.text << "<feComposite result=\"shadow\" in=\"" << second << "\" in2=\"" << first
                   << "\" operator=\"xor\"></feComposite>\n";
            // The combined result must take its number last, after the two sides, because the
            // chain goes on from the counter's current value.
            const int n = ++counter;
            p.text << "<feComposite in=\"shadow\" in2=\"" << InputName(r) << "\" operator=\"over\" result=\"" << n << "\"></feComposite>\n";
            break;
        }
        // Kinds without primitives leave the chain's input as it was.
        default: continue;
        }
        // Relies on each case above ending with the number of its final result. Filters without
        // primitives skip this line; otherwise the next filter could refer to a result that does
        // not exist in this element.
        r = counter;
    }
    const std::string primitives = p.text.str();
    // None of the filters had primitives, so no number is used up and no element is written.
    if (primitives.empty()) return 0;
    bxm /= 255, bym /= 255;
    // The element's id comes from the same counter as the results. Starting from 0, a single drop
    // shadow makes result 1 and the id filter2.
    const int n = ++counter;
    // A placement without width or height gives the offsets no share.
    const double wd = (w > 0 ? dxm / w : 0) + 2 * bxm + 2.2;
    // The region is given as fractions of the graphic's box, so offsets are divided by its size,
    // and the blur counts twice, once for each side.
    const double ht = (h > 0 ? dym / h : 0) + 2 * bym + 2.2;
    out_ << "<filter " << "id=\"" << "filter" << n << "\" x=\"" << -0.01 - bxm - 0.5 << "\" y=\"" << -0.01 - bym - 0.5
         << "\" width=\"" << wd << "\" height=\"" << ht << "\" >\n"
         << primitives << "</filter>\n";
    return n;
}

} // namespace kvx
