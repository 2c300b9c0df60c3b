// The start-up picture: the main window shows it while it builds itself and
// the application hides it when start-up is complete, or earlier, when a
// modal dialog opens.
#pragma once

#include <wx/splash.h>

class CSplashWnd : public wxSplashScreen {
public:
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
    CSplashWnd(const wxBitmap& bitmap, wxWindow* parent);
};
