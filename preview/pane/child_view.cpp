/*
 * Builds the preview pane and switches it between player, code, sound, shape-edit and thumbnail
 * modes. A mode switch replaces flags_ and calls RecalcLayout, which gets a state and rectangles
 * from LayoutPreview and sizes, shows or hides the child windows to match. The thumbnail list
 * reports marks, double clicks and focus as events, which are passed on to the resource tree by
 * item id. Create must succeed before the other methods are used, since they rely on the child
 * windows it makes.
 */
#include "preview/pane/child_view.h"

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "appui/wx_text.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/scintilla_wnd.h"
#include "controls/thumbnail_list.h"
#include "preview/core/player_host.h"
#include "preview/pane/flash_dlg.h"
#include "preview/pane/movie_thumbnails.h"
#include "preview/pane/movie_caption.h"
#include "preview/pane/player_bar.h"
#include "preview/pane/player_view.h"
#include "preview/pane/sound_view.h"
#include "preview/pane/video_panel.h"
#include "preview/core/video_calls.h"
#include "util/utf.h"
#include "shapeedit/shape_edit_window.h"
#include "swf/parse/swf_tag.h"

#include <filesystem>
#include <unordered_map>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

// The shape editor as the player bar drives it in edit mode.
class BarEditorTarget : public kvx::BarShapeEditor {
public:
    explicit BarEditorTarget(ShapeEditWindow& editor) : editor_(editor) {}
    void ZoomBy(double factor) override { editor_.ZoomBy(float(factor)); }
    void FitToWindow() override { editor_.FitToWindow(); }
    double GetZoom() const override { return editor_.GetZoom(); }
    void ZoomToActualSize() override { editor_.ZoomToActualSize(); }
    // Splits 0xRRGGBB into bytes: 0x336699 gives 0x33, 0x66 and 0x99, and the casts drop higher
    // bits.
    void SetBackColor(uint32_t rgb) override { editor_.SetBackColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

private:
    // Not owned: the editor must outlive this target.
    ShapeEditWindow& editor_;
};

} // namespace

CChildView::CChildView() : pictures_(std::make_unique<MovieThumbnails>()) {}

CChildView::~CChildView() = default;

bool CChildView::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The windows made here get this panel as their parent, and wxWidgets deletes children with
    // their parent, so these pointers need no delete.
    caption_ = new CMovieCaption;
    if (!caption_->Create(this)) return false;
    flash_ = new CFlashDlg;
    if (!flash_->Create(this)) return false;
    // The bar takes the player control of flash_, so flash_ has to exist first. The callbacks that
    // lead from flash_ back to the bar can be set only after this.
    bar_ = new CPlayerBar;
    if (!bar_->Create(this, kPlayerBarId, flash_->GetPlayerCtrl())) return false;
    flash_->SetZoomAfterSize([this] { bar_->ReapplyFit(); });
    bar_->SetVideoHost(flash_);
    flash_->SetVideoStartCallback([this] { bar_->ResetVideoInfoPoll(); });
    thumbnails_ = new ThumbnailList;
    if (!thumbnails_->Create(this, kThumbnailsId)) return false;
    // The list borrows the picture source; pictures_ stays its owner.
    thumbnails_->SetSource(pictures_.get());
    thumbnails_->Hide();
    thumbnails_->Bind(EVT_THUMBNAIL_MARKS, &CChildView::OnThumbnailMarks, this);
    thumbnails_->Bind(EVT_THUMBNAIL_ACTIVATE, &CChildView::OnThumbnailActivate, this);
    thumbnails_->Bind(EVT_THUMBNAIL_FOCUS, &CChildView::OnThumbnailFocus, this);
    code_ = new CScintillaWnd;
    if (!code_->Create(this)) return false;

    const kvx::ActionOptions& options = kvx::GetOptionValues().action;
    code_->SetFontName(wxString::FromUTF8(options.fontName));
    // 9 is the size for an option without a number, and for a zero or negative one.
    long size = 9;
    wxString::FromUTF8(options.fontSize).ToLong(&size);
    code_->SetFontSize(int(size > 0 ? size : 9));
    code_->SetReadOnly(true);
    code_->SetPopupOwner(this);
    code_->ApplyOptions();

    sound_ = new CSoundView;
    if (!sound_->Create(this)) return false;
    editor_ = new ShapeEditWindow(this);
    // Wraps the editor made just above; RecalcLayout hands this target to the bar on entering edit
    // mode.
    editorTarget_ = std::make_unique<BarEditorTarget>(*editor_);
    // Cached thumbnails carry the old background.
    bar_->SetBackgroundChanged([this] {
        // The cache is emptied before the list forgets its pictures, so that those asked for again
        // are not the old ones.
        pictures_->DropCachedPictures();
        thumbnails_->ForgetPictures();
        thumbnails_->Refresh(false);
    });
    // Hidden until the shape-edit mode shows it (its shown state starts at 0).
    editor_->Hide();
    // Lets RecalcLayout work from here on. It uses the child windows without checking most of
    // them, so a layout before this point returns at once.
    created_ = true;
    Bind(wxEVT_PAINT, &CChildView::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { RecalcLayout(); });
    ShowPlayerMode();
    return true;
}

void CChildView::ShowPlayerMode()
{
    // The flags not named here become false, so a switch clears the previous mode; the other
    // Show...Mode methods rely on the same.
    flags_ = {.player = true};
    RecalcLayout();
}

void CChildView::ShowVideoPlayerMode()
{
    // Comes before the layout so that the player area already holds the video when it is shown.
    flash_->ShowVideo(true);
    ShowPlayerMode();
}

void CChildView::PlayVideoFile(const std::string& path)
{
    // Puts the pane in video mode first; the calls below then go to its video panel.
    ShowVideoPlayerMode();
    CVideoPanel* video = flash_->GetVideoPlayer();
    // A second video closes the first; the player stays.
    if (video->Movie().IsLoaded()) video->CallFunction(kvx::VideoCall("closeVideo"));
    kvx::XML_FUNC::CXmlString file;
    file.SetValue(path);
    video->CallFunction(kvx::VideoCall("loadFlv", file));
    // The video-start callback set in Create resets the same poll again once playing begins.
    bar_->ResetVideoInfoPoll();
    // The caption shows the last path component, so "/films/clip.flv" gives "clip.flv".
    caption_->SetCaption(NativeUtf8ToWide(std::filesystem::path(path).filename().string()));
    caption_->Refresh();
}

void CChildView::CloseVideo() { flash_->ShowVideo(false); }

bool CChildView::IsPreviewInPlayerMode() const { return GetMode() == Mode::Player; }

wxBitmap CChildView::PlayerSnapshot() const
{
    // The player area shows either the video or the movie player, and the picture is taken from
    // the one in view.
    if (flash_->ShowsVideo()) return flash_->GetVideoPlayer()->Snapshot();
    return Player()->Snapshot();
}

void CChildView::ShowCodeMode()
{
    flags_ = {.code = true};
    RecalcLayout();
}

void CChildView::ShowSoundMode()
{
    flags_ = {.sound = true};
    RecalcLayout();
}

void CChildView::ShowEditMode()
{
    flags_ = {.edit = true};
    RecalcLayout();
}

void CChildView::ShowThumbnailMode()
{
    // No flag set stands for the thumbnail list.
    flags_ = {};
    RecalcLayout();
}

void CChildView::SetMode(Mode mode)
{
    switch (mode) {
    case Mode::Player: ShowPlayerMode(); break;
    case Mode::Code: ShowCodeMode(); break;
    case Mode::Thumbnails: ShowThumbnailMode(); break;
    case Mode::Sound: ShowSoundMode(); break;
    case Mode::Edit: ShowEditMode(); break;
    }
}

CChildView::Mode CChildView::GetMode() const
{
    switch (kvx::ModeOf(flags_)) {
    case kvx::PreviewMode::Player: return Mode::Player;
    case kvx::PreviewMode::Code: return Mode::Code;
    case kvx::PreviewMode::Sound: return Mode::Sound;
    case kvx::PreviewMode::Edit: return Mode::Edit;
    case kvx::PreviewMode::Thumbnails: break;
    }
    // Thumbnails is also the answer for a value outside the cases above.
    return Mode::Thumbnails;
}

wxWindow* CChildView::SoundView() const
{
    return sound_;
}

CPlayerView* CChildView::Player() const
{
    return flash_ ? flash_->GetPlayerCtrl() : nullptr;
}

kvx::CPlayer& CChildView::GetPlayer() const
{
    // Dereferences the player without a check, although Player() can return null, so this is for
    // use after Create.
    return Player()->Host();
}

wxWindow* CChildView::Part(kvx::PreviewPart part) const
{
    switch (part) {
    case kvx::PreviewPart::FlashHost: return flash_;
    case kvx::PreviewPart::PlayerBar: return bar_;
    case kvx::PreviewPart::CodeView: return code_;
    case kvx::PreviewPart::SoundView: return sound_;
    case kvx::PreviewPart::ShapeEditor: return editor_;
    case kvx::PreviewPart::ThumbnailList: return thumbnails_;
    // kCount is the number of parts and not a window; RecalcLayout skips a null result.
    case kvx::PreviewPart::kCount: break;
    }
    return nullptr;
}

void CChildView::RecalcLayout()
{
    if (!created_) return;
    const wxSize client = GetClientSize();
    // The bar keeps its own height, which the layout takes as an input to divide the client area.
    const kvx::PreviewLayout layout = kvx::LayoutPreview(flags_, client.x, client.y, bar_->GetSize().y);
    caption_->SetSize(layout.caption.x, layout.caption.y, layout.caption.width, layout.caption.height);
    caption_->Show();
    flash_->SetEditMode(flags_.edit);
    // Layout runs on every resize, so the bar is switched only when its mode differs; otherwise
    // each resize would enter or leave edit mode again.
    if (bar_->Model().InEditMode() != flags_.edit) bar_->SetEditMode(flags_.edit ? editorTarget_.get() : nullptr);
    for (size_t i = 0; i < kvx::kPreviewPartCount; ++i) {
        const auto part = kvx::PreviewPart(i);
        wxWindow* window = Part(part);
        if (!window) continue;
        if (part == kvx::PreviewPart::ShapeEditor) {
            // The editor shows and hides itself: hiding it queues its edit.
            const bool shown = layout.Of(part) == kvx::PartState::Shown;
            // Sized before it is shown, so it does not appear at its old place; a hidden editor
            // keeps its last size.
            if (shown) window->SetSize(layout.content.x, layout.content.y, layout.content.width, layout.content.height);
            editor_->ShowEditor(shown ? shapeedit::kShowCommand : shapeedit::kHideCommand);
            continue;
        }
        switch (layout.Of(part)) {
        case kvx::PartState::Shown: {
            // The bar has a rectangle of its own, while the other parts shown here take the
            // content area.
            const kvx::PreviewRect& r = part == kvx::PreviewPart::PlayerBar ? layout.bar : layout.content;
            window->SetSize(r.x, r.y, r.width, r.height);
            window->Show();
            break;
        }
        case kvx::PartState::ZeroSize:
            // Kept alive at zero size, so that showing it again needs no new window.
            window->SetSize(1, 1, 0, 0);
            window->Hide();
            break;
        // Unlike the zero-size state, this leaves the window's last size alone.
        case kvx::PartState::Hidden: window->Hide(); break;
        }
    }
    Refresh(false);
}

void CChildView::RefreshEditGraph()
{
    // Outside edit mode the editor's data is left as it is.
    if (flags_.edit) editor_->ClearData();
}

void CChildView::DetachEditGraph()
{
    // Works in every mode, unlike RefreshEditGraph, and also takes the edited item away, so the
    // editor no longer refers to it.
    editor_->ClearData();
    editor_->SetEditedItem(0, nullptr, nullptr);
}

void CChildView::ShowThumbnails(const kvx::ThumbnailListState& list)
{
    // Holds back repainting until Thaw, so the list is not drawn half filled.
    thumbnails_->Freeze();
    thumbnails_->DeleteAllItems();
    std::unordered_map<int64_t, MovieThumbnails::Subject> subjects;
    for (const kvx::ThumbnailEntry& entry : list.entries) {
        ThumbnailItem item;
        item.caption = entry.text;
        item.checked = entry.marked ? 1 : 0;
        // The tree item's id travels as the entry's data. It is the key to the entry's subject
        // below and the way back to the tree in the event handlers.
        item.data = int64_t(entry.item);
        // -1 marks an entry without a record.
        item.category = entry.record ? int(entry.record->GetCategory()) : -1;
        item.sourceMovie = entry.editedMovie;
        thumbnails_->AddItem(std::move(item));
        // Should an item id occur twice, both entries stay in the list but share the later
        // subject.
        subjects[int64_t(entry.item)] = {entry.record, entry.frame};
    }
    // Handed over before Thaw, so the first repaint already finds the new subjects.
    pictures_->SetSubjects(std::move(subjects));
    thumbnails_->UpdateScrollBars();
    thumbnails_->Thaw();
}

void CChildView::MakeAllThumbnails(const std::function<void(int made)>& made) { thumbnails_->MakeAllPictures(made); }

void CChildView::RestartThumbnails()
{
    pictures_->Restart();
    thumbnails_->ForgetPictures();
}

std::vector<kvx::TreeItemId> CChildView::SelectedThumbnailItems() const
{
    std::vector<kvx::TreeItemId> items;
    // The selection holds list positions; the stored data turns them back into tree items.
    for (int index : thumbnails_->Grid().Selection()) items.push_back(kvx::TreeItemId(thumbnails_->GetItemData(index)));
    return items;
}

// A label click inverted the marks: the tree's check boxes follow, and the
// tree tells the list back.
void CChildView::OnThumbnailMarks(wxCommandEvent&)
{
    CResourceBar* pane = GetResourceBar();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!tree) return;
    for (int index : thumbnails_->ToggledMarks()) {
        // The list has already changed its marks by now, so the new state is read from it and
        // copied to the tree.
        const int checked = thumbnails_->Grid().Item(index).checked;
        tree->SetCheckState(kvx::TreeItemId(thumbnails_->GetItemData(index)), checked ? kvx::kChecked : kvx::kUnchecked);
    }
}

// A double click on an item selects its resource in the tree, which shows it.
void CChildView::OnThumbnailActivate(wxCommandEvent& event)
{
    // The event carries the position that was hit; one outside the list, such as -1, is ignored
    // below.
    const int hit = int(event.GetExtraLong());
    CResourceBar* pane = GetResourceBar();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!tree || hit < 0 || hit >= thumbnails_->GetItemCount()) return;
    // After the list's own handling of the click is over.
    const auto item = kvx::TreeItemId(thumbnails_->GetItemData(hit));
    // The item id is captured now and the resource bar is looked up again when the call runs,
    // because the list may be refilled or the bar gone by then.
    CallAfter([item] {
        if (CResourceBar* bar = GetResourceBar(); bar && bar->GetResourceTree()) bar->GetResourceTree()->SelectItem(item);
    });
}

// The information pages show the focus item, or the tree's selection when
// there is none.
void CChildView::OnThumbnailFocus(wxCommandEvent& event)
{
    CResourceBar* pane = GetResourceBar();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!tree) return;
    const int focus = event.GetInt();
    tree->UpdateInfoPages(focus >= 0 && focus < thumbnails_->GetItemCount()
                              ? kvx::TreeItemId(thumbnails_->GetItemData(focus))
                              : tree->GetSelection());
}

bool CChildView::OnPlayerCommand(int command)
{
    // False tells the caller that the command was not carried out; the view is repainted only
    // after one that was.
    if (!GetPlayer().Execute(command)) return false;
    Player()->Refresh(false);
    return true;
}

void CChildView::OnUpdatePlayerCommand(wxUpdateUIEvent& event, int command)
{
    const kvx::CPlayer& player = GetPlayer();
    event.Enable(player.IsEnabled(command));
    // Check marks are set for the quality commands alone, and the range test needs their ids to
    // run without a gap from low to high.
    if (command >= kvx::kCmdQualityLow && command <= kvx::kCmdQualityHigh) event.Check(player.IsChecked(command));
}

void CChildView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // The 1-pixel frame that the layout keeps free.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // Without a transparent brush the rectangle would fill the pane instead of only outlining it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(GetClientSize()));
}

} // namespace kvx
