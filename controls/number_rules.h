// The rules of the number and hex-colour edits, without a window: the range,
// the last committed value, which typed characters pass, how a text is
// checked and corrected, and the texts of numbers. Numbers are read and
// written the same in every locale.
#pragma once

#include "appcore/safe_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A whole number: spaces trimmed at both ends, an optional "-", then
// digits only; one that does not fit 32 bits is not a number.
namespace kvx {

std::optional<int32_t> ParseInteger(std::string_view text);
// A decimal number in the C notation ("1.5", "-2", "3e2"); the whole text
// must be the number; an empty text reads as 0.
std::optional<double> ParseDecimal(std::string_view text);
// The value with `decimals` digits after the point.
std::string FormatDecimal(double value, int decimals);
// 12.500 -> 12.5, 12.000 -> 12, 0.0 -> 0.
std::string TrimTrailingZeros(std::string text);

// Empty, or up to six hexadecimal digits after an optional "#".
bool IsValidHexColorText(std::string_view text);
// Cut to 7 characters after a "#", 6 without.
std::string CutHexColorText(std::string_view text);

class NumberRules {
public:
    enum class Mode { None, Integer, Decimal };

    // Integer mode; the bounds in either order.
    void SetRange(int32_t first, int32_t second, int32_t value, bool emptyAllowed);
    // Decimal mode; the bounds as given.
    void SetRangeFloat(int decimals, double minimum, double maximum, double value, bool emptyAllowed);

    Mode GetMode() const { return mode_; }
    int32_t Minimum() const { return min_; }
    int32_t Maximum() const { return max_; }
    double MinimumFloat() const { return fmin_; }
    double MaximumFloat() const { return fmax_; }
    bool MinusAllowed() const { return minusAllowed_; }
    // The most characters the text may hold.
    int TextLimit() const { return limit_; }

    // Whether a typed character reaches the text.
    bool AcceptsChar(char32_t c) const;

    // What checking a text found: whether it is acceptable, the text to put
    // in its place (when it changes), and the message explaining it.
    struct Check {
        bool ok = true;
        std::optional<std::string> correction;
        unsigned messageId = 0;
        std::vector<kvx::FormatArg> messageArgs;
    };
    Check Validate(std::string_view text) const;

    // The value a text commits: empty gives the set value, not a number the
    // last committed one, any other clamped to the range.
    int32_t ValidateValue(std::string_view text) const;
    double ValidateFloatValue(std::string_view text) const;
    // Stores the committed value of the text.
    void Commit(std::string_view text);
    int32_t LastValid() const { return lastValid_; }
    double LastValidFloat() const { return flastValid_; }

private:
    Mode mode_ = Mode::None;
    int32_t value_ = 0, lastValid_ = 0;
    int32_t min_ = INT32_MIN, max_ = INT32_MAX;
    int decimals_ = 1;
    double fvalue_ = 0, flastValid_ = 0, fmin_ = 0, fmax_ = 100.0;
    bool emptyAllowed_ = false;
    bool minusAllowed_ = false;
    int limit_ = 0;
};

} // namespace kvx
