// A balloon-shaped tip beside a point of the screen: an information sign, a
// bold title, the text and an optional "Tell me more..." link to a page of
// the online help. It never takes the focus and hides as soon as the user
// presses a key or a mouse button anywhere in the program, or switches to
// another program. One balloon is shared by the program.
#pragma once

#include "controls/balloon_layout.h"

#include <string>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/popupwin.h>

namespace kvx {

class BalloonTip : public wxPopupWindow, public wxEventFilter {
public:
    // The shared balloon, made on first use.
    static BalloonTip& Get();

    // Shows the tip whose stem touches (x, y) on the screen. Title id 0 is
    // the program's title; an empty link shows no link line.
    bool ShowBalloon(int x, int y, unsigned textId, unsigned titleId, const std::string& link);
    bool ShowAt(int x, int y, const wxString& text, const wxString& title, const std::string& link);
    void HideBalloon();

    const BalloonLayout& Layout() const { return layout_; }
    bool IsLinkHot() const { return linkHot_; }

    int FilterEvent(wxEvent& event) override;

private:
    explicit BalloonTip(wxWindow* parent);
    ~BalloonTip() override;

    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void SetLinkHot(bool hot);

    wxString title_;
    wxString text_;
    wxString linkCaption_;
    std::string link_;
    wxFont textFont_;
    wxFont titleFont_;
    BalloonLayout layout_;
    bool filtering_ = false;
    bool linkHot_ = false;
};

} // namespace kvx
