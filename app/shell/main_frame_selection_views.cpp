/*
 * Passes what the resource tree wants shown on to the preview, the information sheet and the
 * resource bar's edit page. The tree calls these methods as its selection and its movie change.
 * The preview is always there, while the sheet may be null and the resource bar is looked up at
 * each use, so calls to those two do nothing when they are missing. ClearPages belongs to a movie
 * that goes and MovieParsed to one that has been read. The thumbnail state is kept here between
 * calls and handed to the preview by ThumbnailsChanged.
 */
#include "app/shell/main_frame_selection_views.h"

#include "appui/wx_text.h"
#include "browser/core/current_movie.h"
#include "browser/pane/hex_view.h"
#include "browser/pane/info_component_page.h"
#include "browser/pane/info_pages.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/scintilla_wnd.h"
#include "preview/core/player_background.h"
#include "preview/pane/child_view.h"
#include "preview/pane/movie_caption.h"
#include "preview/pane/player_view.h"
#include "preview/pane/sound_view.h"
#include "shapeedit/shape_edit_window.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

// The background is asked for at each reset, so a newly chosen one takes effect then.
void CMainFrameSelectionViews::ResetPlayer() { preview_.Player()->Reset(kvx::ChosenPlayerBackground()); }

void CMainFrameSelectionViews::PlayMovie(const std::string& path, const kvx::FramePixelRect& frame)
{
    preview_.Player()->ShowMovie(wxString::FromUTF8(path), frame);
}

// Returns true only if the movie was playing and has been stopped, so a caller can tell whether
// ResumePlayer is called for.
bool CMainFrameSelectionViews::PausePlayer()
{
    kvx::MoviePlayer& player = preview_.Player()->Control();
    if (!player.IsPlaying()) return false;
    player.Stop();
    return true;
}

void CMainFrameSelectionViews::ResumePlayer() { preview_.Player()->Control().Play(); }

void CMainFrameSelectionViews::ShowPlayer() { preview_.SetMode(CChildView::Mode::Player); }
void CMainFrameSelectionViews::ShowCodeView() { preview_.SetMode(CChildView::Mode::Code); }
void CMainFrameSelectionViews::ShowThumbnails() { preview_.SetMode(CChildView::Mode::Thumbnails); }
void CMainFrameSelectionViews::ShowSoundView()
{
    preview_.SetMode(CChildView::Mode::Sound);
    preview_.GetSoundView()->ShowList();
}

// Shows one sound in the single player instead of the list that ShowSoundView brings up. The call
// is built from the tree's data, so without a tree the preview keeps what it shows.
void CMainFrameSelectionViews::PreviewSound(kvx::TreeItemId item)
{
    CResourceBar* pane = GetResourceBar();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!tree) return;
    preview_.SetMode(CChildView::Mode::Sound);
    preview_.GetSoundView()->ShowSinglePlayer(kvx::BuildSetSoundCall(*tree, item));
}

void CMainFrameSelectionViews::PlayVideoFile(const std::string& path) { preview_.PlayVideoFile(path); }
void CMainFrameSelectionViews::CloseVideo() { preview_.CloseVideo(); }

int CMainFrameSelectionViews::CodeDisplayMode() const { return preview_.CodeView()->GetDisplayMode(); }

void CMainFrameSelectionViews::SetCodeText(const std::string& text)
{
    CScintillaWnd* view = preview_.CodeView();
    view->SetText(text);
    view->SetReadOnly(true);
}

int CMainFrameSelectionViews::CodeLineCount() const { return preview_.CodeView()->GetLineCount(); }

// Gives out the page's own model to be filled in, or null without a sheet. The page shows the
// changes once GeneralPageChanged is called.
kvx::InfoListModel* CMainFrameSelectionViews::GeneralPage()
{
    return sheet_ ? &sheet_->GetGeneralPage()->Model() : nullptr;
}

void CMainFrameSelectionViews::GeneralPageChanged()
{
    if (sheet_) sheet_->GetGeneralPage()->ShowModel();
}

void CMainFrameSelectionViews::SetHexRange(int64_t start, int64_t length)
{
    // A negative length marks a range that is not valid, and the view is told so by the last
    // argument; a length of 0 still counts as valid.
    if (sheet_) sheet_->GetHexPage()->GetHexView()->SetDataRange(start, length, length >= 0);
}

void CMainFrameSelectionViews::SetCaption(const std::u16string& text)
{
    preview_.Caption()->SetCaption(text);
}

void CMainFrameSelectionViews::RecalcLayout() { preview_.RecalcLayout(); }

void CMainFrameSelectionViews::ThumbnailsChanged() { preview_.ShowThumbnails(thumbnails_); }

void CMainFrameSelectionViews::MakeAllThumbnails(const std::function<void(int made)>& made)
{
    preview_.MakeAllThumbnails(made);
}

std::vector<kvx::TreeItemId> CMainFrameSelectionViews::SelectedThumbnailItems() const
{
    // A selection left in the thumbnail view while another view is in front does not count.
    if (preview_.GetMode() != CChildView::Mode::Thumbnails) return {};
    return preview_.SelectedThumbnailItems();
}

void CMainFrameSelectionViews::RestartThumbnailCache() { preview_.RestartThumbnails(); }

void CMainFrameSelectionViews::ClearPages()
{
    // The flag stays in the kept state until the next ThumbnailsChanged hands it to the preview.
    thumbnails_.refill = true;
    if (sheet_) sheet_->ClearPages();
    // The movie went: the shape editor must not queue against its records.
    preview_.DetachEditGraph();
}

void CMainFrameSelectionViews::MovieParsed()
{
    // The Hex page shows the movie now when in front, else when it comes to the front.
    if (sheet_ && sheet_->GetActivePage() == sheet_->GetHexPage()) sheet_->GetHexPage()->OnSetActive();
    if (!sheet_) return;
    // The instance and label lists are taken straight from the parser, so this must run after the
    // movie has been read.
    CMySWFParse* movie = GetSwfParser();
    sheet_->GetInstancePage()->ListInstances(movie->GetNamedInstanceFrames(), movie->GetRoot());
    sheet_->GetLabelPage()->ListLabels(movie->GetFrameLabels());
    sheet_->GetComponentPage()->OnSetActive();
}

// Only an item whose data is a tag record has an edit page; for other items nothing happens. A
// record found also means that the pane exists, so it is not tested again.
void CMainFrameSelectionViews::ShowEditPage(kvx::TreeItemId item, const std::u16string& text)
{
    CResourceBar* pane = GetResourceBar();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    CSWFTag* const* record = tree ? std::get_if<CSWFTag*>(&tree->GetItemData(item)) : nullptr;
    if (record) pane->ShowEditPage(true, *record, kvx::ToWx(text));
}

void CMainFrameSelectionViews::HideEditPage()
{
    // The pane is called only when a page is showing, so this can be called for any selection.
    if (CResourceBar* pane = GetResourceBar(); pane && pane->IsEditPageShown()) pane->ShowEditPage(false, nullptr, {});
}

// Returns true when the shape editor takes care of the selected item. False means the preview is
// in another mode, there is no resource pane or the item could not be edited, and the caller has
// to show the item another way.
bool CMainFrameSelectionViews::FollowInShapeEditor(kvx::TreeItemId item)
{
    if (preview_.GetMode() != CChildView::Mode::Edit) return false;
    // Selected again: the drawing under way stays as it is.
    if (preview_.EditGraph()->Session().EditedItem() == item) return true;
    CResourceBar* pane = GetResourceBar();
    return pane && pane->EditShapeItem(item);
}

} // namespace kvx
