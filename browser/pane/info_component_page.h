// The Components page: the Flash authoring components the current movie
// uses (the component index's lookups while the tree listed its sprites),
// each with its icon, the sprites that implement it and its description.
#pragma once

#include "browser/pane/info_pages.h"

class wxListCtrl;

namespace kvx {
class CNoticeStrip;
class CResourceTree;
}

namespace kvx {

class CDlgInfoComponent : public CInfoPage {
public:
    static constexpr int kListId = 1066;

    bool Create(wxWindow* parent);
    // The tree whose sprites implement the components; outlives the page or is unset first.
    void Attach(kvx::CResourceTree* tree) { tree_ = tree; }
    // Lists the used components once per movie.
    void OnSetActive() override;
    void ClearPage() override;
    wxListCtrl* GetList() const { return list_; }
    // Above the list while no component is indexed: how to set them up.
    const CNoticeStrip* GetHint() const { return hint_; }

private:
    CNoticeStrip* hint_ = nullptr;
    wxListCtrl* list_ = nullptr;
    kvx::CResourceTree* tree_ = nullptr;
};

} // namespace kvx
