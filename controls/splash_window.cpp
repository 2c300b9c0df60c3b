#include "controls/splash_window.h"

#include "appcore/app_folders.h"
#include "appui/first_paint.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>

namespace kvx {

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

wxImage LoadSplashImage()
{
    const wxString path = wxString::FromUTF8(kvx::DataFolder() + "/splash.png");
    if (!wxFileName::FileExists(path)) return wxImage();
    wxImage image;
    wxLogNull quiet;  // a damaged picture only means no splash
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxImage();
    return image;
}

// The picture's mean colour: what shows for the moment before it is drawn.
wxColour MeanColour(const wxImage& image)
{
    const size_t pixels = size_t(image.GetWidth()) * size_t(image.GetHeight());
    if (pixels == 0) return wxColour();
    unsigned long long sums[3] = {};
    const unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < pixels * 3; ++i) sums[i % 3] += rgb[i];
    return wxColour(sums[0] / pixels, sums[1] / pixels, sums[2] / pixels);
}

} // namespace

CSplashWnd::CSplashWnd(wxWindow* parent, const wxImage& picture)
    : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, picture.GetSize(),
              wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP),
      bitmap_(picture)
{
#ifdef __WXGTK3__
    // wxGTK would hold the first show back until the window manager names
    // the frame sizes of a window that has no frame.
    m_deferShow = false;
#endif
    // Before it is sized: the size then goes to the window made for it.
    SetFirstPaintColour(*this, MeanColour(picture));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(picture.GetSize());
    CentreOnScreen();
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
}

CSplashWnd::~CSplashWnd()
{
    if (g_current == this) g_current = nullptr;
}

void CSplashWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.DrawBitmap(bitmap_, 0, 0, false);
}

void CSplashWnd::EnableSplashScreen(bool enable) { g_allowed = enable; }

void CSplashWnd::ShowSplashScreen(wxWindow* parent)
{
    if (!g_allowed || g_current) return;
    const wxImage image = LoadSplashImage();
    if (!image.IsOk()) return;
    static HideBeforeDialogs hook;
    static const bool registered = (hook.Register(), true);
    (void)registered;
    g_current = new CSplashWnd(parent, image);  // a top-level window: wx deletes it after Destroy()
    g_current->Show();
    WaitForFirstPaint(*g_current, kFirstPaintLimitMs);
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

} // namespace kvx
