/*
 * Reads, formats and checks numbers, and keeps the state of one number field. SetRange or
 * SetRangeFloat picks the mode and resets the set and the last committed value; Validate then
 * judges a text without changing that state, while Commit moves the last committed value on.
 * ValidateValue and ValidateFloatValue turn the same text into a number without a message. The
 * integer and decimal sides have their own fields, so calls have to match the mode.
 */
#include "controls/number_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdlib>

namespace kvx {

namespace {

constexpr unsigned kDecimalClosest = 320;
constexpr unsigned kIntegerRequired = 321;
constexpr unsigned kIntegerClosest = 322;
constexpr unsigned kNotANumber = 323;
constexpr unsigned kDecimalRequired = 324;

// The result points into the caller's text, which has to outlive it; tabs stay.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

int DigitCount(uint64_t value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

std::optional<int32_t> ParseInteger(std::string_view text)
{
    text = Trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Stops long digit runs before they overflow, yet lets 2147483648 through, as
        // "-2147483648" needs it; without the minus the check below refuses it.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

std::optional<double> ParseDecimal(std::string_view text)
{
    if (text.empty()) return 0.0;
    // from_chars takes no leading "+" and no spaces, and never the locale's point.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "1.5x" fails; "inf" and "nan" are read by from_chars
    // and refused as not finite.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatDecimal(double value, int decimals)
{
    // Enough for the longest case: a sign, 309 digits, the point and 20 decimals make 331
    // characters.
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 20));
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string TrimTrailingZeros(std::string text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size()) return text;
    size_t end = text.size();
    while (end > std::max<size_t>(point + 1, 2) && text[end - 1] == '0') --end;
    if (end == point + 1) end = point;
    text.resize(end);
    return text;
}

bool IsValidHexColorText(std::string_view text)
{
    if (text.empty()) return true;
    const bool hash = text.front() == '#';
    if (text.size() > (hash ? 7u : 6u)) return false;
    // A lone "#" and fewer than six digits pass. The cast below matters, as isxdigit is undefined
    // for negative char values.
    for (char c : text.substr(hash ? 1 : 0))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string CutHexColorText(std::string_view text)
{
    const size_t most = !text.empty() && text.front() == '#' ? 7 : 6;
    return std::string(text.substr(0, std::min(text.size(), most)));
}

void NumberRules::SetRange(int32_t first, int32_t second, int32_t value, bool emptyAllowed)
{
    mode_ = Mode::Integer;
    min_ = std::min(first, second);
    max_ = std::max(first, second);
    value_ = lastValid_ = value;
    emptyAllowed_ = emptyAllowed;
    minusAllowed_ = min_ < 0;
    // Digits of the wider bound and one place for a minus: -5 to 100 gives 3 + 1 = 4. llabs works
    // in 64 bits, so INT32_MIN does not overflow.
    limit_ = DigitCount(std::max(std::llabs(first), std::llabs(second))) + 1;
}

void NumberRules::SetRangeFloat(int decimals, double minimum, double maximum, double value, bool emptyAllowed)
{
    mode_ = Mode::Decimal;
    decimals_ = decimals;
    fmin_ = minimum;
    fmax_ = maximum;
    fvalue_ = flastValid_ = value;
    emptyAllowed_ = emptyAllowed;
    // Capped so that the cast to uint64_t below stays defined for huge bounds.
    const double widest = std::min(std::max(std::fabs(minimum), std::fabs(maximum)), 1e18);
    // Two more places for the minus and the point: -100 to 100 with two decimals gives 3 + 2 + 2 =
    // 7, the length of "-100.00".
    limit_ = DigitCount(uint64_t(widest)) + decimals + 2;
}

bool NumberRules::AcceptsChar(char32_t c) const
{
    // Judges one character, not its place: where a minus is allowed, "1-2" gets through here and
    // fails in Validate. Control characters pass so that editing keys work.
    if (mode_ == Mode::None || c < 0x20 || c == 0x7F || (c >= '0' && c <= '9')) return true;
    if (mode_ == Mode::Integer) return c == '-' && minusAllowed_;
    return c == '-' || c == '.';
}

NumberRules::Check NumberRules::Validate(std::string_view raw) const
{
    const std::string_view text = Trimmed(raw);
    const bool integer = mode_ == Mode::Integer;
    Check check;
    const auto decimalText = [&](double value) { return TrimTrailingZeros(FormatDecimal(value, decimals_)); };
    if (text.empty()) {
        if (emptyAllowed_) return check;
        check.ok = false;
        if (integer) {
            check.correction = std::to_string(value_);
            check.messageId = kIntegerRequired;
            check.messageArgs = {min_, max_};
        } else {
            check.correction = decimalText(fvalue_);
            check.messageId = kDecimalRequired;
            check.messageArgs = {fmin_, fmax_};
        }
        return check;
    }
    if (integer) {
        const std::optional<int32_t> value = ParseInteger(text);
        if (!value) {
            check.ok = false;
            // Falls back to the last committed value, or to an empty text where that is allowed
            // and the set value still stands: with 0 set, "1-2" becomes empty; after a commit of 7
            // it becomes "7".
            check.correction =
                emptyAllowed_ && value_ == lastValid_ ? std::string() : std::to_string(lastValid_);
            check.messageId = kNotANumber;
            check.messageArgs = {std::string(text)};
        } else if (*value < min_ || *value > max_) {
            check.ok = false;
            check.correction = std::to_string(*value < min_ ? min_ : max_);
            check.messageId = kIntegerClosest;
            check.messageArgs = {min_, max_};
        }
        return check;
    }
    const std::optional<double> value = ParseDecimal(text);
    if (!value) {
        check.ok = false;
        check.correction =
            emptyAllowed_ && std::fabs(flastValid_ - fvalue_) < 0.00001 ? std::string() : decimalText(flastValid_);
        check.messageId = kNotANumber;
        check.messageArgs = {std::string(text)};
    } else if (*value < fmin_ || *value > fmax_) {
        check.ok = false;
        check.correction = decimalText(*value < fmin_ ? fmin_ : fmax_);
        check.messageId = kDecimalClosest;
        check.messageArgs = {fmin_, fmax_};
    }
    return check;
}

int32_t NumberRules::ValidateValue(std::string_view raw) const
{
    const std::string_view text = Trimmed(raw);
    if (text.empty()) return value_;
    const std::optional<int32_t> value = ParseInteger(text);
    return value ? std::clamp(*value, min_, max_) : lastValid_;
}

double NumberRules::ValidateFloatValue(std::string_view raw) const
{
    const std::string_view text = Trimmed(raw);
    if (text.empty()) return fvalue_;
    const std::optional<double> value = ParseDecimal(text);
    // std::clamp needs the lower bound first, and SetRangeFloat keeps the bounds in the order
    // given.
    return value ? std::clamp(*value, std::min(fmin_, fmax_), std::max(fmin_, fmax_)) : flastValid_;
}

void NumberRules::Commit(std::string_view text)
{
    // A text that is not a number leaves the value as it was; an empty one brings back the set
    // value.
    if (mode_ == Mode::Integer) lastValid_ = ValidateValue(text);
    else flastValid_ = ValidateFloatValue(text);
}

} // namespace kvx
