/*
 * Shows one options page in a modal sheet and, after OK, drops search results that no longer fit
 * the script layout. The constructor creates only the page asked for, so one page pointer stays
 * null and OnOk stores whichever exists. ShowOptionSheet compares the script options from before
 * and after.
 */
#include "app/shell/option_sheet.h"

#include "app/shell/option_action_page.h"
#include "app/shell/option_general_page.h"
#include "appcore/option_values.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "appui/window_translation.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>

namespace kvx {

namespace {

constexpr unsigned kCaption = 62113;         // "Options"
constexpr unsigned kSearchCleared = 290;     // the search results go with the old layout

} // namespace

CDlgOptionSheet::CDlgOptionSheet(wxWindow* parent, Page page)
{
    // Comes first, since GetBookCtrl has no book to return until the dialog is created.
    Create(parent, wxID_ANY, LoadLangText(kCaption));
    // OK and Cancel only: the options apply when the sheet closes.
    CreateButtons(wxOK | wxCANCEL);
    wxBookCtrlBase* book = GetBookCtrl();
    if (page == Page::General) {
        general_ = new CDlgOptionGeneral(book);
        book->AddPage(general_, "General Configuration", true);
    } else {
        action_ = new CDlgOptionAction(book);
        book->AddPage(action_, "ActionScript Configuration", true);
    }
    LayoutDialog();
    Bind(wxEVT_BUTTON, &CDlgOptionSheet::OnOk, this, wxID_OK);
    // F1 opens the manual's page of the page shown, as in every dialog.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            kvx::OpenHelpFromFocus(FindFocus() ? FindFocus() : this);
        else
            event.Skip();
    });
    TranslateWindow(this);
}

void CDlgOptionSheet::OnOk(wxCommandEvent&)
{
    kvx::OptionValues& options = kvx::GetOptionValues();
    if (general_) general_->Store(options.general);
    if (action_) action_->Store(options.action);
    // The event is not skipped, so wxDialog's own OK handling does not run and the sheet must be
    // closed here.
    EndModal(wxID_OK);
}

int ShowOptionSheet(wxWindow* parent, CDlgOptionSheet::Page page, const OptionSheetServices& services)
{
    // A copy, because OnOk writes into the same object; a reference would compare the new options
    // with themselves.
    const kvx::ActionOptions before = kvx::GetOptionValues().action;
    int result = wxID_CANCEL;
    {
        CDlgOptionSheet sheet(parent, page);
        result = sheet.ShowModal();
    }
    if (result == wxID_OK && !before.SameTextLayout(kvx::GetOptionValues().action)) {
        // Asked before the search is emptied, or there would be no results left to report. Either
        // callback may be unset, and calling an empty std::function throws.
        if (services.searchHasResults && services.searchHasResults()) MessageBoxFormatId(wxOK | wxICON_INFORMATION, kSearchCleared, {});
        if (services.clearSearch) services.clearSearch();
    }
    return result;
}

} // namespace kvx
