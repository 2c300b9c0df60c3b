// Attribute lookup, colours, numbers, transforms and placements.
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_units.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kvx {

using namespace kvx::svg;

namespace {

// Plain ASCII comparison, so the result doesn't depend on the locale and a negative char is simply
// no digit.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text and lives no longer than that text does. Text of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int HexDigit(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The two hexadecimal digits at `at`; -1 when either is not one.
int HexPair(std::string_view text, size_t at)
{
    // There is no length check here: both characters must exist. ParseColor makes sure of that by
    // testing the size first.
    const int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A colour channel written as a decimal integer, clamped to 0..255; -1
// when the token holds no number.
int ChannelToken(std::string_view token)
{
    // Text after the number is ignored and fractions are cut: "12.7" gives 12, "300" gives 255 and
    // "-4" gives 0, which stays distinct from the -1 for no number.
    token = Trim(token);
    double value = 0;
    if (token.empty() || ScanNumber(token, value) == 0) return -1;
    return value <= 0 ? 0 : value >= 255 ? 255 : int(value);
}

// No opacity means opaque, but text without a number reads as 0 and so is transparent. "0.5" gives
// 127, as 127.5 is truncated.
uint8_t OpacityAlpha(std::string_view opacity)
{
    if (Trim(opacity).empty()) return 255;
    return uint8_t(Unit(LeadingNumber(opacity)) * 255.0);
}

// Whole pixels, truncated toward zero after the clamp in Twips: 10.99 becomes 219 twips, then 10.
int32_t PixelTranslation(double pixels)
{
    return Twips(pixels * 20.0) / 20;
}

} // namespace

} // namespace kvx

namespace kvx::svg {

// Walks over the number's characters first, then converts exactly that stretch, so the length
// returned and the value belong together. "12px" gives length 2 and value 12. Blanks aren't
// skipped here; LeadingNumber does that.
size_t ScanNumber(std::string_view text, double& value)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const size_t mantissa = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // One digit on either side of the point is enough: "5." and ".5" pass, while "-" and "."
    // return 0 and leave value untouched.
    bool digits = i > mantissa;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        digits = digits || i > fraction;
    }
    if (!digits) return 0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with its own index, and i moves on only when a digit follows. In "2em" the
        // "e" is therefore left as part of the unit, and the length is 1.
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '-' || text[e] == '+')) negativeExponent = text[e++] == '-';
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e])) ++e;
            i = e;
        } else {
            negativeExponent = false;
        }
    }
    // from_chars accepts a leading minus but no plus, so the plus is stepped over. text[0] exists
    // because a digit was found.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + i, value);
    // from_chars leaves value unchanged when out of range, so it is set by hand: "1e999" gives
    // 1e308, "-1e999" gives -1e308 and "1e-999" gives 0.
    if (error == std::errc::result_out_of_range) {
        const bool negative = text[0] == '-';
        value = negativeExponent ? 0.0 : negative ? -1e308 : 1e308;
    } else if (error != std::errc() || end != text.data() + i) {
        value = 0;
    }
    return i;
}

double LeadingNumber(std::string_view text)
{
    text = Trim(text);
    double value = 0;
    return ScanNumber(text, value) ? value : 0.0;
}

} // namespace kvx::svg

namespace kvx {

// The attribute wins over the same property in "style", and an attribute that is present but empty
// still stops the search. The name is copied because tinyxml2 needs a terminated string.
std::string CSvgReader::GetAttribute(const tinyxml2::XMLElement* element, std::string_view name)
{
    if (!element) return {};
    const std::string key(name);
    if (const char* value = element->Attribute(key.c_str())) return value;
    if (const char* style = element->Attribute("style")) return GetStyleProperty(style, name);
    return {};
}

// The first matching declaration wins. In "stroke-width:3; width:5" the hit at 7 follows a "-" and
// is passed over; the one at 16 has a ";" before its blank and gives "5".
std::string CSvgReader::GetStyleProperty(std::string_view style, std::string_view name)
{
    std::string key(name);
    if (key.find(':') == std::string::npos) key += ':';
    // A declaration begins the text or follows a ";", so "width" is never
    // found inside "stroke-width".
    for (size_t at = style.find(key); at != std::string_view::npos; at = style.find(key, at + 1)) {
        size_t before = at;
        while (before > 0 && IsBlank(style[before - 1])) --before;
        if (before != 0 && style[before - 1] != ';') continue;
        std::string_view value = style.substr(at + key.size());
        return std::string(Trim(value.substr(0, value.find(';'))));
    }
    return {};
}

// Starts with the element itself and climbs until a value isn't empty, so an empty value counts as
// unset. The climb ends at the document node, which is not an element.
std::string CSvgReader::GetInheritedAttribute(const tinyxml2::XMLElement* element, std::string_view name)
{
    for (const tinyxml2::XMLNode* node = element; node; node = node->Parent()) {
        const tinyxml2::XMLElement* ancestor = node->ToElement();
        if (!ancestor) break;
        std::string value = GetAttribute(ancestor, name);
        if (!value.empty()) return value;
    }
    return {};
}

// "url(#grad1)" gives "grad1". The closing parenthesis is required, so a bare "#grad1" gives an
// empty id.
std::string CSvgReader::GetUrlId(std::string_view reference)
{
    const size_t hash = reference.find('#');
    if (hash == std::string_view::npos) return {};
    const size_t close = reference.find(')', hash);
    if (close == std::string_view::npos) return {};
    return std::string(reference.substr(hash + 1, close - hash - 1));
}

// Tries the rgb form, then the hexadecimal form, then the names. A text that contains "rgb" or "#"
// is decided by that branch and doesn't go on to the next.
std::optional<FColor> CSvgReader::ParseColor(std::string_view color, std::string_view opacity)
{
    color = Trim(color);
    const uint8_t alpha = OpacityAlpha(opacity);
    if (color.find("rgb") != std::string_view::npos) {
        int channels[3];
        size_t taken = 0;
        size_t at = 0;
        while (taken < 3 && at < color.size()) {
            // The letters of "rgb" are separators too, so "rgb(255, 0, 10)" first yields four
            // empty pieces, which are skipped, and then the three channels.
            const size_t end = std::min(color.find_first_of("rgb(),", at), color.size());
            if (end > at) {
                channels[taken] = ChannelToken(color.substr(at, end - at));
                if (channels[taken++] < 0) return std::nullopt;
            }
            at = end + 1;
        }
        if (taken < 3) return std::nullopt;
        return FColor(uint8_t(channels[0]), uint8_t(channels[1]), uint8_t(channels[2]), alpha);
    }
    if (color.find('#') != std::string_view::npos) {
        // At least seven characters, so that the pairs at 1, 3 and 5 exist. A reference such as
        // "url(#g)" is refused here too, because its "#" doesn't come first.
        if (color.size() < 7 || color[0] != '#') return std::nullopt;
        const int r = HexPair(color, 1), g = HexPair(color, 3), b = HexPair(color, 5);
        if (r < 0 || g < 0 || b < 0) return std::nullopt;
        int a = alpha;
        // With eight digits the last pair replaces the alpha from the opacity: "#ff000080" has
        // alpha 128 whatever the opacity says.
        if (color.size() == 9 && (a = HexPair(color, 7)) < 0) return std::nullopt;
        return FColor(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
    }
    struct Named {
        std::string_view name;
        uint8_t r, g, b;
    };
    static constexpr Named kNames[] = {{"red", 255, 0, 0},       {"green", 0, 255, 0},   {"blue", 0, 0, 255},
                                       {"white", 255, 255, 255}, {"black", 0, 0, 0},     {"gray", 128, 128, 128},
                                       {"cyan", 0, 255, 255}};
    // The comparison is exact and case-sensitive. Other words, "none" among them, end in nullopt.
    for (const Named& named : kNames)
        if (color == named.name) return FColor(named.r, named.g, named.b, alpha);
    return std::nullopt;
}

// Skips characters until a number begins and moves the cursor past it: "M10,20" gives 10 and
// leaves ",20". The 0 at the end of the text looks the same as a 0 that was read.
double CSvgReader::ReadNumber(std::string_view& cursor, double scale)
{
    while (!cursor.empty()) {
        double value = 0;
        if (const size_t length = ScanNumber(cursor, value)) {
            cursor.remove_prefix(length);
            return value * scale;
        }
        cursor.remove_prefix(1);
    }
    return 0.0;
}

// Folds the functions from left to right into one transform. The result is nullopt, not an
// identity, when no function was understood, so each caller chooses its own fallback.
std::optional<SvgTransform> CSvgReader::ParseTransformList(std::string_view transform)
{
    static constexpr double kDegrees = 3.14159265358979323846 / 180.0;
    // A hostile list of many functions costs a number read each.
    constexpr size_t kMaxFunctions = 4096;
    SvgTransform total;
    bool any = false;
    size_t functions = 0;
    for (size_t open = transform.find('('); open != std::string_view::npos && functions < kMaxFunctions;
         open = transform.find('('), ++functions) {
        const size_t close = transform.find(')', open);
        // The name is everything since the previous ")", which may include a comma as in ",
        // rotate". That is why the tests below compare its end.
        const std::string_view name = Trim(transform.substr(0, open));
        std::string_view inside = transform.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        // Without a closing parenthesis the rest of the text counts as arguments, and emptying it
        // here ends the loop.
        transform.remove_prefix(close == std::string_view::npos ? transform.size() : close + 1);
        double values[6] = {0, 0, 0, 0, 0, 0};
        size_t count = 0;
        // Stops at six values or at the first thing that isn't a number. Values not given stay 0,
        // so "translate(5)" doesn't move vertically.
        for (double value = 0; count < 6;) {
            while (!inside.empty() && (IsBlank(inside.front()) || inside.front() == ',')) inside.remove_prefix(1);
            const size_t length = ScanNumber(inside, value);
            if (length == 0) break;
            inside.remove_prefix(length);
            values[count++] = value;
        }
        SvgTransform step;
        if (name.ends_with("matrix") && count == 6) {
            step = {values[0], values[1], values[2], values[3], values[4], values[5]};
        } else if (name.ends_with("translate") && count >= 1) {
            step.e = values[0];
            step.f = values[1];
        } else if (name.ends_with("scale") && count >= 1) {
            step.a = values[0];
            // A single factor applies to both axes.
            step.d = count >= 2 ? values[1] : values[0];
        } else if (name.ends_with("rotate") && count >= 1) {
            const double angle = values[0] * kDegrees, cosine = std::cos(angle), sine = std::sin(angle);
            // Both are 0 when not given, which rotates about the origin. For "rotate(90, 10, 0)"
            // the translation becomes (10, -10), which maps the point (10, 0) onto itself.
            const double cx = values[1], cy = values[2];
            // About (cx, cy): translate there, rotate, translate back.
            step = {cosine, sine, -sine, cosine, cx - cosine * cx + sine * cy, cy - sine * cx - cosine * cy};
        } else if (name.ends_with("skewX") && count >= 1) {
            step.c = std::tan(values[0] * kDegrees);
        } else if (name.ends_with("skewY") && count >= 1) {
            step.b = std::tan(values[0] * kDegrees);
        } else {
            // An unknown name or too few values leaves the total alone, but still counts toward
            // the limit.
            continue;
        }
        // The later function reaches the point first: "translate(10) scale(2)" takes x = 1 to 12,
        // not 22.
        total = total.Then(step);
        any = true;
    }
    if (!any) return std::nullopt;
    return total;
}

SvgTransform SvgTransform::Then(const SvgTransform& inner) const
{
    // The inner function applies to the point first.
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
}

// The scale applies to the four linear terms alone; the translation goes from pixels to twips
// regardless. The flags compare the converted terms, where 65536 is 1.0.
FMatrix CSvgReader::TransformMatrix(const SvgTransform& transform, double scale)
{
    const int32_t scaleX = Fixed16(transform.a * scale), scaleY = Fixed16(transform.d * scale);
    const int32_t skew0 = Fixed16(transform.b * scale), skew1 = Fixed16(transform.c * scale);
    return FMatrix(scaleX != 65536 || scaleY != 65536, scaleX, scaleY, skew0 != 0 || skew1 != 0, skew0, skew1,
                   Twips(transform.e * 20.0), Twips(transform.f * 20.0));
}

std::optional<FMatrix> CSvgReader::ParseMatrix(std::string_view transform, double scale)
{
    const auto list = ParseTransformList(transform);
    if (!list) return std::nullopt;
    return TransformMatrix(*list, scale);
}

// Unlike ParseMatrix, a text without a usable function gives a default matrix. The constructor
// takes both scales before the skews, so the order is a, d, b, c.
zelMatrix CSvgReader::ParseMatrixTransform(std::string_view transform)
{
    const auto list = ParseTransformList(transform);
    if (!list) return {};
    return zelMatrix(float(list->a), float(list->d), float(list->b), float(list->c), PixelTranslation(list->e),
                     PixelTranslation(list->f));
}

// The first flag is set when either scale differs from 1. Translations are whole pixels when they
// come from ParseMatrixTransform and become twips here.
FMatrix CSvgReader::ToFMatrix(const zelMatrix& m)
{
    return FMatrix(m.scaleX != 1.0f || m.scaleY != m.scaleX, Fixed16(m.scaleX), Fixed16(m.scaleY),
                   m.skew0 != 0.0f || m.skew1 != 0.0f, Fixed16(m.skew0), Fixed16(m.skew1),
                   Twips(double(m.translateX) * 20.0), Twips(double(m.translateY) * 20.0));
}

// A missing matrix becomes a default FMatrix, and a clip depth of 0 clears the clip flag.
std::unique_ptr<FCTPlaceObject2> CSvgReader::BuildPlaceObject(uint16_t depth, uint16_t id,
                                                              std::optional<FMatrix> matrix,
                                                              std::optional<FCXFormWAlpha> cxform,
                                                              uint16_t clipDepth)
{
    return std::make_unique<FCTPlaceObject2>(clipDepth != 0, false, true, false, depth, id,
                                             matrix ? *matrix : FMatrix(), cxform, 0, std::nullopt, clipDepth);
}

// The factor 256 is 1.0 in SWF colour transforms, so colours stay as they are and alpha alone
// changes: 0.5 gives 127.
FCXFormWAlpha CSvgReader::OpacityTransform(double opacity)
{
    return FCXFormWAlpha(false, true, 256, 256, 256, int32_t(Unit(opacity) * 255.0), 0, 0, 0, 0);
}

} // namespace kvx
