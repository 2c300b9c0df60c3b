// The arrows of the explorer's button strip, drawn in code in full colour:
// the desktop theme's arrows are grey symbols (or missing) and made enabled
// buttons look disabled. A disabled button fades its picture itself.
#pragma once

#include <wx/bitmap.h>

namespace kvx {

enum class ArrowDirection { Left, Right, Up, Down };

// A block arrow, `size` pixels square.
wxBitmap ArrowPicture(ArrowDirection direction, int size);

} // namespace kvx
