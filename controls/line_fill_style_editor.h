// What the colour mixer pane asks of the line and fill style editor it
// hosts: a child window that fills whatever rectangle it is given, takes the
// look of the main window's tabs, and edits the line and fill styles of the
// selection of a drawing window (or of none).
#pragma once

#include <wx/panel.h>

namespace kvx {

class LineFillStyleEditor : public wxPanel {
public:
    // The window-style values the main window passes for its looks.
    static constexpr int kDefaultWindowStyle = 4;

    // `tabStyle` and `location` name the main window's tab look; `windowStyle`
    // is one of the editor's own looks (kDefaultWindowStyle and up).
    virtual void SetTabStyle(int tabStyle, int location, int windowStyle) = 0;
    // The drawing window whose selection is edited; null detaches, after
    // which edits change nothing.
    virtual void SetDataView(wxWindow* view) = 0;
};

} // namespace kvx
