// The player bar's sliders, drawn by themselves: a thumb on a one-pixel
// channel, optionally with zoom-out (-) and zoom-in (+) buttons at its ends.
// While the left button holds the thumb or the channel every move sends the
// parent wxEVT_SLIDER with the slider's id (the position in GetInt), and a
// release over the part that was pressed sends it once more; the zoom
// buttons step the position on release. A disabled slider ignores the mouse.
//
// PlayerSlider adds the position caption below it (FocusCaption, a sibling
// window): "pos/max" or times, kept in place by the caption's mode.
#pragma once

#include <string>
#include <wx/control.h>

namespace kvx {

class RibbonSlider : public wxControl {
public:
    enum Part { kNoPart = -1, kThumb = 0, kChannel = 1, kZoomIn = 2, kZoomOut = 3 };

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(100, 22), bool zoomButtons = false);

    void SetRange(int minimum, int maximum);
    int GetMin() const { return minimum_; }
    int GetMax() const { return maximum_; }
    virtual void SetPos(int position);
    int GetPos() const { return position_; }
    void SetZoomIncrement(int step) { zoomStep_ = step; }
    bool Enable(bool enable = true) override;

    Part HitTest(const wxPoint& point) const;
    Part PressedPart() const { return pressed_; }
    bool IsHighlighted() const { return highlighted_; }
    wxRect ThumbRect() const;

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }
    virtual void Changed() {}
    wxRect ChannelRect() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void SetHighlighted(bool highlighted);
    void Track(const wxPoint& point);
    void Send();
    wxRect ZoomRect(Part part) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int zoomStep_ = 10;
    bool zoomButtons_ = false;
    bool highlighted_ = false;
    Part pressed_ = kNoPart;
};

class PlayerSlider;

// The caption: text only, placed against the slider it belongs to.
class FocusCaption : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, int mode = 2);
    // Takes the text and moves to where its mode puts it.
    void SetText(const wxString& text);
    wxString GetText() const { return text_; }
    void Link(PlayerSlider* slider) { slider_ = slider; }
    // Greyed with its slider.
    void SetDisabled(bool disabled);
    bool IsDisabled() const { return disabled_; }

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);

    PlayerSlider* slider_ = nullptr;
    wxString text_;
    int mode_ = 2;
    bool disabled_ = false;
};

class PlayerSlider : public RibbonSlider {
public:
    void SetFocusCaption(FocusCaption* caption);
    FocusCaption* GetFocusCaption() const { return caption_; }
    void SetTimeFormat(bool on);
    bool Enable(bool enable = true) override;

protected:
    void Changed() override;

private:
    FocusCaption* caption_ = nullptr;
    bool timeFormat_ = false;
};

} // namespace kvx
