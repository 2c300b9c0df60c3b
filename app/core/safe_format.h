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
#include <variant>

namespace kvx {

class FormatArg {
public:
    template <std::integral T>
    FormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>) value_ = static_cast<int64_t>(value);
        else value_ = static_cast<uint64_t>(value);
    }
    FormatArg(double value) : value_(value) {}
    FormatArg(std::u16string_view text) : value_(std::u16string(text)) {}
    FormatArg(const char16_t* text) : value_(std::u16string(text)) {}
    FormatArg(const std::u16string& text) : value_(text) {}
    // Standard UTF-8.
    FormatArg(std::string_view text);
    FormatArg(const char* text) : FormatArg(std::string_view(text)) {}
    FormatArg(const std::string& text) : FormatArg(std::string_view(text)) {}

    const std::variant<int64_t, uint64_t, double, std::u16string>& Value() const { return value_; }

private:
    std::variant<int64_t, uint64_t, double, std::u16string> value_;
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
