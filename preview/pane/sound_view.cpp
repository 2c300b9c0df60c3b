/*
 * Shows the movie's sounds as a list with check boxes, or one sound on a page of its own, and
 * plays them through a hidden media control. Incoming call strings fill the list or the single
 * page, while the user's actions become request strings that Raise passes to model_. Playing takes
 * two steps: PlayFile starts a load and sets playWhenLoaded_, and OnMediaLoaded starts the sound
 * when the load is done. loaded_ remembers the file, so that playing it again needs no new load.
 * Changing the page or hiding the window stops the sound first.
 */
#include "preview/pane/sound_view.h"

#include "appui/window_translation.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/mediactrl.h>
#include <wx/simplebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

// These numbers are positions in the image list, so Create must add the WAV icon first and the MP3
// icon second.
constexpr int kWavIcon = 0;
constexpr int kMp3Icon = 1;

// The type icons the list movie loaded as "wav.jpg" and "mp3.jpg".
wxBitmap TypeIcon(const wxString& text, const wxColour& colour)
{
    wxBitmap bitmap(28, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(7).Bold()));
    const wxSize size = dc.GetTextExtent(text);
    // Centred by the measured size: a text 20 by 12 lands at (4, 2).
    dc.DrawText(text, (28 - size.x) / 2, (16 - size.y) / 2);
    // Released from the DC first, as the caller gets a bitmap sharing the same data.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The colour handed over as a Windows colour value, red in the low byte.
wxColour FromColourRef(uint32_t value)
{
    // The shift binds tighter than the mask. 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return wxColour(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
}

} // namespace

bool CSoundView::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Sound View"))
        return false;
    // The order of the pages is fixed: 0 is the list and 1 the single player, and other methods
    // use these numbers.
    pages_ = new wxSimplebook(this);
    list_ = new wxListCtrl(pages_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    list_->EnableCheckBoxes(true);
    list_->AppendColumn(TranslatedText(u"Name"), wxLIST_FORMAT_LEFT, 320);
    list_->AppendColumn(TranslatedText(u"Type"), wxLIST_FORMAT_LEFT, 80);
    auto* icons = new wxImageList(28, 16);
    icons->Add(TypeIcon("WAV", wxColour(0x2E, 0x7D, 0x32)));
    icons->Add(TypeIcon("MP3", wxColour(0x15, 0x65, 0xC0)));
    // Assigning hands the image list over to the list control, which deletes it.
    list_->AssignImageList(icons, wxIMAGE_LIST_SMALL);
    pages_->AddPage(list_, "list");

    auto* player = new wxPanel(pages_);
    name_ = new wxStaticText(player, wxID_ANY, "");
    name_->SetFont(name_->GetFont().Bold().Larger());
    description_ = new wxStaticText(player, wxID_ANY, "");
    auto* playerSizer = new wxBoxSizer(wxVERTICAL);
    playerSizer->AddStretchSpacer();
    playerSizer->Add(name_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    playerSizer->Add(description_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    playerSizer->AddStretchSpacer();
    player->SetSizer(playerSizer);
    pages_->AddPage(player, "player");

    play_ = new wxButton(this, wxID_ANY, TranslatedText(u"Play"));
    pause_ = new wxButton(this, wxID_ANY, TranslatedText(u"Pause"));
    stop_ = new wxButton(this, wxID_ANY, TranslatedText(u"Stop"));
    // The label starts empty and no layout follows its later texts, so their room is reserved
    // here.
    state_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(FromDIP(90), -1));
    // Sound only: the control stays out of sight.
    media_ = new wxMediaCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(0, 0));
    media_->Hide();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(play_, 0, wxALL, 4);
    buttons->Add(pause_, 0, wxALL, 4);
    buttons->Add(stop_, 0, wxALL, 4);
    buttons->Add(state_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pages_, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(sizer);

    play_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlay(); });
    pause_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPause(); });
    stop_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); });
    list_->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& event) { OnItemChecked(event, true); });
    list_->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& event) { OnItemChecked(event, false); });
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        // Rows also change while FillList works; only a selection outside it is reported as a
        // click.
        if (!filling_) Raise(listModel_.ItemRequest("itemClick", size_t(event.GetIndex())));
    });
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        Raise(listModel_.ItemRequest("itemDoubleClick", size_t(event.GetIndex())));
    });
    media_->Bind(wxEVT_MEDIA_LOADED, &CSoundView::OnMediaLoaded, this);
    media_->Bind(wxEVT_MEDIA_FINISHED, &CSoundView::OnMediaFinished, this);
    // What the buttons did shows beside them: the sound itself is not seen.
    media_->Bind(wxEVT_MEDIA_PLAY, [this](wxMediaEvent&) { state_->SetLabel(TranslatedText(u"Playing")); });
    media_->Bind(wxEVT_MEDIA_PAUSE, [this](wxMediaEvent&) { state_->SetLabel(TranslatedText(u"Paused")); });
    Bind(wxEVT_SHOW, &CSoundView::OnShow, this);
    // Sent last, when all the controls exist, so that a call made in answer could already fill the
    // list.
    Raise(kvx::SoundListModel::IsReadyRequest());
    return true;
}

wxString CSoundView::PlaybackState() const
{
    // This is the translated text on screen, so compare it with translated words. It is empty
    // until something has played.
    return state_->GetLabel();
}

bool CSoundView::ShowsList() const
{
    return pages_->GetSelection() == 0;
}

void CSoundView::ShowList()
{
    OnStop();
    pages_->SetSelection(0);
    SendShowCalls(true);
}

void CSoundView::ShowSinglePlayer(const std::string& setSoundCall)
{
    // Stopped before singlePath_ changes, so that the old sound does not play on under the new
    // name.
    OnStop();
    SendShowCalls(false);
    pages_->SetSelection(1);
    // A call that cannot be read still shows the page, with empty labels, and starts nothing.
    if (CallSoundPlayer(setSoundCall) && !singlePath_.empty()) PlayFile(singlePath_);
}

void CSoundView::SendShowCalls(bool shown)
{
    if (!model_) return;
    // GetRGB puts red in the low byte, the same order FromColourRef reads.
    const uint32_t face = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetRGB();
    for (const std::string& call : model_->ShowCalls(shown, face)) CallSoundList(call);
}

bool CSoundView::CallSoundList(const std::string& call)
{
    // A call the list model does not accept leaves the rows as they are.
    if (!listModel_.OnCall(call)) return false;
    FillList();
    return true;
}

bool CSoundView::CallSoundPlayer(const std::string& call)
{
    const std::optional<kvx::SoundPlayerCall> sound = kvx::ReadSetSoundCall(call);
    // A failed read clears the path and both labels, so that Play cannot start the sound shown
    // before.
    singlePath_ = sound ? sound->path : std::string();
    name_->SetLabel(wxString::FromUTF8(sound ? sound->name : std::string()));
    description_->SetLabel(wxString::FromUTF8(sound ? sound->description : std::string()));
    // The new texts have other widths and must be centred again.
    pages_->GetPage(1)->Layout();
    return sound.has_value();
}

void CSoundView::FillList()
{
    // Filling sets check marks, which raises the same events as the user's clicks. Without the
    // flag they would go back to the model as choices.
    filling_ = true;
    const auto& items = listModel_.Items();
    list_->SetBackgroundColour(FromColourRef(listModel_.BackgroundColour()));
    // Rows are rebuilt only when their number changes; otherwise they are updated in place, which
    // keeps the user's selection.
    if (size_t(list_->GetItemCount()) != items.size()) {
        list_->DeleteAllItems();
        for (size_t i = 0; i < items.size(); ++i) list_->InsertItem(long(i), wxString());
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const long row = long(i);
        // Any type other than "mp3" gets the WAV icon.
        list_->SetItem(row, 0, wxString::FromUTF8(items[i].name), items[i].type == "mp3" ? kMp3Icon : kWavIcon);
        list_->SetItem(row, 1, wxString::FromUTF8(items[i].type));
        if (list_->IsItemChecked(row) != items[i].checked) list_->CheckItem(row, items[i].checked);
    }
    filling_ = false;
}

std::optional<std::string> CSoundView::Raise(const std::string& request)
{
    // Without a model or a request there is no reply, and callers treat that as nothing to do.
    if (!model_ || request.empty()) return std::nullopt;
    return model_->OnFlashCall(request);
}

void CSoundView::OnItemChecked(wxListEvent& event, bool checked)
{
    if (filling_) return;
    // Stored first, because the request is then built from the list model.
    listModel_.SetChecked(size_t(event.GetIndex()), checked);
    Raise(listModel_.SelectDataRequest());
}

void CSoundView::PlayFile(const std::string& path)
{
    if (path.empty()) return;
    // The same file goes on after a pause, or starts again after a stop or its end, without a new
    // load.
    if (path == loaded_) {
        media_->Play();
        return;
    }
    // Set before Load, so that the loaded event finds it however soon it comes.
    playWhenLoaded_ = true;
    mediaError_.clear();
    if (!media_->Load(wxString::FromUTF8(path))) {
        mediaError_ = "cannot load " + path;
        playWhenLoaded_ = false;
        return;
    }
    // Noted when the load is accepted, not when it ends, so that OnStop also acts on a sound still
    // loading.
    loaded_ = path;
}

void CSoundView::OnPlay()
{
    if (!ShowsList()) {
        PlayFile(singlePath_);
        return;
    }
    long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // With nothing selected the first sound plays; in an empty list row stays -1 and nothing
    // happens.
    if (row < 0 && list_->GetItemCount() > 0) row = 0;
    if (row < 0) return;
    // The file's path is asked for at each press, and without a reply nothing plays.
    const std::optional<std::string> reply = Raise(listModel_.ItemRequest("getsoundpath", size_t(row)));
    if (reply) PlayFile(kvx::SoundListModel::ReplyPath(*reply));
}

void CSoundView::OnPause()
{
    // A second press does not resume the sound; Play does, through the same-file branch of
    // PlayFile.
    if (media_->GetState() == wxMEDIASTATE_PLAYING) media_->Pause();
}

void CSoundView::OnStop()
{
    // Cleared even when nothing else is done, or a load still running would start its sound after
    // the stop.
    playWhenLoaded_ = false;
    if (loaded_.empty()) return;
    // The control also stops at the end of a sound: only a stop of ours says so.
    media_->Stop();
    state_->SetLabel(TranslatedText(u"Stopped"));
}

void CSoundView::OnMediaLoaded(wxMediaEvent&)
{
    if (playWhenLoaded_) media_->Play();
    // Used up by one load, so that a later loaded event starts nothing by itself.
    playWhenLoaded_ = false;
}

void CSoundView::OnMediaFinished(wxMediaEvent& event)
{
    ++finished_;
    state_->SetLabel(TranslatedText(u"Finished"));
    event.Skip();
}

void CSoundView::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown()) return;
    // Hidden: the list forgets the movie's sounds and nothing plays on.
    OnStop();
    // The single page needs no such calls here, as ShowSinglePlayer already sent them when it
    // opened.
    if (ShowsList()) SendShowCalls(false);
}

} // namespace kvx
