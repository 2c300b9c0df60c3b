// Flat push buttons that draw themselves whole: text with an optional image,
// hover highlighting, a down look while pressed or checked, toggling, marks
// (drop-down arrow, corner triangle) and background choices. A press
// released over the button sends wxEVT_BUTTON with its id; a double click
// counts as two clicks. Style bits are those of FlatButtonStyle.
#pragma once

#include "controls/flat_button_rules.h"

#include <wx/bitmap.h>
#include <wx/control.h>

namespace kvx {

class FlatButton : public wxControl {
public:
    FlatButton() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, uint32_t style = FBS_FLAT | FBS_TEXT_CENTER | FBS_SHOW_TEXT);

    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    void ModifyFlatStyle(uint32_t remove, uint32_t add);
    void SetFlatStyle(uint32_t style);
    uint32_t GetFlatStyle() const { return style_; }
    void SetVisualState(int state);
    int GetVisualState() const { return visual_; }
    bool IsHover() const { return hover_; }
    // Mode 0 button face, 1 a system colour (index in `value`), 2 the colour
    // `value` (0xRRGGBB).
    void SetBackground(int mode, int value, bool repaint);

protected:
    // The image: drawn in `rect`, of the size GetContentSize gives; none at 0 x 0.
    virtual void DrawContent(wxDC& dc, const wxRect& rect);
    virtual wxSize GetContentSize() const { return {}; }
    // How far right of the text the drop-down arrow sits.
    virtual int ArrowOffset() const { return 3; }
    virtual void OnPress();
    virtual void OnDrag(const wxPoint& point);
    bool IsCaptured() const { return captured_; }
    wxSize DoGetBestSize() const override;
    // Enabled or disabled, the button rests: no hover, no press in progress.
    void DoEnable(bool enable) override;
    void Draw(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void SetHover(bool hover);
    bool IsOver(const wxPoint& point) const;
    int RestState() const { return checked_ ? kFlatDown : kFlatNormal; }
    void DrawBackground(wxDC& dc, const wxRect& rect);
    void DrawFrames(wxDC& dc, wxRect& rect);

    uint32_t style_ = FBS_FLAT | FBS_TEXT_CENTER;
    int visual_ = kFlatNormal;
    bool hover_ = false;
    bool checked_ = false;
    bool captured_ = false;
    int backgroundMode_ = 0;
    int backgroundValue_ = -1;
};

// A flat button showing one frame of a bitmap strip of 1 to 4 frames (normal,
// hot, down), the key colour transparent; disabled, a greyed frame.
class FlatBitmapButton : public FlatButton {
public:
    // Loads the strip from an image file of the data folder's "images" folder.
    bool LoadBitmapFile(const wxString& path, int frameCount, const wxColour& key);
    void SetBitmapStrip(const wxBitmap& strip, int frameCount, const wxColour& key);
    void ClearBitmap(bool repaint);
    bool HasBitmap() const { return strip_.IsOk(); }
    int ShownFrame() const;

protected:
    wxSize GetContentSize() const override;
    void DrawContent(wxDC& dc, const wxRect& rect) override;

private:
    wxBitmap strip_;
    int frames_ = 1;
    wxColour key_ = wxColour(255, 0, 255);
};

// Text with a drop-down arrow, no image.
class FlatBitmapDropDownButton : public FlatBitmapButton {
protected:
    wxSize GetContentSize() const override { return {}; }
    int ArrowOffset() const override { return 5; }
};

} // namespace kvx
