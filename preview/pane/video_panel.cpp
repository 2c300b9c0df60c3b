/*
 * Plays video through a wxMediaCtrl on behalf of movie_, which drives the panel through the
 * VideoPlayback overrides. Load makes the control if needed and starts loading; the loaded event
 * then places the picture and starts playback, and the play event is reported back to movie_.
 * Until a control exists, media_ is null and the playback methods do nothing or return zero.
 */
#include "preview/pane/video_panel.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/mediactrl.h>

namespace kvx {

namespace {

constexpr int kMediaId = 1000;

} // namespace

CVideoPanel::CVideoPanel() : movie_(*this) {}

bool CVideoPanel::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxCLIP_CHILDREN)) return false;
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { PlaceMedia(); });
    return true;
}

// Made with the first video: GStreamer starts only when one plays.
bool CVideoPanel::MakeMedia()
{
    if (media_) return true;
    auto* media = new wxMediaCtrl;
    if (!media->Create(this, kMediaId, wxEmptyString, wxDefaultPosition, wxSize(0, 0), 0, wxMEDIABACKEND_GSTREAMER)) {
        // media_ is still null here, so the next Load tries again from the start.
        delete media;
        return false;
    }
    media_ = media;
    media_->ShowPlayerControls(wxMEDIACTRLPLAYERCONTROLS_NONE);
    media_->SetBackgroundColour(*wxBLACK);
    media_->Bind(wxEVT_MEDIA_LOADED, &CVideoPanel::OnLoaded, this);
    media_->Bind(wxEVT_MEDIA_PLAY, &CVideoPanel::OnPlaying, this);
    return true;
}

bool CVideoPanel::Load(const std::string& path)
{
    if (!MakeMedia() || !media_->Load(wxString::FromUTF8(path))) return false;
    media_->Show();
    PlaceMedia();
    return true;
}

void CVideoPanel::Close()
{
    if (!media_) return;
    media_->Stop();
    media_->Hide();
}

void CVideoPanel::Play()
{
    if (media_) media_->Play();
}

void CVideoPanel::Pause()
{
    if (media_) media_->Pause();
}

void CVideoPanel::Seek(double seconds)
{
    // The control counts in milliseconds and the contract in seconds: 1.5 becomes 1500, and any
    // fraction of a millisecond is dropped.
    if (media_) media_->Seek(wxFileOffset(seconds * 1000));
}

double CVideoPanel::Tell() const { return media_ ? double(media_->Tell()) / 1000 : 0; }

double CVideoPanel::Length() const { return media_ ? double(media_->Length()) / 1000 : 0; }

bool CVideoPanel::IsPlaying() const { return media_ && media_->GetState() == wxMEDIASTATE_PLAYING; }

void CVideoPanel::SetFit(bool fit)
{
    fit_ = fit;
    PlaceMedia();
}

void CVideoPanel::PlaceMedia()
{
    if (!media_) return;
    const wxSize view = GetClientSize();
    const auto& facts = movie_.Facts();
    // The movie's own facts decide the picture size when they give a positive width; otherwise the
    // control's best size does.
    wxSize video = facts && facts->width > 0 ? wxSize(facts->width, facts->height) : media_->GetBestSize();
    const kvx::VideoRect place = kvx::PlaceVideo(view.x, view.y, video.x, video.y, fit_);
    media_->SetSize(place.x, place.y, place.width, place.height);
    Refresh();
}

// Like the player movie, a loaded video starts at once.
void CVideoPanel::OnLoaded(wxMediaEvent&)
{
    PlaceMedia();
    // Loading ends in a later event, so playback starts only if movie_ still counts the video as
    // loaded.
    if (movie_.IsLoaded()) media_->Play();
}

void CVideoPanel::OnPlaying(wxMediaEvent& event)
{
    event.Skip();
    movie_.OnStarted();
}

wxBitmap CVideoPanel::Snapshot()
{
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way, even while the panel has no size.
    wxBitmap picture(std::max(1, size.x), std::max(1, size.y), 24);
    wxMemoryDC target(picture);
    target.SetBackground(*wxBLACK_BRUSH);
    target.Clear();
    // The video is drawn into its window by GStreamer, not by wx: the
    // window's pixels are copied.
    if (media_ && media_->IsShown()) {
        wxClientDC source(media_);
        target.Blit(media_->GetPosition(), media_->GetClientSize(), &source, wxPoint(0, 0));
    }
    // Releases the bitmap from the DC before it is returned.
    target.SelectObject(wxNullBitmap);
    return picture;
}

} // namespace kvx
