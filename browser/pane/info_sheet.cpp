/*
 * Owns the row of information pages and makes sure a page is activated before it is seen. Create
 * builds the pages in enum order and keeps them in an array whose index equals the tab index,
 * which the other methods rely on. A tab change reaches a page's OnSetActive by one of two ways:
 * SetActivePage for changes made by the program, OnPageChanging for those made by the user. The
 * destructor stores the tab in front and Create restores it.
 */
#include "browser/pane/info_sheet.h"

#include "appcore/app_profile.h"
#include "appui/window_translation.h"
#include "browser/pane/info_component_page.h"
#include "browser/pane/info_pages.h"
#include "browser/pane/movie_property_page.h"
#include "browser/pane/info_search_page.h"

namespace kvx {

namespace {

constexpr char kInfoSection[] = "Info";
constexpr char kActivePage[] = "Active Page";

} // namespace

CDlgInfoSheet::~CDlgInfoSheet()
{
    // With no page in front GetSelection gives -1, and the stored tab is left as it was.
    const int selection = GetSelection();
    if (selection >= 0) kvx::AppProfile().SetInt(kInfoSection, kActivePage, selection);
}

bool CDlgInfoSheet::Create(wxWindow* parent)
{
    if (!wxNotebook::Create(parent, 1, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM | wxCLIP_CHILDREN))
        return false;
    // In tab order.
    for (int i = 0; i < kPageCount; ++i) {
        CInfoPage* page = nullptr;
        bool created = false;
        if (i == kGeneral) {
            auto* general = new CDlgInfoGeneral;
            created = general->Create(this);
            page = general;
        } else if (i == kMovieInfo) {
            auto* movie = new CMoviePropertyBar;
            created = movie->Create(this);
            page = movie;
        } else if (i == kHex) {
            auto* hex = new CDlgInfoHex;
            created = hex->Create(this);
            page = hex;
        } else if (i == kInstance) {
            auto* instance = new CDlgInfoInstance;
            created = instance->Create(this);
            page = instance;
        } else if (i == kLabel) {
            auto* label = new CDlgInfoLabel;
            created = label->Create(this);
            page = label;
        } else if (i == kComponents) {
            auto* components = new CDlgInfoComponent;
            created = components->Create(this);
            page = components;
        } else {
            auto* search = new CDlgInfoSearch;
            created = search->Create(this);
            page = search;
        }
        if (!created) {
            // The page is not in pages_ yet, so deleting it leaves no stale pointer there.
            delete page;
            return false;
        }
        pages_[size_t(i)] = page;
        AddPage(page, page->GetLabel());
    }
    // Bound after the pages are added, so that adding them runs no activation through the handler.
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CDlgInfoSheet::OnPageChanging, this);
    // Runs backwards so that the first tab is activated last and ends up in front.
    for (int i = kPageCount - 1; i >= 0; --i) SetActivePage(i);
    // A stored 5 brings the Hex page to the front and activates it a second time; a value outside
    // the tabs, such as 7, is ignored.
    const int stored = kvx::AppProfile().GetInt(kInfoSection, kActivePage, 0);
    // The first tab is in front already and its activation has run.
    if (stored > 0 && stored < kPageCount) SetActivePage(stored);
    TranslateWindow(this);
    return true;
}

void CDlgInfoSheet::SetActivePage(int index)
{
    if (index < 0 || index >= kPageCount) return;
    pages_[size_t(index)]->OnSetActive();
    // While the flag is set, OnPageChanging leaves the page alone; otherwise a changing event from
    // this call would activate it twice.
    switching_ = true;
    ChangeSelection(size_t(index));
    switching_ = false;
}

void CDlgInfoSheet::OnPageChanging(wxBookCtrlEvent& event)
{
    // Skip lets the notebook go on with the change. The event comes before the switch, so the page
    // is filled by the time it shows.
    event.Skip();
    const int index = event.GetSelection();
    if (!switching_ && index >= 0 && index < kPageCount) pages_[size_t(index)]->OnSetActive();
}

CInfoPage* CDlgInfoSheet::GetActivePage() const
{
    const int selection = GetSelection();
    return selection >= 0 && selection < kPageCount ? pages_[size_t(selection)] : nullptr;
}

int CDlgInfoSheet::FindTabByWindow(const wxWindow* window) const
{
    for (int i = 0; i < kPageCount; ++i)
        if (pages_[size_t(i)] == window) return i;
    return -1;
}

void CDlgInfoSheet::ClearPages()
{
    // Slots are null until Create has filled them.
    for (CInfoPage* page : pages_)
        if (page) page->ClearPage();
}

// The casts in these getters are unchecked and rely on Create putting that very type in the slot.
// A new or moved page needs its enum value, its branch in Create and its getter to agree.
CDlgInfoGeneral* CDlgInfoSheet::GetGeneralPage() const { return static_cast<CDlgInfoGeneral*>(pages_[kGeneral]); }
CMoviePropertyBar* CDlgInfoSheet::GetMoviePage() const
{
    return static_cast<CMoviePropertyBar*>(pages_[kMovieInfo]);
}
CDlgInfoHex* CDlgInfoSheet::GetHexPage() const { return static_cast<CDlgInfoHex*>(pages_[kHex]); }
CDlgInfoInstance* CDlgInfoSheet::GetInstancePage() const
{
    return static_cast<CDlgInfoInstance*>(pages_[kInstance]);
}
CDlgInfoLabel* CDlgInfoSheet::GetLabelPage() const { return static_cast<CDlgInfoLabel*>(pages_[kLabel]); }
CDlgInfoComponent* CDlgInfoSheet::GetComponentPage() const
{
    return static_cast<CDlgInfoComponent*>(pages_[kComponents]);
}
CDlgInfoSearch* CDlgInfoSheet::GetSearchPage() const { return static_cast<CDlgInfoSearch*>(pages_[kSearchResults]); }

} // namespace kvx
