// A button without a window of its own: it lives in a host window, which
// forwards its left-button and motion events to it and asks it to draw. It
// shows one of four PNG pictures of the data folder's "images" folder by its
// state; a press released inside sends wxEVT_BUTTON with its command id to
// the host.
#pragma once

#include <array>
#include <string>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

namespace kvx {

class VisualPngBtn {
public:
    enum State { kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3 };

    VisualPngBtn() = default;
    virtual ~VisualPngBtn() = default;

    void SetHost(wxWindow* host) { host_ = host; }
    void SetCommandId(int id) { commandId_ = id; }
    void SetRect(const wxRect& rect) { rect_ = rect; }
    const wxRect& GetRect() const { return rect_; }
    // The pictures' file names (without ".png") for the normal, hot, pressed
    // and disabled states; an empty name leaves that state without one. The
    // number of files read is counted.
    void SetImages(const std::array<std::string, 4>& names);
    static int LoadCount();
    // One picture of the images folder, counted; none when it does not load.
    static wxBitmap LoadPicture(const std::string& name);
    const wxBitmap& Picture(State state) const { return images_[state]; }

    // Draws the state's picture at the rectangle's corner: nothing while
    // invisible; the disabled state without a picture of its own shows the
    // normal one.
    virtual void Draw(wxDC& dc);
    void Invalidate();
    void SetDisabled(bool disabled);
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    State GetState() const { return state_; }

    // Points in the host's client coordinates; nothing while disabled.
    void OnMouseMove(const wxPoint& point);
    void OnLButtonDown(const wxPoint& point);
    void OnLButtonUp(const wxPoint& point);
    // The host lost the mouse capture it took for the button.
    void OnCaptureLost() { SetState(state_ == kDisabled ? kDisabled : kNormal); }

private:
    void SetState(State state);

    wxRect rect_;
    std::array<wxBitmap, 4> images_;
    int commandId_ = 0;
    State state_ = kNormal;
    wxWindow* host_ = nullptr;
    bool visible_ = true;
};

} // namespace kvx
