/*
 * Passes the bar's mouse, button and slider input to PlayerBarModel and copies the model's state
 * back to the controls. Create builds the model first, then the child controls, the event bindings
 * and the player callbacks. A command then runs through RunCommand, which offers it to the video
 * player first while a video shows, and otherwise changes the model and ends in ShowModel.
 * ShowModel also runs the frame and fit timers as the model asks, and each frame tick comes back
 * through FollowPlayer. A finished load is only noted in loadPending_ until FollowPlayer takes it
 * in.
 */
#include "preview/pane/player_bar.h"

#include "appcore/app_profile.h"
#include "appcore/application_look.h"
#include "controls/flat_button.h"
#include "controls/flat_color_button.h"
#include "controls/ribbon_slider.h"
#include "preview/core/player_background.h"
#include "preview/pane/player_view.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr int kBigSide = 24;
constexpr int kSmallSide = 16;
constexpr int kMinWidth = 355;
constexpr int kZoomWidth = 110;
constexpr int kRowHeight = 18;
constexpr int kIconSide = 16;
// The picture's background colour, which MakeModeButton also names as the transparent one. Both
// must use the same value or the icon gets a visible square.
const wxColour kIconKey(255, 0, 255);

// The fit and original-size pictures, drawn: the data folder has none.
// Drawn black on white and then made two-coloured, so that no blended edge
// pixel keeps a trace of the transparent key colour.
wxBitmap DrawnIcon(bool fit)
{
    wxBitmap drawing(kIconSide, kIconSide, 24);
    {
        // The inner block ends the DC before the drawing is converted below: the bitmap has to be
        // released from it first.
        wxMemoryDC dc(drawing);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        if (fit) {
            // A frame with its four corners pushed out.
            dc.DrawRectangle(4, 4, 8, 8);
            // Each entry is a corner point and the direction of its two strokes. {14, 1, -1, 1}
            // starts at the top right and draws left towards (11, 1) and down towards (14, 4).
            for (const auto& [x, y, dx, dy] : {std::array{1, 1, 1, 1}, {14, 1, -1, 1}, {1, 14, 1, -1}, {14, 14, -1, -1}}) {
                dc.DrawLine(x, y, x + 3 * dx, y);
                dc.DrawLine(x, y, x, y + 3 * dy);
            }
        } else {
            dc.SetFont(wxFont(wxFontInfo(7).Bold()));
            dc.SetTextForeground(*wxBLACK);
            dc.DrawLabel("1:1", wxRect(0, 0, kIconSide, kIconSide), wxALIGN_CENTRE);
        }
    }
    wxImage image = drawing.ConvertToImage();
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    unsigned char* pixel = image.GetData();
    for (int i = 0; i < kIconSide * kIconSide; ++i, pixel += 3) {
        // The red byte alone decides: a blended edge pixel of 128 becomes ink, one of 200 becomes
        // the key colour, and no shade in between is left.
        const wxColour& shown = pixel[0] < 160 ? ink : kIconKey;
        pixel[0] = shown.Red();
        pixel[1] = shown.Green();
        pixel[2] = shown.Blue();
    }
    return wxBitmap(image);
}

// The parent window owns the button and deletes it with its other children, so callers keep a
// plain pointer.
FlatBitmapButton* MakeModeButton(wxWindow* parent, int id, bool fit, const wxString& tip)
{
    auto* button = new FlatBitmapButton;
    button->Create(parent, id, tip, wxDefaultPosition, wxSize(22, 20), FBS_FLAT | FBS_TRANSPARENT);
    button->SetBitmapStrip(DrawnIcon(fit), 1, kIconKey);
    button->SetToolTip(tip);
    return button;
}

} // namespace

CPlayerBar::CPlayerBar() = default;

CPlayerBar::~CPlayerBar()
{
    frameTimer_.Stop();
    fitTimer_.Stop();
}

bool CPlayerBar::Create(wxWindow* parent, wxWindowID id, CPlayerView* player)
{
    // On failure model_ and the control pointers stay null, so the other methods must not be
    // called.
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxSize(-1, 40))) return false;
    player_ = player;
    // Must exist before the controls are filled: the colour button reads its background below, and
    // ShowModel reads everything else.
    model_ = std::make_unique<kvx::PlayerBarModel>(player->Host(), player->Control());
    model_->SetBackground(kvx::PlayerBackgroundOrDefault());
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    position_ = new PlayerSlider;
    position_->Create(this, kvx::kCmdBarPosition, wxDefaultPosition, wxSize(100, kRowHeight));
    caption_ = new FocusCaption;
    caption_->Create(this, wxID_ANY);
    position_->SetFocusCaption(caption_);
    zoom_ = new RibbonSlider;
    zoom_->Create(this, kvx::kCmdBarZoom, wxDefaultPosition, wxSize(kZoomWidth, kRowHeight), true);
    zoom_->SetRange(kvx::kZoomSliderMin, kvx::kZoomSliderMax);
    zoom_->SetZoomIncrement(10);
    zoom_->SetToolTip("Zoom");
    autoFit_ = MakeModeButton(this, kvx::kCmdBarAutoFit, true, "Auto Fit");
    actualSize_ = MakeModeButton(this, kvx::kCmdBarActualSize, false, "Keep Original Size");
    colour_ = new FlatColorButton;
    colour_->Create(this, kvx::kCmdBarBackground, wxDefaultPosition, wxSize(24, 20));
    colour_->SetAlphaEnabled(false);
    colour_->SetColor(int32_t(model_->Background()), 255);
    colour_->SetToolTip("Set background color for preview window");
    colour_->Bind(EVT_COLOUR_BUTTON_CHANGED, &CPlayerBar::OnColourChosen, this);

    // Back and forward keep one command for good. The big button gets its own in ShowModel,
    // because it changes between play and pause.
    back_.SetCommandId(kvx::kCmdBarBack);
    forward_.SetCommandId(kvx::kCmdBarForward);
    ForEachButton([this](VisualPngBtn& button) { button.SetHost(this); });
    Bind(wxEVT_PAINT, &CPlayerBar::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        PlaceControls();
    });
    // The three picture buttons are drawn on the bar and are no child windows, so the bar hands
    // each mouse event on to all of them.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        ForEachButton([&e](VisualPngBtn& b) { b.OnLButtonDown(e.GetPosition()); }); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        // The capture is given back before the buttons handle the release, so whatever a button
        // starts there runs with the mouse free.
        if (HasCapture()) ReleaseMouse();
        ForEachButton([&e](VisualPngBtn& b) { b.OnLButtonUp(e.GetPosition()); });
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { ForEachButton([&e](VisualPngBtn& b) { b.OnMouseMove(e.GetPosition()); }); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { ForEachButton([](VisualPngBtn& b) { b.OnCaptureLost(); }); });
    // Command events of the child controls travel up to the bar, where one handler tells them
    // apart by id.
    Bind(wxEVT_BUTTON, &CPlayerBar::OnCommand, this);
    Bind(wxEVT_SLIDER, &CPlayerBar::OnCommand, this);
    frameTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowPlayer(); });
    videoTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowVideo(); });
    fitTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        model_->OnFitTimer();
        player_->Refresh(false);
        ShowModel();
    });
    // The loaded step runs once the player's own load has finished (its
    // rectangle set), as the control's ready-state event comes after it.
    player->Control().SetReadyStateCallback([this](int state) {
        if (state != kvx::MoviePlayer::kLoaded) return;
        // Set at once, not in the queued call: a frame tick that comes first takes the load in,
        // and the queued call then finds the flag cleared and does nothing.
        loadPending_ = true;
        // A call still queued when the bar goes is dropped with it.
        CallAfter([this] {
            if (loadPending_) FollowPlayer();
        });
    });
    player->SetResetCallback([this] { ResetPlayback(); });

    model_->Initialise();
    PlaceControls();
    ShowModel();
    return true;
}

void CPlayerBar::ForEachButton(const std::function<void(VisualPngBtn&)>& action)
{
    action(play_);
    action(back_);
    action(forward_);
}

void CPlayerBar::PlaceControls()
{
    // Below 355 pixels the layout stops shrinking and the right-hand controls are cut off instead
    // of running over the left ones.
    const int width = std::max(kMinWidth, GetClientSize().x);
    const int middle = 12;
    // Both sizes centre on y = 16: the big button starts at 4 and is 24 high, the small ones start
    // at 8 and are 16 high.
    play_.SetRect(wxRect(6, middle - kBigSide / 2 + 4, kBigSide, kBigSide));
    back_.SetRect(wxRect(36, middle - kSmallSide / 2 + 4, kSmallSide, kSmallSide));
    forward_.SetRect(wxRect(56, middle - kSmallSide / 2 + 4, kSmallSide, kSmallSide));
    // The right-hand group: colour, Keep Original Size, Auto Fit, zoom.
    const wxSize colour = colour_->GetSize();
    // Worked out from the right edge inwards. At a width of 500, with a colour button of 24 and
    // mode buttons of 22, the left edges are 468, 426, 402 and, for the zoom slider, 282.
    const int colourLeft = width - 8 - colour.x;
    const int buttonWidth = autoFit_->GetSize().x;
    const int actualLeft = colourLeft - 20 - buttonWidth;
    const int fitLeft = actualLeft - 2 - buttonWidth;
    const int zoomLeft = fitLeft - 10 - kZoomWidth;
    colour_->SetSize(colourLeft, 2, colour.x, colour.y);
    actualSize_->SetSize(actualLeft, 2, buttonWidth, autoFit_->GetSize().y);
    autoFit_->SetSize(fitLeft, 2, buttonWidth, autoFit_->GetSize().y);
    zoom_->SetSize(zoomLeft, 3, kZoomWidth, kRowHeight);
    const int left = 80;
    // The position slider takes what is left: in the example above 282 - 10 - 80 = 192 pixels.
    position_->SetSize(left, 4, std::max(40, zoomLeft - 10 - left), kRowHeight);
    // The caption follows its slider.
    caption_->SetText(caption_->GetText());
    Refresh(false);
}

// Runs at every frame tick, so ranges, enabled states and the frame timer are compared first and
// set only when they differ.
void CPlayerBar::ShowModel()
{
    const kvx::PlayerBarModel::Slider& slider = model_->Position();
    // While the user holds the slider it shows where the user put it.
    if (position_->PressedPart() == RibbonSlider::kNoPart) {
        // The range goes before the position, so that the position is placed within the new
        // limits.
        if (position_->GetMin() != slider.minimum || position_->GetMax() != slider.maximum)
            position_->SetRange(slider.minimum, slider.maximum);
        position_->SetPos(slider.position);
    }
    if (position_->IsEnabled() != slider.enabled) position_->Enable(slider.enabled);
    if (zoom_->PressedPart() == RibbonSlider::kNoPart) zoom_->SetPos(model_->ZoomPosition());
    if (zoom_->IsEnabled() != model_->ZoomEnabled()) zoom_->Enable(model_->ZoomEnabled());
    autoFit_->SetChecked(model_->AutoFit());
    actualSize_->SetChecked(!model_->AutoFit());
    // Only a change: setting the state again would drop a press in progress.
    const bool enabled = model_->PictureButtonsEnabled();
    ForEachButton([enabled](VisualPngBtn& button) {
        // True just when the button and the model disagree: disabled though it should be enabled,
        // or enabled though it should not.
        if ((button.GetState() == VisualPngBtn::kDisabled) == enabled) button.SetDisabled(!enabled);
    });
    play_.SetCommandId(model_->BigCommand());
    play_.SetPlaying(model_->Playing());
    // The interval is fixed when the timer starts: 24 frames a second give 41 ms, and 120 would
    // give 8, raised to 10. A running timer keeps its interval even if the frame rate changes.
    if (model_->FrameTimerRunning() != frameTimer_.IsRunning()) {
        if (model_->FrameTimerRunning())
            frameTimer_.Start(std::max(10, int(1000 / player_->Control().FrameRate())));
        else
            frameTimer_.Stop();
    }
    // Zero means that no fit is due. Starting the timer while it still waits begins the wait
    // again.
    if (const int delay = model_->TakeFitDelay()) fitTimer_.StartOnce(delay);
}

void CPlayerBar::FollowPlayer()
{
    if (loadPending_) {
        // Cleared before the model's step, so that a call leading back here does not take the same
        // load in twice.
        loadPending_ = false;
        model_->OnReadyStateComplete();
    }
    model_->OnFrameTimer();
    ShowModel();
}

void CPlayerBar::ResetPlayback()
{
    // A load still waiting belongs to the old selection; without this the queued call would report
    // it to the model after the reset.
    loadPending_ = false;
    model_->ResetPlayback();
    ShowModel();
}

void CPlayerBar::SetEditMode(kvx::BarShapeEditor* editor)
{
    model_->SetEditMode(editor);
    ShowModel();
}

void CPlayerBar::ReapplyFit()
{
    // Auto Fit is worked out again by feeding the present zoom position through the slider's own
    // path. At original size only the host's scale mode is set again.
    if (model_->AutoFit()) model_->OnZoomSlider(model_->ZoomPosition());
    else player_->Host().SetScaleMode();
}

void CPlayerBar::RunCommand(int command, int value)
{
    // A command the video player does not take, such as zoom, falls through to the model. While no
    // video is loaded yet it takes every command and does nothing with it.
    if (InVideoMode() && RunVideoCommand(command, value)) return;
    switch (command) {
    case kvx::kCmdBarPlay: model_->OnPlay(); break;
    case kvx::kCmdBarStop: model_->OnPause(); break;
    case kvx::kCmdBarPosition: model_->OnSliderMoved(value); break;
    case kvx::kCmdBarForward: model_->OnForward(); break;
    case kvx::kCmdBarBack: model_->OnBack(); break;
    case kvx::kCmdBarZoom: model_->OnZoomSlider(value); break;
    case kvx::kCmdBarAutoFit: model_->OnAutoFit(); break;
    case kvx::kCmdBarActualSize: model_->OnActualSize(); break;
    default: return;
    }
    player_->Refresh(false);
    ShowModel();
}

void CPlayerBar::OnCommand(wxCommandEvent& event)
{
    // The big button after a reset sends a command that does nothing.
    if (event.GetId() == kvx::kCmdBarNothing) return;
    if (event.GetId() == kvx::kCmdBarBackground) {
        // The click itself needs no work here, since the chosen colour arrives by its own event in
        // OnColourChosen.
        event.Skip();
        return;
    }
    RunCommand(event.GetId(), event.GetInt());
}

// The mask keeps the 0xRRGGBB part: 0xFF102030 becomes 0x102030.
void CPlayerBar::OnColourChosen(wxCommandEvent&) { ChooseBackground(uint32_t(colour_->GetColor()) & 0xFFFFFF); }

void CPlayerBar::ChooseBackground(uint32_t rgb)
{
    kvx::SavePlayerBackground(rgb);
    // Needed for a colour picked in the Player menu, which the button does not know yet.
    if (uint32_t(colour_->GetColor()) != rgb) colour_->SetColor(int32_t(rgb), 255);
    // The order matters: the model gets the colour in any case, and the callback runs only when
    // the model answers true.
    if (model_->OnBackgroundColor(rgb) && backgroundChanged_) backgroundChanged_();
    player_->Refresh(false);
}

void CPlayerBar::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.GradientFillLinear(wxRect(size), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE),
                          wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW).ChangeLightness(150), wxDOWN);
    // The look may have changed since the last paint.
    const int look = kvx::ReadApplicationLook(kvx::AppProfile());
    // Brought up to date before the drawing below, so that a changed look shows in this same
    // paint.
    play_.UpdateLookImages(look);
    back_.UpdateLookImages(look);
    forward_.UpdateLookImages(look);
    ForEachButton([&dc](VisualPngBtn& button) { button.Draw(dc); });
}

} // namespace kvx
