// The command bar above the shape edit canvas. The program has no ribbon,
// so the shape-edit category lives here: a button per command (the window
// answers it and its update rule), drop-down lists in place of the ribbon's
// galleries (tool list, layout, brush, eraser, pen tools), the group menu
// whose hovered entry is previewed, Fit and Actual size, and Finish Edit,
// which travels on to the frame.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class ShapeEditWindow;
class wxMenu;

class ShapeEditBar : public wxPanel {
public:
    // Ids of the bar's own buttons (kept clear of the command ids).
    static constexpr int kToolListButton = 30001, kLayoutButton = 30002, kBrushButton = 30003, kEraseButton = 30004;
    static constexpr int kPenToolsButton = 30005, kGroupButton = 30006, kFitButton = 30007, kActualSizeButton = 30008;
    // Entries of the drop-down lists: kListEntries + list x 100 + item.
    static constexpr int kListEntries = 31000;

    ShapeEditBar(wxWindow* parent, ShapeEditWindow& window);

    // The list a drop-down button shows (tests choose from it directly).
    std::unique_ptr<wxMenu> ListMenu(int button) const;
    // An entry of a list chosen: the window's gallery entry.
    void ChooseListEntry(int entryId);
    // The group menu's entry under the pointer: previewed, or none (-1):
    // back to the drawing.
    void HoverGroupEntry(int id);
    // The button of a command or list (the ids above); null for none.
    wxWindow* ButtonOf(int command) const;

private:
    void AddButton(int id, const wxString& label, bool toggle = false);
    void OnButton(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void ShowGroupMenu(wxWindow& button);
    int CommandOf(const wxObject* button) const;

    ShapeEditWindow& window_;
    std::unordered_map<const wxObject*, int> commandOf_;
    std::vector<int> toggles_;
    bool groupMenuOpen_ = false;
    bool groupChosen_ = false;
};
