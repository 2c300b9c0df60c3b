// The shape-edit category as a ribbon page (the main window shows it as a
// context page while a shape is edited): panels that group the commands as
// the program's ribbon does (General, Clipboard, Import, Selection, Color,
// Drawing Tools, Layout), plus the nested groups and the view. Buttons send
// the window its commands and follow its enable and check rules; the
// galleries (tool list, brush, eraser, layout, nested groups) call its
// gallery entries. Moving over a nested group previews it, leaving the item
// goes back to the drawing, a click edits it. Finish Edit travels on to the
// frame.
#pragma once

#include <wx/ribbon/page.h>

#include <map>
#include <span>
#include <utility>
#include <string>
#include <vector>

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxRibbonGallery;
class wxRibbonGalleryEvent;

namespace kvx {

class ShapeEditWindow;

class ShapeEditRibbonPage : public wxRibbonPage {
public:
    // The ribbon's own buttons (kept clear of the command ids).
    static constexpr int kFitButton = 30007, kActualSizeButton = 30008;

    // A page of `bar` (which realises it) for the window's commands.
    ShapeEditRibbonPage(wxRibbonBar* bar, ShapeEditWindow& window);
    ShapeEditWindow& Window() const { return window_; }

    // The gallery of a command (tool list, layout, brush, erase; the nested
    // groups under Edit Grouped Objects); null for none.
    wxRibbonGallery* GalleryOf(int command) const;
    // The button bar holding a command's button; null for none.
    wxRibbonButtonBar* ButtonBarOf(int command) const;

    // Enable and check states from the window, as an update event asks.
    void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;

private:
    // A button of the category: its command, label and wx button kind.
    struct Command {
        int id;
        const char* label;
        int kind;
    };
    wxRibbonButtonBar* AddButtons(wxWindow* parent, std::span<const Command> commands);
    void AddDrawingPanel();
    wxRibbonGallery* AddGallery(wxWindow* parent, int command);
    void FillGroupGallery();
    void ClearGallery(int command);

    void OnButton(wxRibbonButtonBarEvent& event);
    void SendToWindow(int id);
    void OnDropdown(wxRibbonButtonBarEvent& event);
    void OnGalleryClicked(wxRibbonGalleryEvent& event);
    void OnGalleryHover(wxRibbonGalleryEvent& event);
    int CommandOf(const wxRibbonGallery* gallery) const;

    ShapeEditWindow& window_;
    std::map<int, wxRibbonGallery*> galleries_;
    std::map<int, wxRibbonButtonBar*> barOf_;
    // The labels of the nested-group gallery's items, by item id.
    std::vector<std::u16string> groupLabels_;
    // What the split buttons (Select, Pen) show: the command pictured and
    // whether checked.
    std::map<int, std::pair<int, bool>> splitShown_;
};

} // namespace kvx
