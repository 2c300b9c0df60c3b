// Drives the shape-edit ribbon page with real pointer events: its
// buttons and its gallery items, for the window tests here and in the
// program's tests.
#pragma once

#include "shapeedit/shape_edit_ribbon.h"
#include "shapeedit/shape_edit_window.h"
#include "ui_actions.h"

#include <gtest/gtest.h>

#include <optional>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/page.h>
#include <wx/uiaction.h>

namespace kvx {

namespace test {

// The ribbon page of the editor, found among the windows of its frame.
inline ShapeEditRibbonPage* FindShapeEditPage(wxWindow& inside, ShapeEditWindow& editor)
{
    auto* page = dynamic_cast<ShapeEditRibbonPage*>(&inside);
    if (page && &page->Window() == &editor) return page;
    for (wxWindow* child : inside.GetChildren())
        if (ShapeEditRibbonPage* found = FindShapeEditPage(*child, editor)) return found;
    return nullptr;
}

inline ShapeEditRibbonPage* ShapeEditorRibbon(ShapeEditWindow& editor)
{
    return FindShapeEditPage(*wxGetTopLevelParent(&editor), editor);
}

// Scrolls the ribbon's page until the part (client coordinates of the
// window) shows between the page's scroll buttons, as a user would with
// the page's arrows when the window is narrow. Places are summed from the
// windows' own positions: a scrolled window's screen place follows only
// once the display has caught up.
inline void ScrollRibbonTo(wxWindow& window, const wxRect& part)
{
    wxWindow* page = window.GetParent();
    while (page && !dynamic_cast<wxRibbonPage*>(page)) page = page->GetParent();
    if (!page) return;
    constexpr int kScrollButton = 24;
    for (int step = 0; step < 100; ++step) {
        int x = part.x;
        for (wxWindow* inside = &window; inside != page; inside = inside->GetParent()) x += inside->GetPosition().x;
        const int left = kScrollButton, right = page->GetSize().x - kScrollButton;
        if (x >= left && x + part.width <= right) break;
        if (!static_cast<wxRibbonPage*>(page)->ScrollPixels(x < left ? -20 : 20)) break;
    }
    // GTK moves the scrolled windows on its next frame, not at once.
    PumpEvents();
}

// A real click on the main part of a command's button of the ribbon.
inline void ClickShapeEditorButton(ShapeEditWindow& editor, int command)
{
    ShapeEditRibbonPage* ribbon = ShapeEditorRibbon(editor);
    ASSERT_NE(ribbon, nullptr);
    wxRibbonButtonBar* bar = ribbon->ButtonBarOf(command);
    ASSERT_TRUE(bar && bar->IsShownOnScreen()) << command;
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(editor.StateOf(command).enabled) << command;
    // The picture's corner: a split button's drop-down part is below or right.
    const wxRect rect = bar->GetItemRect(command);
    ScrollRibbonTo(*bar, rect);
    ClickAt(*bar, rect.GetTopLeft() + wxSize(rect.width / 4, rect.height / 4));
    PumpEvents();
}

// Where item `index` of the gallery shows (client coordinates), scrolled
// into view; nothing when it does not show. wx keeps the items' places to
// itself, so the gallery is asked which item a pointer over each place
// would be over.
inline std::optional<wxPoint> GalleryItemPoint(wxRibbonGallery& gallery, unsigned index)
{
    if (index >= gallery.GetCount()) return std::nullopt;
    gallery.EnsureVisible(gallery.GetItem(index));
    const wxSize size = gallery.GetClientSize();
    std::optional<wxPoint> found;
    for (int y = 1; y < size.y && !found; y += 3)
        for (int x = 1; x < size.x && !found; x += 3) {
            wxMouseEvent motion(wxEVT_MOTION);
            motion.SetPosition(wxPoint(x, y));
            motion.SetEventObject(&gallery);
            gallery.GetEventHandler()->ProcessEvent(motion);
            if (gallery.GetHoveredItem() == gallery.GetItem(index)) found = wxPoint(x + 2, y + 2);
        }
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(&gallery);
    gallery.GetEventHandler()->ProcessEvent(leave);
    return found;
}

// Moves the real pointer over item `index` of a gallery of the ribbon.
inline void HoverShapeEditorGalleryItem(ShapeEditWindow& editor, int gallery, unsigned index)
{
    ShapeEditRibbonPage* ribbon = ShapeEditorRibbon(editor);
    ASSERT_NE(ribbon, nullptr);
    wxRibbonGallery* shown = ribbon->GalleryOf(gallery);
    ASSERT_TRUE(shown && shown->IsShownOnScreen()) << gallery;
    ScrollRibbonTo(*shown, wxRect(shown->GetClientSize()));
    const std::optional<wxPoint> point = GalleryItemPoint(*shown, index);
    ASSERT_TRUE(point) << gallery << " item " << index;
    wxUIActionSimulator mouse;
    mouse.MouseMove(shown->ClientToScreen(*point));
    PumpEvents();
}

// A real click on item `index` of a gallery of the ribbon.
inline void ClickShapeEditorGalleryItem(ShapeEditWindow& editor, int gallery, unsigned index)
{
    HoverShapeEditorGalleryItem(editor, gallery, index);
    if (::testing::Test::HasFatalFailure()) return;
    KeepApartFromLastClick(wxGetMousePosition());
    wxUIActionSimulator mouse;
    mouse.MouseClick();
    NoteMouseRelease();
    PumpEvents();
}

} // namespace test

} // namespace kvx
