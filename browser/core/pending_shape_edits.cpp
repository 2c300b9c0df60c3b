/*
 * Finished shape edits live in the tree's own pendingEdits and nothing is kept here, so an edit is
 * found again by its item id alone.
 */
#include "browser/core/pending_shape_edits.h"

#include "browser/core/resource_tree.h"
#include "modify/shapeedit/shape_edit_session.h"

namespace kvx {

void PendingShapeEdits::QueueShapeEdit(uint64_t item, const CSWFTag& target, const std::string& zlsPath,
                                       const std::string& previewSwfPath)
{
    CReplaceRecord record;
    // The record points at the movie's own tag instead of copying it, so ResetTree empties the
    // pending list before it deletes the movie.
    record.target = &target;
    record.path = zlsPath;
    record.kind = ReplaceKindShape;
    record.keepsPlace = true;
    tree_.pendingEdits.QueueSuperseding(tree_, item, std::move(record),
                                         EditSWFAndValue{previewSwfPath, PreviewEntryText(tree_.GetItemText(item)), {}});
    tree_.RefreshThumbnails();
}

std::string PendingShapeEdits::QueuedPreviewPath(uint64_t item) const
{
    const EditSWFAndValue* edit = tree_.pendingEdits.Lookup(item);
    // An item without an entry and an entry without a movie both answer with an empty path.
    return edit ? edit->tempMovie : std::string();
}

void PendingShapeEdits::DropShapeEdit(uint64_t item, const CSWFTag& target)
{
    tree_.pendingEdits.Reset(tree_, item, &target);
    tree_.RefreshThumbnails();
    // The caption follows the marks that Reset took away.
    if (SelectionViews* views = tree_.GetSelectionViews()) {
        views->SetCaption(tree_.CaptionPath(item));
        views->RecalcLayout();
    }
}

} // namespace kvx
