/*
 * Lays out a path box with browse and reset buttons and turns their clicks into changes to the
 * resource tree's pending edits. The page keeps no record of its own: each action asks the tree
 * for the current selection through SelectedReplaceable, which also yields the replacement kind
 * and the file filter. OnBrowse gets a path and hands it to Replace, which queues an edit only
 * after a trial on the record has worked, and OnReset takes the queued edit back. Create must have
 * run before the other methods touch the controls.
 */
#include "browser/pane/page_edit_image.h"

#include "appcore/lang_manager.h"
#include "appui/file_dialog_ex.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/core/character_edit.h"
#include "browser/core/current_movie.h"
#include "browser/pane/resource_bar.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "util/file_io.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

CSWFTag* SelectedRecord(const kvx::CResourceTree& tree)
{
    const kvx::TreeItemId item = tree.GetSelection();
    if (item == kvx::kNoItem) return nullptr;
    // Item data is a variant, so an item that holds something other than a record gives null here,
    // just as no selection does above.
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
    return record ? *record : nullptr;
}

} // namespace

CPageEditImage::CPageEditImage(CResourceBar& bar) : bar_(bar)
{
    // An empty path stands for a cancelled dialog, and OnBrowse stops on it. A chooser set through
    // SetFileChooser has to keep to that.
    chooser_ = [](const wxString& filter) {
        CFileDialogEx dialog(true, wxEmptyString, wxEmptyString, wxFD_OPEN | wxFD_FILE_MUST_EXIST, filter, nullptr);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
}

// On false, kind and filter are left untouched, so they mean something only after true.
bool CPageEditImage::KindOfCategory(ResourceCategory category, int32_t& kind, unsigned& filter)
{
    switch (category) {
    case ResourceCategory::Shape: kind = ReplaceKindShape, filter = kShapeFilter; return true;
    case ResourceCategory::Image: kind = ReplaceKindImage, filter = kImageFilter; return true;
    case ResourceCategory::Sound: kind = ReplaceKindSound, filter = kSoundFilter; return true;
    default: return false;
    }
}

bool CPageEditImage::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, kPageId)) return false;
    label_ = new wxStaticText(this, kLabelId, "Edit");
    pathBox_ = new wxTextCtrl(this, kPathId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxHSCROLL);
    // Filled by the browse button only: it looks it, not like a box to type in.
    pathBox_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    browseButton_ = new wxBitmapButton(this, kBrowseId, wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_BUTTON));
    resetButton_ = new wxButton(this, kResetId, "&Reset");

    // The template's places at its width of 266 dialog units; then its
    // anchors: the path box widens with the page, the buttons follow its
    // right edge.
    const wxSize gap = ConvertDialogToPixels(wxSize(4, 3));
    const int width = ConvertDialogToPixels(wxSize(266, 0)).x;
    const wxSize label = label_->GetBestSize(), path = pathBox_->GetBestSize(), browse = browseButton_->GetBestSize(),
                 reset = resetButton_->GetBestSize();
    // The row is as high as its tallest control and the others are centred in it: in a row of 30
    // pixels a label 16 high starts 7 below the row's top.
    const int row = std::max({label.y, path.y, browse.y});
    label_->SetSize(gap.x, gap.y + (row - label.y) / 2, label.x, label.y);
    const int pathLeft = 2 * gap.x + label.x;
    const int browseLeft = width - gap.x - browse.x;
    // The path box takes what is left between label and button. With browseLeft 362, a gap of 8
    // and pathLeft 40 it gets 314 pixels; the lower bound of 1 keeps the width positive when large
    // fonts leave no room.
    pathBox_->SetSize(pathLeft, gap.y + (row - path.y) / 2, std::max(browseLeft - gap.x - pathLeft, 1), path.y);
    browseButton_->SetSize(browseLeft, gap.y + (row - browse.y) / 2, browse.x, browse.y);
    resetButton_->SetSize(width - gap.y - reset.x, 2 * gap.y + row, reset.x, reset.y);
    SetSize(wxSize(width, 3 * gap.y + row + reset.y));
    layout_ = std::make_unique<AnchorLayout>(this);
    layout_->AddControl(label_, kAnchorKeepLeft | kAnchorTop);
    layout_->AddControl(pathBox_, kAnchorKeepLeft | kAnchorTop | kAnchorRight);
    layout_->AddControl(browseButton_, kAnchorTop | kAnchorRight);
    layout_->AddControl(resetButton_, kAnchorTop | kAnchorRight);
    // Bound after layout_ is made, because the handler uses it without a check.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        layout_->Relayout();
    });

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kResetId);
    return true;
}

// Only the text matters here; the record itself is looked up from the tree when a button is
// pressed. The caret goes to the end so that the file name of a long path is in view.
void CPageEditImage::LoadRecord(CSWFTag&, const wxString& text)
{
    pathBox_->ChangeValue(text);
    pathBox_->SetFocus();
    pathBox_->SetInsertionPointEnd();
    pathBox_->ShowPosition(pathBox_->GetLastPosition());
}

void CPageEditImage::EnableReset(bool enable) { resetButton_->Enable(enable); }

CSWFTag* CPageEditImage::SelectedReplaceable(int32_t& kind, unsigned& filter) const
{
    kvx::CResourceTree* tree = bar_.GetResourceTree();
    CSWFTag* record = tree ? SelectedRecord(*tree) : nullptr;
    return record && KindOfCategory(record->GetCategory(), kind, filter) ? record : nullptr;
}

void CPageEditImage::OnBrowse()
{
    int32_t kind = 0;
    unsigned filter = 0;
    // Checked before the dialog opens, so no file is asked for when the selection cannot be
    // replaced. Replace looks the selection up again afterwards.
    if (!SelectedReplaceable(kind, filter)) return;
    std::u16string filterText;
    LoadLangString(filterText, filter);
    const wxString path = chooser_(kvx::ToWx(filterText));
    if (path.empty()) return;
    // The box changes only after success, so a failed try leaves the earlier path and the state of
    // the reset button as they were.
    if (Replace(path)) {
        pathBox_->ChangeValue(path);
        EnableReset(true);
    }
}

bool CPageEditImage::Replace(const wxString& path)
{
    int32_t kind = 0;
    unsigned filter = 0;
    CSWFTag* record = SelectedReplaceable(kind, filter);
    if (!record) return false;
    // A non-null record implies that the tree exists, so the pointer needs no check of its own.
    kvx::CResourceTree& tree = *bar_.GetResourceTree();
    const kvx::TreeItemId item = tree.GetSelection();

    CReplaceRecord edit;
    edit.kind = kind;
    edit.path = path.utf8_string();
    kvx::CharacterEdit result = kvx::ApplyCharacterEdit(*GetSwfParser(), *record, std::move(edit));
    // A record that could not be parsed ends the try silently; only a failed edit brings up a
    // message. In both cases nothing is queued.
    if (result.status == kvx::CharacterEdit::Status::NotParsed) return false;
    if (result.status == kvx::CharacterEdit::Status::Failed) {
        MessageBoxFormatId(wxOK | wxICON_INFORMATION, kReplaceFailed, {path.utf8_string()});
        return false;
    }
    tree.pendingEdits.QueueSuperseding(tree, item, std::move(result.record),
                                       kvx::EditSWFAndValue{result.previewPath, kvx::FromWx(path), {}});
    // Comes after queuing, so that the thumbnails are refreshed with the new edit already in
    // place.
    tree.RefreshThumbnails();
    // A sound shows through the sound view of its item; the others play.
    if (record->GetCategory() == ResourceCategory::Sound) tree.ReselectItem(item);
    else tree.ShowPendingPreview(item);
    return true;
}

void CPageEditImage::OnReset()
{
    int32_t kind = 0;
    unsigned filter = 0;
    CSWFTag* record = SelectedReplaceable(kind, filter);
    if (!record) return;
    kvx::CResourceTree* tree = bar_.GetResourceTree();
    const kvx::TreeItemId item = tree->GetSelection();
    pathBox_->Clear();
    // The edit is taken out before the thumbnails and the selection are renewed, so that both find
    // the tree without it.
    tree->pendingEdits.Reset(*tree, item, record);
    tree->RefreshThumbnails();
    tree->ReselectItem(item);
    bar_.OnEditReplace();
}

// Clears the displayed path only; pending edits are not touched here.
void CPageEditImage::ResetAll() { pathBox_->Clear(); }

} // namespace kvx
