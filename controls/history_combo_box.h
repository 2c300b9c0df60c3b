// A drop-down combo box whose list is a history: the newest entry on top, at
// most a given number of entries, kept in its own profile section ("Count",
// "#0", "#1", ...). Typing completes nothing: completion is off, and the
// owner gets the usual text events. Nothing is saved unless the owner calls
// SaveHistory.
#pragma once

#include "controls/auto_completion_combo_box.h"

#include <string>
#include <vector>

namespace kvx {

class CHistoryComboBox : public CAutoCompletionComboBox {
public:
    CHistoryComboBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);

    // Called by the owner before LoadHistory; the maximum starts at 16.
    void SetHistorySection(const std::string& section, int maxCount);
    // Appends the stored entries; answers how many.
    int LoadHistory();
    // Rewrites the section with the list; answers how many entries it wrote.
    int SaveHistory();
    // Moves the edit text to the top of the list and selects it there.
    void PromoteCurrentText(bool matchCase);
    // Removes an equal entry (ignoring case unless matchCase), puts a
    // non-empty text on top, selected, and cuts the list to the maximum.
    void AddHistoryItem(const wxString& text, bool matchCase);

private:
    std::vector<std::string> Entries() const;

    std::string section_;
    int maxCount_ = 16;
};

} // namespace kvx
