#include "controls/splash_window.h"

#include "app/core/app_folders.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>

namespace {

bool g_allowed = false;
CSplashWnd* g_current = nullptr;

// The picture stays on top of everything: any modal dialog, a message at
// start-up above all, would open beneath it, out of reach.
class HideBeforeDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override
    {
        if (g_current) CSplashWnd::HideSplashScreen();
        return wxID_NONE;
    }
};

wxBitmap LoadSplashBitmap()
{
    const wxString path = wxString::FromUTF8(kvx::DataFolder() + "/splash.png");
    if (!wxFileName::FileExists(path)) return wxBitmap();
    wxImage image;
    wxLogNull quiet;  // a damaged picture only means no splash
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

} // namespace

CSplashWnd::CSplashWnd(const wxBitmap& bitmap, wxWindow* parent)
    : wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0, parent, wxID_ANY,
                     wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP)
{
}

CSplashWnd::~CSplashWnd()
{
    if (g_current == this) g_current = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable) { g_allowed = enable; }

void CSplashWnd::ShowSplashScreen(wxWindow* parent)
{
    if (!g_allowed || g_current) return;
    const wxBitmap bitmap = LoadSplashBitmap();
    if (!bitmap.IsOk()) return;
    static HideBeforeDialogs hook;
    static const bool registered = (hook.Register(), true);
    (void)registered;
    g_current = new CSplashWnd(bitmap, parent);  // a top-level window: wx deletes it after Destroy()
    g_current->Update();
}

void CSplashWnd::HideSplashScreen()
{
    if (g_current) {
        CSplashWnd* splash = g_current;
        g_current = nullptr;
        splash->Destroy();
    }
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
        main->Refresh();
        main->Update();
    }
}

CSplashWnd* CSplashWnd::Current() { return g_current; }
