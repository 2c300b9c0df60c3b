// A small arrow button beside a number edit (its buddy) and the slider it
// pops up: a press on the arrow opens a track bar in a tray window with its
// thumb right under the pointer, at the buddy's number; while the button is
// held the thumb follows the pointer and each move tells the buddy; the
// release closes it, selects the buddy's text and gives it the focus.
//
// The buddy hears:
// - EVT_SLIDER_POS_INIT when the popup opens: a handler that does not skip
//   it gives the start value with SetInt; otherwise the number at the start
//   of the buddy's text is taken;
// - EVT_SLIDER_POS_CHANGED on every move, the value in GetInt: a handler
//   that does not skip it takes the value; otherwise the number is written
//   into the buddy's text;
// - EVT_SLIDER_END_TRACKING when the popup has closed.
#pragma once

#include "controls/slider_position.h"

#include <wx/control.h>
#include <wx/weakref.h>

namespace kvx {

class TrayWindow;

wxDECLARE_EVENT(EVT_SLIDER_POS_INIT, wxCommandEvent);
wxDECLARE_EVENT(EVT_SLIDER_POS_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_SLIDER_END_TRACKING, wxCommandEvent);

// The track bar, drawn by itself, living in its own tray window.
class PopupSlider : public wxControl {
public:
    // Makes the tray (hidden) with the track in it: 14 x 120 pixels upright,
    // 120 x 14 lying. Modes 2 and 3 put the maximum at the top or left.
    static PopupSlider* CreatePopup(wxWindow* owner, bool horizontal, int mode);
    ~PopupSlider() override;

    void SetBuddy(wxWindow* buddy) { buddy_ = buddy; }
    wxWindow* GetBuddy() const { return buddy_; }
    void SetRange(int minimum, int maximum);
    void SetPos(int value);
    int GetPos() const { return SliderValueOf(track_, shown_); }
    const SliderTrack& Track() const { return track_; }
    int ShownPosition() const { return shown_; }
    TrayWindow* Tray() const { return tray_; }

    // Opens with the thumb's middle at the screen point.
    void ShowPopup(const wxPoint& screen);
    // The held pointer moved to a screen point; then it was released.
    void TrackTo(const wxPoint& screen);
    void EndTracking();
    bool IsTracking() const { return tracking_; }

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    PopupSlider(TrayWindow* tray, wxWindow* owner, bool horizontal, int mode);
    int Along(const wxPoint& client) const { return horizontal_ ? client.x : client.y; }
    void TellBuddy();
    void OnPaint(wxPaintEvent& event);

    TrayWindow* tray_;
    wxWindow* owner_;
    wxWeakRef<wxWindow> buddy_;
    bool horizontal_;
    SliderTrack track_;
    int shown_ = 0;
    bool tracking_ = false;
};

// The arrow button that opens a PopupSlider for its buddy.
class SpinPopupButton : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(13, 20), bool horizontal = false, int mode = 2);
    ~SpinPopupButton() override;

    void SetBuddy(wxWindow* buddy);
    void SetBuddyRange(int minimum, int maximum);
    PopupSlider* Slider() const { return slider_; }

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    PopupSlider* slider_ = nullptr;
    bool horizontal_ = false;
};

} // namespace kvx
