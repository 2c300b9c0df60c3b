/*
 * Puts NumberRules behind a text field: the key handlers ask it which characters may pass,
 * CheckText writes its correction into the field, and Commit stores the resulting value. The
 * message of a failed check waits in errorText_ until ShowError runs from the event loop.
 */
#include "controls/number_edit.h"

#include "appcore/lang_manager.h"
#include "appcore/string_table.h"
#include "appui/message_box.h"


namespace kvx {

bool NumberEdit::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!SmartEdit::Create(parent, id, wxString(), pos, size)) return false;
    Bind(wxEVT_KEY_DOWN, &NumberEdit::OnKeyDown, this);
    Bind(wxEVT_CHAR, &NumberEdit::OnChar, this);
    return true;
}

void NumberEdit::SetRange(int32_t first, int32_t second, int32_t value, bool emptyAllowed, bool reportErrors)
{
    rules_.SetRange(first, second, value, emptyAllowed);
    SetReportErrors(reportErrors);
    SetMaxLength(unsigned(rules_.TextLimit()));
    SetText(wxString::Format("%d", value));
}

void NumberEdit::SetRangeFloat(int decimals, double minimum, double maximum, double value, bool emptyAllowed,
                               bool reportErrors)
{
    rules_.SetRangeFloat(decimals, minimum, maximum, value, emptyAllowed);
    SetReportErrors(reportErrors);
    SetMaxLength(unsigned(rules_.TextLimit()));
    // With two decimals 2.5 is formatted as "2.50" and shown as "2.5".
    SetText(wxString::FromUTF8(TrimTrailingZeros(FormatDecimal(value, decimals))));
}

int32_t NumberEdit::ValidateValue() const { return rules_.ValidateValue(GetValue().utf8_string()); }

double NumberEdit::ValidateFloatValue() const { return rules_.ValidateFloatValue(GetValue().utf8_string()); }

// A refused key stops before the text sees it: a selection it would have
// replaced stays. Shifted printable keys never give a number's characters.
void NumberEdit::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetUnicodeKey();
    const bool printable = key != WXK_NONE && key >= 0x20 && key != WXK_DELETE;
    // With Ctrl or Alt held the key goes on, so shortcuts such as Ctrl+C still work.
    if (printable && !event.ControlDown() && !event.AltDown() && rules_.GetMode() != NumberRules::Mode::None &&
        (event.ShiftDown() || !rules_.AcceptsChar(char32_t(key))))
        return;
    event.Skip();
}

void NumberEdit::OnChar(wxKeyEvent& event)
{
    const int key = event.GetUnicodeKey();
    // Keys without a character (arrows, Home) and control keys always pass.
    if (key == WXK_NONE || rules_.AcceptsChar(char32_t(key))) event.Skip();
}

bool NumberEdit::CheckText()
{
    const NumberRules::Check check = rules_.Validate(GetValue().utf8_string());
    if (check.correction) SetText(wxString::FromUTF8(*check.correction));
    if (check.messageId && ReportsErrors()) {
        const std::u16string english(kvx::EnglishString(check.messageId).value_or(u""));
        std::u16string translated;
        TranslateText(translated, english);
        errorText_ = kvx::SafeFormat(translated, english, check.messageArgs);
        // After the focus change that brought the check.
        CallAfter(&NumberEdit::ShowError);
    }
    return check.ok;
}

void NumberEdit::ShowError()
{
    // Two checks in a row queue two calls: the first shows the later text and empties it, the
    // second returns here.
    if (errorText_.empty()) return;
    // Taken out before the box opens, since the box runs its own event loop and a call arriving
    // meanwhile would show the text again.
    const std::u16string text = std::move(errorText_);
    errorText_.clear();
    kvx::AppMessageBox(text, wxOK);
}

bool NumberEdit::Commit()
{
    if (!IsChanged()) return true;
    if (!CheckText() && ReportsErrors()) SelectForCorrection();
    ResetChanged();
    // Reads the field again, because CheckText may have corrected it: in a range of 1 to 10 a
    // typed 50 has become "10", and 10 is stored before NotifyCommit runs.
    rules_.Commit(GetValue().utf8_string());
    NotifyCommit();
    return false;
}

} // namespace kvx
