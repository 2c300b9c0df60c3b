// A drop-down combo box that helps the user pick an entry while typing
// (appcore/auto_completion.h): the list opens on every change of the text
// and shows the best match as its current entry, the text staying as typed.
// While completion is on, the owner gets no text events for typing.
#pragma once

#include "appcore/auto_completion.h"

#include <wx/combobox.h>

namespace kvx {

class CAutoCompletionComboBox : public wxComboBox, private ComboBoxAccess {
public:
    CAutoCompletionComboBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize);

    void SetAutoComplete(bool enabled) { completion_.SetEnabled(enabled); }
    bool IsAutoComplete() const { return completion_.IsEnabled(); }

private:
    void OnText(wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);

    int EntryCount() const override { return int(GetCount()); }
    std::string EntryText(int index) const override;
    int FindExact(const std::string& text) const override;
    int FindPrefix(const std::string& text) const override;
    int CurrentEntry() const override { return GetSelection(); }
    void SetCurrentEntry(int index) override;
    bool IsDropped() const override { return dropped_; }
    void ShowDropDown(bool show) override;
    void CloseDropDownLater() override;
    std::string EditText() const override;
    void SetEditText(const std::string& text) override;
    void GetEditSelection(long& from, long& to) const override;
    void SetEditSelection(long from, long to) override;
    void HoldDrawing(bool held) override;

    AutoCompletion completion_{*this};
    bool dropped_ = false;
    bool chosen_ = false;
    bool completing_ = false;
};

} // namespace kvx
