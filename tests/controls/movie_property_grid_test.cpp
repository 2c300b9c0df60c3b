/*
 * Shows a property grid with a text row and a colour row, presses the colour row's button and
 * checks that no window opens and that the colour and the grid's font stay as set.
 */
#include "controls/movie_property_grid.h"

#include "controls/property_grid_driver.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace kvx {

namespace {

TEST(MoviePropertyGrid, TheColourRowShowsItsColourAndItsButtonOpensNothing)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "properties", wxPoint(0, 0), wxSize(320, 200));
    auto* grid = new MoviePropertyGrid;
    ASSERT_TRUE(grid->Create(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 200)));
    grid->SetGridFont(wxFontInfo(11).Bold(false));
    grid->Append(new wxStringProperty("Frame rate", "rate", "24"));
    wxPGProperty* colour = grid->Append(new ShownColourProperty("Background", "background", wxColour(0x33, 0x66, 0x99)));
    frame->Show();
    test::WaitUntilDrawn(*frame);
    EXPECT_EQ(test::WindowsOpenedByRowButton(*grid, colour), 0u);
    wxColour shown;
    // The value is held as a variant, and wxColour is read out of it with this operator.
    shown << colour->GetValue();
    EXPECT_EQ(shown, wxColour(0x33, 0x66, 0x99));
    EXPECT_EQ(grid->GetFont().GetPointSize(), 11);
    frame->Destroy();
}

} // namespace

} // namespace kvx
