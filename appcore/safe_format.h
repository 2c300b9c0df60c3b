// printf-style formatting of texts that come from language files. A
// translated format is used only when its conversions match those of the
// English original; otherwise the English text is formatted, so a bad
// translation ("%n", "%d" for a path, a "%s" too many) cannot crash the program.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kvx {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Text };

    template <std::integral T>
    FormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    FormatArg(double value) : kind_(Kind::Float), float_(value) {}
    FormatArg(std::u16string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char16_t* text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::u16string& text) : kind_(Kind::Text), text_(text) {}
    // Standard UTF-8.
    FormatArg(std::string_view text);
    FormatArg(const char* text) : FormatArg(std::string_view(text)) {}
    FormatArg(const std::string& text) : FormatArg(std::string_view(text)) {}

    Kind GetKind() const { return kind_; }
    int64_t Signed() const { return signed_; }
    uint64_t Unsigned() const { return unsigned_; }
    double Float() const { return float_; }
    const std::u16string& Text() const { return text_; }

private:
    Kind kind_ = Kind::Signed;
    int64_t signed_ = 0;
    uint64_t unsigned_ = 0;
    double float_ = 0;
    std::u16string text_;
};

// Conversions: %s %d %i %u %x %X %f %e %E %g %G and %%, with the flags "-" and
// "0", a width, a precision and the length letters h, l, ll, I64 (ignored).
// A translation holding anything else, or conversions of other kinds or in
// another order than the English text, is not used. Missing arguments print
// nothing; an argument of another kind is printed as well as it fits.
std::u16string SafeFormat(std::u16string_view format, std::u16string_view english, std::span<const FormatArg> args);
std::u16string SafeFormat(std::u16string_view format, std::u16string_view english,
                          std::initializer_list<FormatArg> args);

} // namespace kvx
