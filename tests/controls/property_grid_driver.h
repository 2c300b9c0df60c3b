// Drives a property grid's row button with a real click, for the tests of
// the grid here and of the pages that show one.
#pragma once

#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toplevel.h>

namespace kvx {

namespace test {

// Selects the row and clicks its button; the windows it opened (a colour
// dialog opened here is modal and native: the test would stop at its
// time-out, and fail).
inline size_t WindowsOpenedByRowButton(wxPropertyGrid& grid, wxPGProperty* row)
{
    grid.SelectProperty(row, true);
    PumpEvents();
    wxWindow* button = grid.GetEditorControlSecondary();
    EXPECT_NE(button, nullptr);
    if (!button) return 0;
    const size_t windows = wxTopLevelWindows.size();
    ClickAt(*button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    PumpEvents();
    return wxTopLevelWindows.size() - windows;
}

} // namespace test

} // namespace kvx
