// The shape edit window in the program: Edit on a shape opens it in the
// preview area with the style pane beside it and its page on the ribbon,
// its finished edits queue into the resource tree's pending edits, every
// save queues the edit under way first, and Finish Edit goes back to the
// player showing the edited shape.
#include "app/shell/main_frame.h"

#include "app/shell/decompiler_ribbon.h"
#include "browser/core/current_movie.h"
#include "browser/core/pending_shape_edits.h"
#include "browser/pane/resource_bar.h"
#include "controls/color_mixer_bar.h"
#include "preview/pane/child_view.h"
#include "shapeedit/shape_edit_ribbon.h"
#include "shapeedit/shape_edit_window.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

namespace {

CSWFTag* ShapeRecordOf(const kvx::CResourceTree& tree, kvx::TreeItemId item)
{
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
    return record ? *record : nullptr;
}

} // namespace

void CMainFrame::WireShapeEditor()
{
    CResourceBar* pane = GetResourcePane();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!tree || !childView_ || !childView_->EditGraph()) return;
    shapeEditSink_ = std::make_unique<kvx::PendingShapeEdits>(*tree);
    ShapeEditWindow* editor = childView_->EditGraph();
    editor->Session().SetSink(shapeEditSink_.get());
    // Finish Edit comes up from the editor's bar.
    childView_->Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFinishEdit(); }, shapeedit_ids::kFinishEdit);
    if (ribbon_) {
        ribbon_->SetContextPage(new ShapeEditRibbonPage(ribbon_, *editor));
        KeepRibbonOnTop();
    }
    // The ribbon's page comes and goes with the editor, and the properties
    // pane goes with it: nothing is left for it.
    editor->GetEventHandler()->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (closing_) return;
        if (ribbon_) ribbon_->ShowContextCategory(event.IsShown());
        if (!event.IsShown() && IsPaneShown(kPropertiesId)) panes_.HidePane(properties_);
    });
    pane->SetShapeEditor({
        .edit = [this](kvx::TreeItemId item) { return EditShape(item); },
        .editing = [this] { return IsEditingShape(); },
        .queue = [this] { return QueueShapeEdit(); },
        .clear = [this] { childView_->RefreshEditGraph(); },
    });
}

bool CMainFrame::IsEditingShape() const
{
    return childView_ && childView_->GetMode() == CChildView::Mode::Edit;
}

bool CMainFrame::EditShape(uint64_t item)
{
    kvx::CResourceTree* tree = ResourceTree();
    CSWFTag* record = tree ? ShapeRecordOf(*tree, item) : nullptr;
    if (!record || !shapeEditSink_) return false;
    ShapeEditWindow* editor = childView_->EditGraph();
    // Another shape while the editor is open: its edit is queued first.
    if (IsEditingShape() && editor->Session().EditedItem() != item) editor->CommitAndClear();
    childView_->ShowEditMode();
    // The style pane comes with the editor (a minimised one stays put).
    if (properties_ && !IsPaneShown(kPropertiesId) && !panes_.IsMinimized(properties_)) {
        panes_.GetPane(properties_).Show();
        panes_.Update();
    }
    editor->SetEditedItem(item, GetSwfParser(), record);
    const kvx::EditSWFAndValue* edit = tree->pendingEdits.Lookup(item);
    const bool loaded = (edit && editor->LoadFromFile(edit->tempMovie)) || editor->LoadCharacter(record);
    if (!loaded) {
        childView_->ShowPlayerMode();
        return false;
    }
    editor->Canvas().SetFocus();
    return true;
}

bool CMainFrame::QueueShapeEdit()
{
    return !IsEditingShape() || childView_->EditGraph()->QueueShapeReplacement();
}

bool CMainFrame::ShapeEditorHasUnsavedEdits() const
{
    return IsEditingShape() && childView_->EditGraph()->Session().HasUnsavedEdits();
}

void CMainFrame::OnFinishEdit()
{
    const kvx::TreeItemId item = childView_->EditGraph()->Session().EditedItem();
    // Hiding the editor queues its edit; the item then plays what replaced it.
    childView_->ShowPlayerMode();
    kvx::CResourceTree* tree = ResourceTree();
    if (tree && item != kvx::kNoItem) tree->ShowFinishedShapeEdit(item);
}

} // namespace kvx
