/*
 * Keeps the history in the combo box's own list rather than in a second container. Loading appends
 * profile entries to it, and promoting or saving first reads it back through Entries, so the list
 * on screen is what gets stored.
 */
#include "controls/history_combo_box.h"

#include "appcore/app_profile.h"
#include "appcore/history_combo_entries.h"

namespace kvx {

CHistoryComboBox::CHistoryComboBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : CAutoCompletionComboBox(parent, id, position, size)
{
    SetAutoComplete(false);
}

void CHistoryComboBox::SetHistorySection(const std::string& section, int maxCount)
{
    section_ = section;
    maxCount_ = maxCount;
}

int CHistoryComboBox::LoadHistory()
{
    // Existing items are not cleared, so a second call would list the stored entries twice.
    const std::vector<std::string> entries = kvx::LoadHistoryEntries(kvx::AppProfile(), section_, maxCount_);
    for (const std::string& entry : entries) Append(wxString::FromUTF8(entry));
    return int(entries.size());
}

int CHistoryComboBox::SaveHistory() { return kvx::SaveHistoryEntries(kvx::AppProfile(), section_, Entries()); }

void CHistoryComboBox::PromoteCurrentText(bool matchCase) { AddHistoryItem(GetValue(), matchCase); }

void CHistoryComboBox::AddHistoryItem(const wxString& text, bool matchCase)
{
    std::vector<std::string> entries = Entries();
    // Read before Set replaces the items, which can disturb the edit text; it is put back when no
    // entry was promoted.
    const wxString edit = GetValue();
    const bool promoted = kvx::PromoteHistoryEntry(entries, text.utf8_string(), matchCase, maxCount_);
    wxArrayString items;
    for (const std::string& entry : entries) items.Add(wxString::FromUTF8(entry));
    Set(items);
    if (promoted) SetSelection(0);
    else ChangeValue(edit);
}

std::vector<std::string> CHistoryComboBox::Entries() const
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < GetCount(); ++i) entries.push_back(GetString(i).utf8_string());
    return entries;
}

} // namespace kvx
