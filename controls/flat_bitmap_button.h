// A flat push button with an icon above its caption: no border until the mouse
// is over it, a pressed look while held, a greyed icon when disabled. A
// click sends wxEVT_BUTTON with the button's id.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

namespace kvx {

class CFlatBitmapButton : public wxControl {
public:
    CFlatBitmapButton() = default;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxBitmap& icon,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    bool IsHot() const { return hot_; }
    bool IsPressed() const { return pressed_; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void SetLook(bool hot, bool pressed);
    wxFont CaptionFont() const;
    wxSize CaptionExtent() const;

    wxBitmap icon_;
    wxBitmap disabledIcon_;
    bool hot_ = false;
    bool pressed_ = false;
};

} // namespace kvx
