#include "swf/parse/value_texts.h"

#include <charconv>
#include <cmath>

namespace kvx {

namespace {

// The angle constant the authoring tool converts radians with.
constexpr double kDegreesPerRadian = 180 / 3.1416;
constexpr double kHalfPi = 3.14159265358979323846 / 2;

// Fixed notation, the same under every locale. An exact half rounds away
// from zero, and a value that rounds to zero reads without a minus sign.
std::string FormatDecimals(double value, int decimals)
{
    if (!std::isfinite(value)) value = 0;
    // Enough digits to hold the binary value exactly wherever a half could
    // decide the rounding.
    char exact[512];
    const auto printed = std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::fixed, 80);
    std::string digits(exact, printed.ptr);
    const size_t point = digits.find('.');
    const size_t keep = point + 1 + size_t(decimals);
    const bool roundUp = digits[keep] >= '5';
    digits.resize(decimals > 0 ? keep : point);
    if (roundUp) {
        size_t i = digits.size();
        for (;;) {
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
            char& d = digits[--i];
            if (d == '.') continue;
            if (d != '9') {
                ++d;
                break;
            }
            d = '0';
        }
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + digits : digits;
}

struct AxisTerms {
    double scale;
    double radians;
};

// One axis of the matrix: its own scale term and the skew term that turns
// it. The vertical axis comes in with its skew negated.
AxisTerms Axis(double a, double b, bool vertical)
{
    if (std::fabs(a) < 1e-6) {
        const double quarter = vertical ? (b < 0 ? -kHalfPi : kHalfPi) : (b > 0 ? kHalfPi : -kHalfPi);
        return {std::fabs(b), quarter};
    }
    double radians = std::atan(b / a);
    if (b > 0 && a < 0) radians += 2 * kHalfPi;
    if (b < 0 && a < 0) radians -= 2 * kHalfPi;
    return {std::fabs(a / std::cos(std::atan(b / a))), radians};
}

std::string TermText(const char* channel, int16_t multiply, int16_t add)
{
    std::string text;
    if (multiply != 256) text += channel + std::to_string(multiply * 100 / 256) + "% ";
    if (add != 0) text += (add > 0 ? "+" : "") + std::to_string(add) + " ";
    return text;
}

} // namespace

std::string FormatPositionText(const SWFMatrix& matrix)
{
    return FormatDecimals(matrix.translateX / 20.0, 1) + ", " + FormatDecimals(matrix.translateY / 20.0, 1);
}

std::string FormatScaleText(const SWFMatrix& matrix)
{
    const AxisTerms x = Axis(matrix.scaleX / 65536.0, matrix.rotateSkew0 / 65536.0, false);
    const AxisTerms y = Axis(matrix.scaleY / 65536.0, -(matrix.rotateSkew1 / 65536.0), true);
    return "Scale[" + FormatDecimals(x.scale, 3) + ", " + FormatDecimals(y.scale, 3) + "] Rotate[" +
           FormatDecimals(x.radians * kDegreesPerRadian, 1) + ", " + FormatDecimals(y.radians * kDegreesPerRadian, 1) +
           "]";
}

std::string FormatColorTransformText(const SWFCxform& transform)
{
    return TermText("R:", transform.redMul, transform.redAdd) +
           TermText("G:", transform.greenMul, transform.greenAdd) +
           TermText("B:", transform.blueMul, transform.blueAdd) +
           TermText("A:", transform.alphaMul, transform.alphaAdd);
}

} // namespace kvx
