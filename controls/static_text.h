// Labels that paint themselves: StaticText in its own colours and font
// (bold, italic, underline, face and size), optionally sized to its text;
// StaticLink, an underlined link that brightens under the pointer and tells
// the parent of a click (wxEVT_HYPERLINK with the control's id and label).
#pragma once

#include <cstdint>
#include <wx/control.h>

namespace kvx {

class StaticText : public wxControl {
public:
    // Style bits of the text itself (the wx style keeps alignment and
    // ellipsis: wxALIGN_CENTER_HORIZONTAL, wxALIGN_RIGHT, wxST_ELLIPSIZE_END).
    static constexpr uint32_t kSizeToText = 0x1, kBold = 0x10000, kItalic = 0x20000, kUnderline = 0x40000;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, uint32_t textStyle = 0);

    void SetTextColour(const wxColour& colour);
    wxColour GetTextColour() const { return text_; }
    // An invalid colour: none, the parent's background shows.
    void SetBkColour(const wxColour& colour);
    wxColour GetBkColour() const { return background_; }
    void SetFontSize(int points);
    // Refused (false) for names of 32 characters or more.
    bool SetFaceName(const wxString& face);
    void ModifyTextStyle(uint32_t remove, uint32_t add);
    uint32_t GetTextStyle() const { return textStyle_; }
    void SetBold(bool on) { Switch(kBold, on); }
    void SetItalic(bool on) { Switch(kItalic, on); }
    void SetUnderline(bool on) { Switch(kUnderline, on); }
    // The font the text is drawn in.
    wxFont TextFont() const;

    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;

protected:
    wxSize DoGetBestSize() const override;
    // Resizes to the text, or repaints.
    void Changed();

private:
    void Switch(uint32_t bit, bool on) { ModifyTextStyle(on ? 0u : bit, on ? bit : 0u); }
    void OnPaint(wxPaintEvent& event);

    uint32_t textStyle_ = 0;
    wxColour text_;
    wxColour background_;
    wxString face_;
    int points_ = 0;
};

class StaticLink : public StaticText {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    bool IsHover() const { return hover_; }

private:
    void SetHover(bool hover);

    bool hover_ = false;
};

// A bitmap drawn as a toolbar button, pressed while the left button is held
// over it; a release over it sends wxEVT_BUTTON with its id.
class PassiveBitmapButton : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxColour& key,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    void SetBitmap(const wxBitmap& bitmap, const wxColour& key);
    void SetPressed(bool pressed);
    bool IsPressed() const { return pressed_; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap bitmap_;
    wxColour key_;
    bool pressed_ = false;
};

} // namespace kvx
