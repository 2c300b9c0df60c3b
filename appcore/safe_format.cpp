/*
 * Formats arguments by printf-style patterns without passing a pattern to printf. Parse cuts the
 * English text and the translation into pieces, and SameConversions decides which of the two is
 * used. FormatOne then converts each argument to what its conversion asks for, through the As
 * helpers, and Pad brings it to the width. Since arguments carry their own kind, a mismatch leads
 * to a conversion and not to a misread value.
 */
#include "appcore/safe_format.h"

#include "util/utf.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace kvx {

namespace {

// Widths and precisions beyond this come only from a broken or hostile text.
constexpr int kMaxWidth = 4096;

enum class Kind { Text, Signed, Unsigned, Float };

// A precision of -1 means none was given, which differs from 0: "%f" prints six decimals, "%.0f"
// none.
struct Spec {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    char conversion = 's';
    Kind kind = Kind::Text;
};

// The literal stands before the conversion. "a%db" gives the piece "a" with %d, then "b" without a
// conversion; only the last piece lacks one.
struct Piece {
    std::u16string literal;
    std::optional<Spec> spec;
};

std::optional<Kind> KindOf(char16_t c)
{
    switch (c) {
    case 's': return Kind::Text;
    case 'd': case 'i': return Kind::Signed;
    case 'u': case 'x': case 'X': return Kind::Unsigned;
    case 'f': case 'e': case 'E': case 'g': case 'G': return Kind::Float;
    default: return std::nullopt;
    }
}

bool ReadNumber(std::u16string_view f, size_t& i, int& out)
{
    out = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        out = out * 10 + (f[i++] - '0');
        // Tested after each digit, so out is at most 4096 before the next multiplication and
        // cannot overflow. No digits at all give 0, which makes "%.f" a precision of 0.
        if (out > kMaxWidth) return false;
    }
    return true;
}

// Splits a format into literal text and conversions; nullopt when it holds
// anything unsupported.
std::optional<std::vector<Piece>> Parse(std::u16string_view f)
{
    // Starting with one piece, and adding another after each conversion, keeps back() valid
    // throughout.
    std::vector<Piece> pieces(1);
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            pieces.back().literal.push_back(f[i]);
            continue;
        }
        // A lone percent sign at the end has no conversion, so the whole format is refused.
        if (++i >= f.size()) return std::nullopt;
        if (f[i] == '%') {
            pieces.back().literal.push_back('%');
            continue;
        }
        Spec spec;
        // Leading zeros are taken as flags before the width is read: "%05d" sets zero and then
        // reads width 5.
        for (; i < f.size() && (f[i] == '-' || f[i] == '0'); ++i) (f[i] == '-' ? spec.left : spec.zero) = true;
        if (!ReadNumber(f, i, spec.width)) return std::nullopt;
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (!ReadNumber(f, i, spec.precision)) return std::nullopt;
        }
        // Longer spellings come first; if "l" were tried before "ll", a second l would be left
        // over and refused by KindOf. The letters can be skipped because FormatArg holds integers
        // in 64 bits.
        for (std::u16string_view length : {u"I64", u"ll", u"hh", u"l", u"h"}) {
            if (f.substr(i).starts_with(length)) {
                i += length.size();
                break;
            }
        }
        if (i >= f.size()) return std::nullopt;
        const auto kind = KindOf(f[i]);
        if (!kind) return std::nullopt;
        spec.kind = *kind;
        spec.conversion = static_cast<char>(f[i]);
        pieces.back().spec = spec;
        pieces.emplace_back();
    }
    return pieces;
}

// Compares kinds, not letters: a translation may turn %u into %x, but not %d into %u. Literal text
// plays no part.
bool SameConversions(const std::vector<Piece>& a, const std::vector<Piece>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].spec.has_value() != b[i].spec.has_value() || (a[i].spec && a[i].spec->kind != b[i].spec->kind))
            return false;
    return true;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

template <typename T>
std::string Digits(T value, int base = 10)
{
    // A 64-bit number needs at most 20 characters in base 10 and 16 in base 16, so to_chars has
    // room and its error code is not looked at.
    char buffer[72];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    return std::string(buffer, result.ptr);
}

std::string FloatText(double value, char conversion, int precision)
{
    const std::chars_format format = conversion == 'f' ? std::chars_format::fixed
                                   : conversion == 'e' || conversion == 'E' ? std::chars_format::scientific
                                                                            : std::chars_format::general;
    // The largest double has 309 digits before the point; with a sign, the point and 4096 decimals
    // that makes 4407 characters, within the 4496 here.
    std::string buffer(kMaxWidth + 400, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format,
                                      precision < 0 ? 6 : precision);
    buffer.resize(result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer.data()) : 0);
    // Done afterwards because to_chars writes lower case; it also turns "inf" and "nan" into
    // capitals.
    if (conversion == 'E' || conversion == 'G')
        for (char& c : buffer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return buffer;
}

int64_t AsSigned(const FormatArg& arg)
{
    switch (arg.GetKind()) {
    case FormatArg::Kind::Unsigned: return static_cast<int64_t>(arg.Unsigned());
    case FormatArg::Kind::Float: {
        const double d = arg.Float();
        // NaN fails both comparisons below and would reach the cast, which is undefined for it.
        // The limits guard the cast in the same way: 1e30 becomes INT64_MAX.
        if (std::isnan(d)) return 0;
        return d <= -9.2e18 ? INT64_MIN : d >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(d);
    }
    default: return arg.Signed();
    }
}

uint64_t AsUnsigned(const FormatArg& arg)
{
    switch (arg.GetKind()) {
    case FormatArg::Kind::Signed: {
        // A negative int prints as its 32-bit pattern, as printf does.
        const int64_t s = arg.Signed();
        // -1 gives 4294967295, while a number below INT32_MIN keeps its full 64-bit pattern.
        return s >= INT32_MIN && s < 0 ? static_cast<uint32_t>(s) : static_cast<uint64_t>(s);
    }
    case FormatArg::Kind::Float: {
        const double d = arg.Float();
        // Written as !(d > 0) so that NaN gives 0 along with zero and negative numbers; 1e20 gives
        // UINT64_MAX.
        return !(d > 0) ? 0 : d >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(d);
    }
    default: return arg.Unsigned();
    }
}

double AsDouble(const FormatArg& arg)
{
    switch (arg.GetKind()) {
    case FormatArg::Kind::Signed: return static_cast<double>(arg.Signed());
    case FormatArg::Kind::Unsigned: return static_cast<double>(arg.Unsigned());
    default: return arg.Float();
    }
}

std::u16string NumberAsText(const FormatArg& arg)
{
    switch (arg.GetKind()) {
    case FormatArg::Kind::Signed: return Widen(Digits(arg.Signed()));
    case FormatArg::Kind::Unsigned: return Widen(Digits(arg.Unsigned()));
    default: return Widen(FloatText(arg.Float(), 'g', -1));
    }
}

// Pads sign + body to the width; zeros go between the sign and the body.
std::u16string Pad(std::u16string sign, std::u16string body, const Spec& spec, bool zeroAllowed)
{
    const size_t length = sign.size() + body.size();
    const size_t width = static_cast<size_t>(spec.width);
    // The width is a minimum, so longer text is never cut here.
    if (length >= width) return sign + body;
    const size_t fill = width - length;
    // The "-" flag wins over "0". Without it, -42 with "%06d" has three places to fill and becomes
    // "-00042".
    if (spec.left) return sign + body + std::u16string(fill, u' ');
    if (spec.zero && zeroAllowed) return sign + std::u16string(fill, u'0') + body;
    return std::u16string(fill, u' ') + sign + body;
}

std::u16string FormatOne(const Spec& spec, const FormatArg& arg)
{
    // A text argument is printed as text even under a number conversion; only %s applies the
    // precision to it.
    if (arg.GetKind() == FormatArg::Kind::Text) {
        std::u16string body = arg.Text();
        if (spec.kind == Kind::Text && spec.precision >= 0 && body.size() > static_cast<size_t>(spec.precision)) {
            body.resize(static_cast<size_t>(spec.precision));
            // The cut may split a surrogate pair. A leading half left at the end is dropped, so
            // the result can be one unit shorter than the precision.
            if (!body.empty() && body.back() >= 0xD800 && body.back() <= 0xDBFF) body.pop_back();
        }
        return Pad({}, body, spec, false);
    }
    switch (spec.kind) {
    case Kind::Text: return Pad({}, NumberAsText(arg), spec, false);
    case Kind::Float: {
        std::string text = FloatText(AsDouble(arg), spec.conversion, spec.precision);
        std::u16string sign;
        // The minus is split off so that Pad can put zeros between it and the digits.
        if (!text.empty() && text[0] == '-') {
            sign = u"-";
            text.erase(0, 1);
        }
        // Infinity and NaN are filled with blanks even when the "0" flag is set.
        return Pad(sign, Widen(text), spec, std::isfinite(AsDouble(arg)));
    }
    case Kind::Signed:
    case Kind::Unsigned: {
        std::u16string sign;
        std::string digits;
        if (spec.kind == Kind::Signed) {
            const int64_t n = AsSigned(arg);
            digits = Digits(n);
            if (n < 0) {
                sign = u"-";
                digits.erase(0, 1);
            }
        } else {
            digits = Digits(AsUnsigned(arg), spec.conversion == 'u' ? 10 : 16);
            if (spec.conversion == 'X')
                for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // As in printf, zero with a precision of 0 prints no digits.
        if (spec.precision == 0 && digits == "0") digits.clear();
        // The precision is a minimum digit count without the sign: -5 with "%.3d" gives "-005".
        if (spec.precision > 0 && digits.size() < static_cast<size_t>(spec.precision))
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
        // A given precision turns the "0" flag off, as in printf, so "%06.3d" pads 5 to "   005".
        return Pad(sign, Widen(digits), spec, spec.precision < 0);
    }
    }
    return {};
}

} // namespace

FormatArg::FormatArg(std::string_view text) : kind_(Kind::Text), text_(NativeUtf8ToWide(text)) {}

std::u16string SafeFormat(std::u16string_view format, std::u16string_view english, std::span<const FormatArg> args)
{
    const auto original = Parse(english);
    if (!original) return std::u16string(english);  // a broken English text shows as it is
    auto pieces = Parse(format);
    // The English pieces take over as a whole; the two texts are never mixed.
    if (!pieces || !SameConversions(*pieces, *original)) pieces = original;

    std::u16string out;
    size_t next = 0;
    for (const Piece& piece : *pieces) {
        out += piece.literal;
        if (piece.spec && next < args.size()) out += FormatOne(*piece.spec, args[next]);
        // Counts conversions even when the arguments have run out, so later ones print nothing
        // while the literals still appear. Surplus arguments are ignored.
        if (piece.spec) ++next;
    }
    return out;
}

std::u16string SafeFormat(std::u16string_view format, std::u16string_view english,
                          std::initializer_list<FormatArg> args)
{
    // The span only borrows the list's array, which lives until the caller's full expression ends;
    // the returned string owns its text.
    return SafeFormat(format, english, std::span<const FormatArg>(args.begin(), args.size()));
}

} // namespace kvx
