#include "appui/first_paint.h"

#include <dlfcn.h>

#include <chrono>
#include <wx/app.h>
#include <wx/colour.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace kvx {

namespace {

// GTK and GDK are loaded with wxWidgets; the build sees wx's headers only,
// so the three functions are looked up by name.
struct GdkRgba {
    double red, green, blue, alpha;
};
using RealizeWidget = void (*)(void*);
using WindowOfWidget = void* (*)(void*);
using SetWindowBackground = void (*)(void*, const GdkRgba*);

template <typename Function>
Function Toolkit(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

void SetFirstPaintColour(wxWindow& topLevel, const wxColour& colour)
{
    static const auto realize = Toolkit<RealizeWidget>("gtk_widget_realize");
    static const auto windowOf = Toolkit<WindowOfWidget>("gtk_widget_get_window");
    static const auto setBackground = Toolkit<SetWindowBackground>("gdk_window_set_background_rgba");
    void* widget = topLevel.GetHandle();
    if (!realize || !windowOf || !setBackground || !widget || !colour.IsOk()) return;
    realize(widget);
    if (void* window = windowOf(widget)) {
        const GdkRgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
        setBackground(window, &rgba);
    }
}

bool WaitForFirstPaint(wxWindow& window, int limitMs)
{
    if (!wxTheApp) return false;
    bool painted = false;
    const auto onPaint = [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    window.Bind(wxEVT_PAINT, onPaint);
    window.Refresh();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // Before the main loop runs there is none to yield with.
    const wxEventLoopGuarantor loop;
    // Input waits: nothing may act on a window that is still being set up.
    while (!painted && std::chrono::steady_clock::now() < end) {
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        if (!painted) wxMilliSleep(2);
    }
    window.Unbind(wxEVT_PAINT, onPaint);
    return painted;
}

} // namespace kvx
