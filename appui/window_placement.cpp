/*
 * Keeps each tracked window's normal rectangle in one static map, so that a window closed while
 * maximised still has its smaller rectangle to save. TrackWindowPlacement adds the entry and binds
 * the handlers that update it; saving reads the entry, and restoring starts tracking and then
 * writes it. Saving an untracked window falls back to the rectangle it has at that moment, so
 * tracking has to begin before the window is first maximised. The map has no lock and belongs to
 * the window thread.
 */
#include "appui/window_placement.h"

#include <unordered_map>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace kvx {

namespace {

// These numbers are stored in the profile, so changing one misreads placements already saved.
// kShowDefault only stands for a missing showCmd; restoring tests for 3 alone, so it ends as
// normal.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kShowDefault = 5;

// The last two normal rectangles: the size event of a maximise can come before
// the window reports itself maximised, and then the one before it is the
// normal one. It can also come after, and then the last one is.
struct NormalRect {
    // Example: a window of 800x600 is maximised to 1920x1040 and the size event comes first. Then
    // current is 1920x1040 and previous 800x600, and the maximise event copies previous back.
    wxRect current;
    wxRect previous;
};

std::unordered_map<const wxTopLevelWindow*, NormalRect>& Tracked()
{
    static std::unordered_map<const wxTopLevelWindow*, NormalRect> tracked;
    return tracked;
}

bool IsNormal(const wxTopLevelWindow* window)
{
    return !window->IsMaximized() && !window->IsIconized() && !window->IsFullScreen();
}

void Remember(wxTopLevelWindow* window)
{
    const auto it = Tracked().find(window);
    // Sizes seen while maximised, minimised or full screen are dropped, so current keeps the last
    // normal one.
    if (it == Tracked().end() || !IsNormal(window)) return;
    const wxRect rect = window->GetRect();
    // A move and a size event can report the same rectangle. Without this test the second would
    // overwrite previous too, and the normal rectangle would be lost.
    if (rect == it->second.current) return;
    it->second.previous = it->second.current;
    it->second.current = rect;
}

// Whether a rectangle is as large as the work area of the window's screen:
// the maximised size, whichever comes first of its size event and the
// maximise event.
bool CoversItsScreen(const wxTopLevelWindow* window, const wxRect& rect)
{
    // A window lying on no display is measured against the first one.
    const int index = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    return rect.GetWidth() >= area.GetWidth() && rect.GetHeight() >= area.GetHeight();
}

wxRect NormalRectOf(const wxTopLevelWindow* window)
{
    const auto it = Tracked().find(window);
    return it != Tracked().end() ? it->second.current : window->GetRect();
}

// A hand-edited or damaged profile must not give an absurd window.
bool IsSane(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    // The limits are 1048576 for a position and 65536 for a size. The arithmetic is in 64 bits
    // because right - left of two stored ints can exceed an int, as with 2147483647 and -1000.
    constexpr int64_t kMaxCoordinate = 1 << 20;
    constexpr int64_t kMaxSize = 1 << 16;
    return left > -kMaxCoordinate && left < kMaxCoordinate && top > -kMaxCoordinate && top < kMaxCoordinate &&
           right > left && right - left <= kMaxSize && bottom > top && bottom - top <= kMaxSize;
}

std::string Section(const wxString& name) { return "Windows\\" + name.utf8_string(); }

} // namespace

void TrackWindowPlacement(wxTopLevelWindow* window)
{
    // try_emplace reports false for a window already in the map, so repeated calls do not bind the
    // handlers twice.
    if (!window || !Tracked().try_emplace(window, NormalRect{window->GetRect(), window->GetRect()}).second) return;
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
        Remember(window);
        event.Skip();
    });
    window->Bind(wxEVT_MOVE, [window](wxMoveEvent& event) {
        Remember(window);
        event.Skip();
    });
    window->Bind(wxEVT_MAXIMIZE, [window](wxMaximizeEvent& event) {
        auto& rects = Tracked()[window];
        if (CoversItsScreen(window, rects.current)) rects.current = rects.previous;
        event.Skip();
    });
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to this handler as well; without the test the
        // first child to go would end the tracking. Erasing matters because a later window may get
        // the same address.
        if (event.GetEventObject() == window) Tracked().erase(window);
        event.Skip();
    });
}

void SaveWindowPlacement(wxTopLevelWindow* window, const wxString& name, kvx::ProfileStore& profile)
{
    if (!window) return;
    const int show = window->IsIconized() ? kShowMinimized : window->IsMaximized() ? kShowMaximized : kShowNormal;
    const wxRect rect = NormalRectOf(window);
    const std::string section = Section(name);
    profile.SetInt(section, "showCmd", show);
    profile.SetInt(section, "Left", rect.GetLeft());
    profile.SetInt(section, "Top", rect.GetTop());
    // Right and Bottom lie one past the last pixel: left 100 and width 800 give 900, where
    // wxRect::GetRight answers 899. That is why the defaults in RestoreWindowPlacement add 1.
    profile.SetInt(section, "Right", rect.GetLeft() + rect.GetWidth());
    profile.SetInt(section, "Bottom", rect.GetTop() + rect.GetHeight());
}

int RestoreWindowPlacement(wxTopLevelWindow* window, const wxString& name, kvx::ProfileStore& profile)
{
    if (!window) return kShowNormal;
    TrackWindowPlacement(window);
    const std::string section = Section(name);
    const wxRect current = NormalRectOf(window);
    const int show = profile.GetInt(section, "showCmd", kShowDefault);
    const int left = profile.GetInt(section, "Left", current.GetLeft());
    const int top = profile.GetInt(section, "Top", current.GetTop());
    const int right = profile.GetInt(section, "Right", current.GetRight() + 1);
    const int bottom = profile.GetInt(section, "Bottom", current.GetBottom() + 1);

    // The window leaves these states first, so that SetSize acts on its normal rectangle.
    if (window->IsMaximized()) window->Maximize(false);
    if (window->IsIconized()) window->Iconize(false);
    if (IsSane(left, top, right, bottom)) {
        const wxRect rect(left, top, right - left, bottom - top);
        window->SetSize(rect);
        // Entered directly because the size event may arrive only after the window is maximised,
        // when Remember ignores it.
        Tracked()[window].current = rect;
    }
    if (show == kShowMaximized && window->HasFlag(wxMAXIMIZE_BOX)) {
        window->Maximize(true);
        return kShowMaximized;
    }
    return kShowNormal;
}

} // namespace kvx
