/*
 * Turns the search engine's results into list rows and leads a chosen row back to its script. The
 * engine keeps the hits; a row stores its hit's index, and the page fetches the results anew on
 * activation and on selection. Attach has to supply the tree before activation for rows to appear,
 * and the code view too before choosing a row has an effect.
 */
#include "browser/pane/info_search_page.h"

#include "appcore/lang_manager.h"
#include "appcore/safe_format.h"
#include "appui/wx_text.h"
#include "browser/core/as_search_engine.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/scintilla_wnd.h"
#include "swf/parse/swf_parse.h"

#include <variant>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace kvx {

namespace {

constexpr unsigned kContent = 283;
constexpr unsigned kClassName = 284;
constexpr unsigned kSegment = 285;
constexpr char16_t kRowFormat[] = u"line %d, column %d: %s";

// The item's text after those of its ancestors that stand for a script, joined by ".".
std::u16string HitPath(const kvx::CResourceTree& tree, kvx::TreeItemId item)
{
    // Climbs to the first ancestor without data, which is left out: item "b" under "a" under such
    // a node gives "a.b".
    std::u16string path = tree.GetItemText(item);
    for (kvx::TreeItemId parent = tree.GetParent(item); parent != kvx::kNoItem; parent = tree.GetParent(parent)) {
        if (std::holds_alternative<std::monostate>(tree.GetItemData(parent))) break;
        path = tree.GetItemText(parent) + u"." + path;
    }
    return path;
}

} // namespace

bool CDlgInfoSearch::Create(wxWindow* parent)
{
    if (!CInfoPage::Create(parent, "Search Results")) return false;
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    GetSizer()->Add(list_, 1, wxEXPAND);
    list_->InsertColumn(0, kvx::ToWx(LangString(kSegment)), wxLIST_FORMAT_LEFT, FromDIP(200));
    list_->InsertColumn(1, kvx::ToWx(LangString(kContent)), wxLIST_FORMAT_LEFT, FromDIP(500));
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CDlgInfoSearch::OnItemSelected, this);
    return true;
}

void CDlgInfoSearch::Attach(kvx::CResourceTree* tree, CScintillaWnd* codeView)
{
    tree_ = tree;
    codeView_ = codeView;
}

void CDlgInfoSearch::OnSetActive()
{
    CInfoPage::OnSetActive();
    list_->DeleteAllItems();
    const std::vector<SEARCH::search_info>& hits = GetAsSearchEngine().GetResults();
    if (hits.empty() || !tree_) return;
    // ABC blocks hold ActionScript 3 code, so their presence picks the class name heading. It is
    // set on each fill, as the next movie may be of the other kind.
    const bool as3 = !GetSwfParser()->GetAbcBlocks().empty();
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    header.SetText(kvx::ToWx(LangString(as3 ? kClassName : kSegment)));
    list_->SetColumn(0, header);
    std::u16string format;
    TranslateText(format, kRowFormat);
    list_->Freeze();
    for (size_t i = 0; i < hits.size(); ++i) {
        const SEARCH::search_info& hit = hits[i];
        const long row = list_->InsertItem(long(i), kvx::ToWx(HitPath(*tree_, hit.item)));
        list_->SetItemData(row, long(i));
        list_->SetItem(row, 1, kvx::ToWx(kvx::SafeFormat(format, kRowFormat, {hit.line + 1, hit.column, hit.text})));
    }
    list_->Thaw();
}

void CDlgInfoSearch::ClearPage() { list_->DeleteAllItems(); }

void CDlgInfoSearch::OnItemSelected(wxListEvent& event)
{
    const std::vector<SEARCH::search_info>& hits = GetAsSearchEngine().GetResults();
    const size_t index = size_t(event.GetData());
    // The results may have changed since the rows were filled, so the stored index is checked
    // against the current ones.
    if (!tree_ || !codeView_ || index >= hits.size()) return;
    const SEARCH::search_info& hit = hits[index];
    const int shown = codeView_->GetDisplayMode();
    // The mode has to be set before the item is selected, because selecting prints the script. The
    // jump comes last, when the text it selects is in the view.
    codeView_->SetDisplayMode(hit.mode);
    // Selecting the item again prints its script in the hit's mode.
    if (shown != hit.mode) tree_->SelectItem(kvx::kNoItem);
    tree_->SelectItem(hit.item);
    codeView_->GotoLinePos(hit.offset, hit.line, int(hit.text.size()));
}

} // namespace kvx
