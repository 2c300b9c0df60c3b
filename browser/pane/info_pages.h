// The information sheet's pages: a page knows when it comes to the front;
// the General page shows the General list, the Hex page the movie's bytes
// (the Movie Info page is movie_property_page.h). The other pages
// (Instance, Label, Components, Search Results) stand in until their parts
// come.
#pragma once

#include "browser/core/info_list.h"

#include <wx/panel.h>

class CHexView;
class CInfoListCtrl;

class CInfoPage : public wxPanel {
public:
    bool Create(wxWindow* parent, const wxString& title);
    // Runs before the page comes to the front.
    virtual void OnSetActive() { ++activations_; }
    int Activations() const { return activations_; }
    // Loses its rows or text; columns stay.
    virtual void ClearPage() {}

private:
    int activations_ = 0;
};

class CDlgInfoGeneral : public CInfoPage {
public:
    static constexpr int kListId = 1037;

    bool Create(wxWindow* parent);
    kvx::InfoListModel& Model() { return model_; }
    // Shows the model: new columns when its kind changed, else new rows.
    void ShowModel();
    void ClearPage() override;
    CInfoListCtrl* GetList() const { return list_; }

private:
    void InsertColumns();

    kvx::InfoListModel model_;
    CInfoListCtrl* list_ = nullptr;
    int shownRebuilds_ = -1;
};

class CDlgInfoHex : public CInfoPage {
public:
    bool Create(wxWindow* parent);
    // Shows the current movie's bytes unless shown already, and scrolls to
    // the marked range.
    void OnSetActive() override;
    void ClearPage() override;
    CHexView* GetHexView() const { return view_; }

private:
    CHexView* view_ = nullptr;
};
