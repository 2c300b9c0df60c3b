// The start-up picture: the main window shows it while it builds itself and
// the application hides it when start-up is complete, or earlier, when a
// modal dialog opens. It is on the screen, drawn, before start-up goes on.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

class wxImage;

namespace kvx {

class CSplashWnd : public wxFrame {
public:
    // How long showing the picture waits for it to be drawn.
    static constexpr int kFirstPaintLimitMs = 3000;

    ~CSplashWnd() override;

    static void EnableSplashScreen(bool enable);
    // Shows the picture unless it is not allowed or already shown; a missing
    // picture means no splash.
    static void ShowSplashScreen(wxWindow* parent);
    // Closes the picture and repaints the main window at once.
    static void HideSplashScreen();
    // The one splash window, or null.
    static CSplashWnd* Current();

private:
    CSplashWnd(wxWindow* parent, const wxImage& picture);
    void OnPaint(wxPaintEvent& event);

    wxBitmap bitmap_;
};

} // namespace kvx
