// The edit of a whole or decimal number within a range: characters that
// cannot belong to a number are refused as they are typed; a committed text
// out of range or not a number is corrected, and with errors reported a
// message says why once the focus change that caused it is over.
#pragma once

#include "controls/number_rules.h"
#include "controls/smart_edit.h"

namespace kvx {

class NumberEdit : public SmartEdit {
public:
    NumberEdit() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetRange(int32_t first, int32_t second, int32_t value, bool emptyAllowed, bool reportErrors);
    void SetRangeFloat(int decimals, double minimum, double maximum, double value, bool emptyAllowed,
                       bool reportErrors);
    const NumberRules& Rules() const { return rules_; }

    // The value the text commits (empty: the set value; not a number: the
    // last committed one; else clamped to the range).
    int32_t ValidateValue() const;
    double ValidateFloatValue() const;

    bool CheckText() override;
    // A changed text is committed and answers false, so that Enter commits
    // without pressing the default button; the next Enter presses it.
    bool Commit() override;

    // The message waiting to be shown (tests read it before it shows).
    const std::u16string& PendingError() const { return errorText_; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void ShowError();

    NumberRules rules_;
    std::u16string errorText_;
};

} // namespace kvx
