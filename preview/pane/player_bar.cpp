#include "preview/pane/player_bar.h"

#include "appcore/app_profile.h"
#include "appcore/application_look.h"
#include "controls/ribbon_slider.h"
#include "preview/pane/player_view.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {

constexpr int kBigSide = 24;
constexpr int kSmallSide = 16;
// How often the bar looks at the player's frame.
constexpr int kFollowMs = 100;

} // namespace

bool CPlayerBar::Create(wxWindow* parent, wxWindowID id, CPlayerView* player)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxSize(-1, 40))) return false;
    player_ = player;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    position_ = new PlayerSlider;
    position_->Create(this, kPositionId, wxDefaultPosition, wxSize(100, 18));
    caption_ = new FocusCaption;
    caption_->Create(this, wxID_ANY);
    position_->SetFocusCaption(caption_);
    zoom_ = new RibbonSlider;
    zoom_->Create(this, kZoomId, wxDefaultPosition, wxSize(110, 18), true);
    zoom_->SetRange(10, 400);
    zoom_->SetPos(100);
    zoom_->SetToolTip("Zoom");

    play_.SetCommandId(kPlayId);
    back_.SetCommandId(kBackId);
    previous_.SetCommandId(kPreviousId);
    ForEachButton([this](VisualPngBtn& button) { button.SetHost(this); });
    Bind(wxEVT_PAINT, &CPlayerBar::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        PlaceControls();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        ForEachButton([&e](VisualPngBtn& b) { b.OnLButtonDown(e.GetPosition()); }); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (HasCapture()) ReleaseMouse();
        ForEachButton([&e](VisualPngBtn& b) { b.OnLButtonUp(e.GetPosition()); });
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { ForEachButton([&e](VisualPngBtn& b) { b.OnMouseMove(e.GetPosition()); }); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { ForEachButton([](VisualPngBtn& b) { b.OnCaptureLost(); }); });
    Bind(wxEVT_BUTTON, &CPlayerBar::OnCommand, this);
    Bind(wxEVT_SLIDER, &CPlayerBar::OnCommand, this);
    follow_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowPlayer(); });
    follow_.Start(kFollowMs);
    PlaceControls();
    FollowPlayer();
    return true;
}

void CPlayerBar::ForEachButton(const std::function<void(VisualPngBtn&)>& action)
{
    action(play_);
    action(back_);
    action(previous_);
}

void CPlayerBar::PlaceControls()
{
    const wxSize size = GetClientSize();
    const int middle = 12;
    play_.SetRect(wxRect(6, middle - kBigSide / 2 + 4, kBigSide, kBigSide));
    back_.SetRect(wxRect(36, middle - kSmallSide / 2 + 4, kSmallSide, kSmallSide));
    previous_.SetRect(wxRect(56, middle - kSmallSide / 2 + 4, kSmallSide, kSmallSide));
    const int zoomWidth = 110;
    const int left = 80;
    const int right = std::max(left + 40, size.x - zoomWidth - 12);
    position_->SetSize(left, 4, right - left, 18);
    zoom_->SetSize(right + 6, 4, zoomWidth, 18);
    // The caption follows its slider.
    caption_->SetText(caption_->GetText());
    Refresh(false);
}

void CPlayerBar::FollowPlayer()
{
    if (InVideoMode()) {
        FollowVideo();
        return;
    }
    if (timeShown_) {
        timeShown_ = false;
        position_->SetTimeFormat(false);
        zoom_->Enable(true);
    }
    const bool loaded = player_ && player_->Control().GetReadyState() == kvx::MoviePlayer::kLoaded;
    const int frames = loaded ? player_->Control().GetTotalFrames() : 0;
    if (position_->IsEnabled() != (loaded && frames > 1)) position_->Enable(loaded && frames > 1);
    // Only a change: setting the state again would drop a press in progress.
    ForEachButton([loaded](VisualPngBtn& button) {
        if ((button.GetState() == VisualPngBtn::kDisabled) == loaded) button.SetDisabled(!loaded);
    });
    play_.SetPlaying(loaded && player_->Control().IsPlaying());
    // While the user holds the slider it shows where the user put it.
    if (position_->PressedPart() != RibbonSlider::kNoPart) return;
    if (position_->GetMax() != std::max(1, frames)) position_->SetRange(1, std::max(1, frames));
    position_->SetPos(loaded ? player_->Control().GetFrameNum() + 1 : 1);
}

void CPlayerBar::OnCommand(wxCommandEvent& event)
{
    if (InVideoMode()) {
        OnVideoCommand(event);
        return;
    }
    if (!player_ || player_->Control().GetReadyState() != kvx::MoviePlayer::kLoaded) return;
    kvx::MoviePlayer& player = player_->Control();
    switch (event.GetId()) {
    case kPlayId:
        if (player.IsPlaying()) player.Stop();
        else player.Play();
        break;
    case kBackId:
        player.Stop();
        player.GotoFrame(0);
        break;
    case kPreviousId:
        player.Stop();
        player.GotoFrame(std::max(0, player.GetFrameNum() - 1));
        break;
    case kPositionId:
        // The movie stays where the user drags it.
        player.Stop();
        player.GotoFrame(event.GetInt() - 1);
        break;
    case kZoomId: player.Zoom(event.GetInt() == 100 ? 0 : 10000 / event.GetInt()); break;
    default: event.Skip(); return;
    }
    player_->Refresh(false);
    FollowPlayer();
}

void CPlayerBar::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // The look may have changed since the last paint.
    const int look = kvx::ReadApplicationLook(kvx::AppProfile());
    play_.UpdateLookImages(look);
    back_.UpdateLookImages(look);
    previous_.UpdateLookImages(look);
    ForEachButton([&dc](VisualPngBtn& button) { button.Draw(dc); });
}
