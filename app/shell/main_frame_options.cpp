// The options sheet's commands: the General page (32821) and the ActionScript
// page (109), and what the frame refreshes after OK.
#include "app/shell/main_frame.h"

#include "app/shell/frame_commands.h"
#include "app/shell/option_sheet.h"
#include "appcore/option_values.h"
#include "browser/core/as_search_engine.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/info_search_page.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/scintilla_wnd.h"
#include "export/core/resource_export_command.h"
#include "preview/pane/child_view.h"

namespace kvx {

namespace fc = frame_command;

// Both commands lead to the same sheet and differ only in the page it opens on; the flag given
// here also decides how much OnOptions refreshes afterwards.
void CMainFrame::BindOptionCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnOptions(true); }, fc::IdOf(fc::kGeneralOptions));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnOptions(false); }, fc::IdOf(fc::kActionScriptOptions));
}

void CMainFrame::OnOptions(bool generalPage)
{
    OptionSheetServices services;
    // The sheet gets its search questions as callbacks, so the results are looked up when it asks,
    // not when it opens. Clearing them also activates the search page again.
    services.searchHasResults = [] { return !GetAsSearchEngine().GetResults().empty(); };
    services.clearSearch = [this] {
        ClearSearchResults();
        if (infoSheet_ && infoSheet_->GetSearchPage()) infoSheet_->GetSearchPage()->OnSetActive();
    };
    const auto page = generalPage ? CDlgOptionSheet::Page::General : CDlgOptionSheet::Page::Action;
    if (ShowOptionSheet(this, page, services) != wxID_OK) return;
    // The shown script is made again with the new layout.
    if (kvx::CResourceTree* tree = ResourceTree()) {
        // The options go into the tree first, because the refresh is what makes the script text
        // again from them.
        tree->scriptOptions = kvx::ScriptTextOptionsFrom(kvx::GetOptionValues().action);
        tree->RefreshActionSelection();
    }
    // From here on only the ActionScript command goes further: it gives the code view its
    // colouring, margins and font again.
    if (generalPage || !childView_) return;
    CScintillaWnd* code = childView_->CodeView();
    const kvx::ActionOptions& options = kvx::GetOptionValues().action;
    code->EnableHighlighting(options.syntaxColoring != 0, options.selectionMargin != 0, options.lineNumbers != 0);
    code->SetFontName(wxString::FromUTF8(options.fontName));
    // The size is stored as text. "11" gives 11, an empty text leaves the 9 set here, and "0" or a
    // negative number falls back to 9 below.
    long size = 9;
    wxString::FromUTF8(options.fontSize).ToLong(&size);
    code->SetFontSize(int(size > 0 ? size : 9));
    code->Refresh();
}

} // namespace kvx
