// The options sheet: the General or the ActionScript page, one at a time,
// with OK and Cancel. OK stores the page into the program's options; Cancel
// leaves them as they were (the two save prompts are written when clicked).
#pragma once

#include <functional>
#include <wx/propdlg.h>

namespace kvx {

class CDlgOptionAction;
class CDlgOptionGeneral;

class CDlgOptionSheet : public wxPropertySheetDialog {
public:
    enum class Page { General, Action };

    CDlgOptionSheet(wxWindow* parent, Page page);

    CDlgOptionGeneral* GeneralPage() const { return general_; }
    CDlgOptionAction* ActionPage() const { return action_; }

private:
    void OnOk(wxCommandEvent& event);

    CDlgOptionGeneral* general_ = nullptr;
    CDlgOptionAction* action_ = nullptr;
};

// What changing the text layout of the scripts affects outside the sheet.
struct OptionSheetServices {
    // True when the ActionScript search holds results.
    std::function<bool()> searchHasResults;
    // Empties the search and its results page.
    std::function<void()> clearSearch;
};

// Shows the sheet on one page modally and answers wxID_OK or wxID_CANCEL.
// When OK changed the brace style, the indent or the comments, search results
// made with the old layout are dropped, with message 290 when there were any.
int ShowOptionSheet(wxWindow* parent, CDlgOptionSheet::Page page, const OptionSheetServices& services);

} // namespace kvx
