// The information sheet's pages: a page knows when it comes to the front;
// the General page shows the General list, the Hex page the movie's bytes
// (the Movie Info page is movie_property_page.h).
#pragma once

#include "browser/core/info_list.h"
#include "browser/core/movie_lists.h"

#include <vector>

#include <wx/panel.h>

namespace kvx {

class CHexView;
class CSWFFrame;
class CSWFTag;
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

// A page of one list of what the whole movie names: the Instance and Label pages.
class CDlgInfoMovieList : public CInfoPage {
public:
    struct Column {
        unsigned stringId;
        int width;
    };
    bool Create(wxWindow* parent, const wxString& title, int listId, std::vector<Column> columns);
    void ShowRows(const std::vector<kvx::MovieListRow>& rows);
    void ClearPage() override;
    CInfoListCtrl* GetList() const { return list_; }

private:
    CInfoListCtrl* list_ = nullptr;
};

// Every named instance a frame places, with its character and where.
class CDlgInfoInstance : public CDlgInfoMovieList {
public:
    static constexpr int kListId = 1038;
    bool Create(wxWindow* parent);
    void ListInstances(const std::vector<CSWFFrame*>& frames, CSWFTag* root);
};

// Every frame label with its timeline and frame number.
class CDlgInfoLabel : public CDlgInfoMovieList {
public:
    static constexpr int kListId = 1036;
    bool Create(wxWindow* parent);
    void ListLabels(const std::vector<CSWFFrame*>& frames);
};

} // namespace kvx
