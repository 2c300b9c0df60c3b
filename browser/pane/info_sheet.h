// The information sheet: seven pages on tabs at the bottom, each page's
// activation run once at creation, and the tab in front kept in the profile
// ("Info"/"Active Page").
#pragma once

#include <array>
#include <wx/notebook.h>

namespace kvx {

class CInfoPage;
class CDlgInfoGeneral;
class CDlgInfoComponent;
class CDlgInfoHex;
class CMoviePropertyBar;
class CDlgInfoInstance;
class CDlgInfoLabel;
class CDlgInfoSearch;

class CDlgInfoSheet : public wxNotebook {
public:
    enum Page : int { kGeneral = 0, kMovieInfo, kInstance, kLabel, kComponents, kHex, kSearchResults, kPageCount };

    CDlgInfoSheet() = default;
    ~CDlgInfoSheet() override;
    bool Create(wxWindow* parent);

    // Runs the page's activation, then brings its tab to the front.
    void SetActivePage(int index);
    // The page in front; null when none.
    CInfoPage* GetActivePage() const;
    // -1 when no tab shows the window.
    int FindTabByWindow(const wxWindow* window) const;
    // Every page loses its rows or text.
    void ClearPages();

    CInfoPage* GetPage(int index) const { return pages_.at(size_t(index)); }
    CDlgInfoGeneral* GetGeneralPage() const;
    CDlgInfoHex* GetHexPage() const;
    CMoviePropertyBar* GetMoviePage() const;
    CDlgInfoInstance* GetInstancePage() const;
    CDlgInfoLabel* GetLabelPage() const;
    CDlgInfoComponent* GetComponentPage() const;
    CDlgInfoSearch* GetSearchPage() const;

private:
    void OnPageChanging(wxBookCtrlEvent& event);

    std::array<CInfoPage*, kPageCount> pages_{};
    // Set while the sheet changes the tab itself.
    bool switching_ = false;
};

} // namespace kvx
