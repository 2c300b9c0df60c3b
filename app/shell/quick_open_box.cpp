/*
 * Combines a label, an editable drop-down of earlier paths and a Go button in one control. Create
 * builds them and fills the list from the quick-open history; the other methods read or change the
 * drop-down only, never the history. They use combo_ unchecked, so Create must have succeeded
 * first.
 */
#include "app/shell/quick_open_box.h"

#include "appcore/history_records.h"
#include "appcore/lang_manager.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace kvx {

bool CQuickOpenBox::Create(wxWindow* parent, int goId, int listId)
{
    if (!wxControl::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
    combo_ = new wxComboBox(this, listId, wxString(), wxDefaultPosition, FromDIP(wxSize(240, -1)), 0, nullptr,
                            wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    auto* go = new wxButton(this, goId, TranslatedText(u"Go"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    go->SetToolTip(LoadLangText(106).BeforeFirst('\n'));
    // Enter in the edit field is Go.
    combo_->Bind(wxEVT_TEXT_ENTER, [this, goId](wxCommandEvent&) {
        // Sends the command the Go button sends, so one handler for goId serves both; the event
        // object is this control, not the button.
        wxCommandEvent command(wxEVT_BUTTON, goId);
        command.SetEventObject(this);
        ProcessWindowEvent(command);
    });
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, TranslatedText(u"Quick Open:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
               FromDIP(4));
    sizer->Add(combo_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(go, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));
    SetSizerAndFit(sizer);
    FillFromHistory();
    return true;
}

void CQuickOpenBox::FillFromHistory()
{
    combo_->Clear();
    for (const std::string& path : GetQuickOpenHistory().GetRecords()) combo_->Append(wxString::FromUTF8(path));
}

wxString CQuickOpenBox::GetText() const { return combo_->GetValue(); }

// ChangeValue sends no text event, unlike SetValue.
void CQuickOpenBox::ShowText(const wxString& text) { combo_->ChangeValue(text); }

// Prefers the selected row and falls back to the edit field's text when no row is selected.
wxString CQuickOpenBox::GetCurrentItemText() const
{
    const int index = combo_->GetSelection();
    return index == wxNOT_FOUND ? combo_->GetValue() : combo_->GetString(unsigned(index));
}

void CQuickOpenBox::InsertAndSelect(const wxString& text)
{
    // The match is case-sensitive: "A.swf" and "a.swf" get separate rows. New text goes to the end
    // of the list.
    int index = combo_->FindString(text, true);
    if (index == wxNOT_FOUND) index = combo_->Append(text);
    combo_->SetSelection(index);
}

void CQuickOpenBox::RemoveFirstItem()
{
    // Deleting from an empty list would be an invalid index.
    if (combo_->GetCount() > 0) combo_->Delete(0);
}

void CQuickOpenBox::RemoveItem(const wxString& text)
{
    const int index = combo_->FindString(text, true);
    if (index != wxNOT_FOUND) combo_->Delete(unsigned(index));
}

} // namespace kvx
