// The Search Results page: the hits of the last ActionScript search, each
// row the script's path and where the text was found; choosing a row shows
// the script in the hit's display mode with the text selected.
#pragma once

#include "browser/pane/info_pages.h"

namespace kvx {

class CScintillaWnd;

} // namespace kvx
class wxListCtrl;
class wxListEvent;

namespace kvx {
class CResourceTree;
}

namespace kvx {

class CDlgInfoSearch : public CInfoPage {
public:
    static constexpr int kListId = 1100;

    bool Create(wxWindow* parent);
    // What the rows point into; both outlive the page or are unset first.
    void Attach(kvx::CResourceTree* tree, CScintillaWnd* codeView);
    // Fills the rows from the current results.
    void OnSetActive() override;
    void ClearPage() override;
    wxListCtrl* GetList() const { return list_; }

private:
    void OnItemSelected(wxListEvent& event);

    wxListCtrl* list_ = nullptr;
    kvx::CResourceTree* tree_ = nullptr;
    CScintillaWnd* codeView_ = nullptr;
};

} // namespace kvx
