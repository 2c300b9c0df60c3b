// The pane's Edit command and its context menu.
#include "browser/pane/resource_bar.h"

#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/core/character_text.h"
#include "browser/core/current_movie.h"
#include "swf/parse/swf_tag.h"
#include "util/utf.h"

#include <strings.h>

namespace kvx {

namespace {

constexpr unsigned kSelectResource = 50005;
constexpr unsigned kNotSaved = 50006;
constexpr unsigned kStreamSoundNotEditable = 50009;

// Video files and projectors show no editable resources.
bool NamesUneditableFile(const std::u16string& text)
{
    if (text.size() < 4) return false;
    const std::string ending = WideToNativeUtf8(std::u16string_view(text).substr(text.size() - 4));
    return strcasecmp(ending.c_str(), ".flv") == 0 || strcasecmp(ending.c_str(), ".f4v") == 0 ||
           strcasecmp(ending.c_str(), ".exe") == 0;
}

CSWFTag* RecordOf(const kvx::CResourceTree& tree, kvx::TreeItemId item)
{
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
    return record ? *record : nullptr;
}

} // namespace

bool CResourceBar::CanEditSelection() const
{
    if (!view_ || !tree_) return false;
    const kvx::TreeItemId root = tree_->GetRootItem();
    if (NamesUneditableFile(tree_->GetItemText(root))) return false;
    const kvx::TreeItemId selected = tree_->GetSelection();
    if (selected == kvx::kNoItem || selected == root) return false;
    const kvx::TreeItemId parent = tree_->GetParent(selected);
    if (parent == root) return false;
    if (parent == tree_->GetCategoryItem(TreeCategory::Shape))
        return !(shapeEditor_.editing && shapeEditor_.editing());
    for (TreeCategory editable : {TreeCategory::Image, TreeCategory::Sound, TreeCategory::Text})
        if (parent == tree_->GetCategoryItem(editable)) return true;
    return false;
}

void CResourceBar::OnEditReplace()
{
    // Selected thumbnails stand for their tree items: the last one is edited.
    // Each selection shows a preview, so only that one is selected.
    if (const kvx::SelectionViews* views = tree_->GetSelectionViews()) {
        const auto items = views->SelectedThumbnailItems();
        if (!items.empty()) tree_->SelectItem(items.back());
    }
    const kvx::TreeItemId selected = tree_->GetSelection();
    const kvx::TreeItemId parent = tree_->GetParent(selected);
    const kvx::TreeItemId root = tree_->GetRootItem();
    const auto isCategory = [&](TreeCategory category) { return parent == tree_->GetCategoryItem(category); };
    if (selected == kvx::kNoItem || selected == root || parent == root) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kSelectResource, {});
        return;
    }
    // Without the shape editor a shape is replaced by a file on the image page.
    if (isCategory(TreeCategory::Shape) && shapeEditor_.edit) {
        EditShapeItem(selected);
        return;
    }
    if (!(isCategory(TreeCategory::Shape) || isCategory(TreeCategory::Image) || isCategory(TreeCategory::Sound) ||
          isCategory(TreeCategory::Text))) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kSelectResource, {});
        return;
    }
    CSWFTag* record = RecordOf(*tree_, selected);
    if (!record) return;
    editedRecord_ = record;
    activeKind_ = record->GetCategory();
    if (activeKind_ == ResourceCategory::StreamSoundHead || activeKind_ == ResourceCategory::StreamSoundBlock ||
        activeKind_ == ResourceCategory::ButtonSound) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kStreamSoundNotEditable, {});
        return;
    }
    // A pane given no edit pages has nothing to edit in.
    if (!GetActivePage()) return;
    // An edited item shows what replaced it.
    const kvx::EditSWFAndValue* edit = tree_->pendingEdits.Lookup(selected);
    const wxString text = edit                            ? kvx::ToWx(edit->displayText)
                          : isCategory(TreeCategory::Text)
                              ? Utf8ToCString(kvx::EditableCharacterText(*GetSwfParser(), *record).c_str())
                                                           : wxString();
    ShowEditPage(true, record, text);
}

void CResourceBar::ShowEditPage(bool show, CSWFTag* record, const wxString& text)
{
    editPageShown_ = show;
    if (show && record) {
        editedRecord_ = record;
        activeKind_ = record->GetCategory();
        if (CEditPage* page = GetActivePage()) {
            const kvx::TreeItemId selected = tree_->GetSelection();
            page->EnableReset(selected == kvx::kNoItem || tree_->pendingEdits.HasEntry(selected));
            page->LoadRecord(*record, text);
        }
    }
    RecalcLayout();
}

void CResourceBar::DiscardPendingEdits()
{
    if (!tree_) return;
    if (CEditPage* page = GetActivePage()) page->ResetAll();
    // Before the tree shows the root, which would queue the drawing again.
    if (shapeEditor_.clear) shapeEditor_.clear();
    tree_->DiscardPendingEdits();
}

bool CResourceBar::EditShapeItem(kvx::TreeItemId item)
{
    CSWFTag* record = item == kvx::kNoItem || !tree_ ? nullptr : RecordOf(*tree_, item);
    if (!record) return false;
    editedRecord_ = record;
    activeKind_ = record->GetCategory();
    return shapeEditor_.edit && shapeEditor_.edit(item);
}

bool CResourceBar::SettlePendingEdits()
{
    if (shapeEditor_.queue) shapeEditor_.queue();
    if (!tree_ || !tree_->pendingEdits.HasPendingReplacements(*tree_)) return true;
    switch (MessageBoxFormatId(wxYES_NO | wxCANCEL | wxICON_QUESTION, kNotSaved, {})) {
    case wxID_YES: return saveHandler_ && saveHandler_();
    case wxID_NO: DiscardPendingEdits(); return true;
    default: return false;
    }
}

std::unique_ptr<wxMenu> CResourceBar::CreateContextMenu(const wxPoint& treePoint)
{
    // The batch list joins the movie as an export source with the batch pad.
    if (!IsMovieOpen()) return nullptr;
    int flags = 0;
    const kvx::TreeItemId item = view_->ModelItem(view_->HitTest(treePoint, flags));
    if (item == kvx::kNoItem || !(flags & wxTREE_HITTEST_ONITEM)) return nullptr;
    tree_->SelectItem(item);

    auto menu = std::make_unique<wxMenu>();
    menu->Append(kEdit, "Edit");
    menu->Append(kReset, "Reset");
    menu->AppendSeparator();
    menu->Append(kMenuExportResources, "Export Resources");
    menu->Append(kMenuExportProject, "Export FLA/FLEX");
    menu->Append(kMenuExportHtml5, "Export &HTML5");
    menu->Enable(kEdit, CanEditSelection());
    menu->Enable(kReset, tree_->pendingEdits.HasEntry(item));
    TranslateMenu(menu.get());
    return menu;
}

void CResourceBar::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint screen = event.GetPosition();
    if (screen == wxDefaultPosition) {
        // From the keyboard: at the selected item.
        wxRect rect;
        const wxTreeItemId selected = view_->GetSelection();
        if (!selected.IsOk() || !view_->GetBoundingRect(selected, rect, true)) return;
        screen = view_->ClientToScreen(rect.GetPosition());
    }
    std::unique_ptr<wxMenu> menu = CreateContextMenu(view_->ScreenToClient(screen));
    if (menu) PopupMenu(menu.get(), ScreenToClient(screen));
}

} // namespace kvx
