// The ribbon's pictures: square tiles of the PNG strips in the data folder's
// "ribbon" folder ("<strip number>.png", tiles left to right). A strip or a
// tile that is not there gives the desktop's stock picture for the command,
// so that a button never goes without one.
#pragma once

#include <string>
#include <wx/bitmap.h>

// Tile `index` of the strip, `size` pixels square; index -1 is an empty picture.
namespace kvx {

wxBitmap RibbonStripPicture(unsigned strip, int index, int size, unsigned command);
// The strips' folder; tests point it elsewhere.
void SetRibbonStripFolder(std::string folder);

} // namespace kvx
