#include "preview/pane/child_view.h"

#include "app/core/app_profile.h"
#include "app/core/lang_manager.h"
#include "app/ui/wx_text.h"
#include "browser/pane/scintilla_wnd.h"
#include "preview/pane/movie_caption.h"
#include "preview/pane/player_view.h"

#include <wx/listbox.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr char kActionSection[] = "Options\\Action";
constexpr unsigned kDefaultFontId = 168;  // "Courier New"

} // namespace

bool CChildView::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    caption_ = new CMovieCaption;
    book_ = new wxSimplebook(this, wxID_ANY);
    player_ = new CPlayerView;
    code_ = new CScintillaWnd;
    thumbnails_ = new wxListBox(book_, wxID_ANY);
    auto* sound = new wxStaticText(book_, wxID_ANY, "Sound view", wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTER_HORIZONTAL);
    if (!caption_->Create(this) || !player_->Create(book_) || !code_->Create(book_)) return false;

    const kvx::ProfileStore& profile = kvx::AppProfile();
    std::string face = profile.GetString(kActionSection, "As View Font", "");
    if (face.empty()) {
        std::u16string text;
        LoadLangString(text, kDefaultFontId);
        face = kvx::ToWx(text).utf8_string();
        if (face.empty()) face = "Courier New";
    }
    code_->SetFontName(wxString::FromUTF8(face));
    long size = 9;
    wxString::FromUTF8(profile.GetString(kActionSection, "As View Font Size", "9")).ToLong(&size);
    code_->SetFontSize(int(size > 0 ? size : 9));
    code_->SetReadOnly(true);
    code_->SetPopupOwner(this);
    code_->ApplyOptions();

    book_->AddPage(player_, "player");
    book_->AddPage(code_, "code");
    book_->AddPage(thumbnails_, "thumbnails");
    book_->AddPage(sound, "sound");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(caption_, 0, wxEXPAND);
    sizer->Add(book_, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

void CChildView::SetMode(Mode mode)
{
    mode_ = mode;
    book_->ChangeSelection(size_t(mode));
}

void CChildView::ShowThumbnails(const kvx::ThumbnailListState& list)
{
    thumbnails_->Freeze();
    thumbnails_->Clear();
    for (const kvx::ThumbnailEntry& entry : list.entries) thumbnails_->Append(kvx::ToWx(entry.text));
    thumbnails_->Thaw();
}
