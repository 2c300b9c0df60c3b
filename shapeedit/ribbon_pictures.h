// The pictures of the shape-edit ribbon, drawn in code: the program ships
// no image strips, so every button and gallery item is drawn from what it
// stands for (the shape a tool draws, the arrangement a layout item makes,
// the brush's width, a group's designation path).
#pragma once

#include <string>

#include <wx/bitmap.h>

// A picture as a disabled button shows it: faded.
namespace kvx {

wxBitmap DisabledPicture(const wxBitmap& picture);
// A picture on a highlight, for a split button whose command is checked
// (wx shows a checked state on plain toggle buttons only).
wxBitmap CheckedPicture(const wxBitmap& picture);
// A command button's picture (the ribbon's Fit and Actual Size too),
// `size` pixels square.
wxBitmap CommandPicture(int command, int size);
// Tool list item n (0-27): the shape that tool draws.
wxBitmap ToolListPicture(int n, int size);
// Layout item n (0-14).
wxBitmap LayoutPicture(int n, int size);
// Brush or eraser item n (style n / 10, size step n mod 10).
wxBitmap SizePicture(int n, bool eraser, int size);
// A group list entry: its path below the frame clip ("2>0" for Group_2_0).
wxBitmap GroupPicture(const std::u16string& label, int size);

} // namespace kvx
