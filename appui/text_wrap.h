// Wraps a text for a label of a fixed width, before the label sees it: GTK
// would otherwise break a line that is too wide by itself, after wx has
// sized the label to the lines it was given, and cut off what follows.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

namespace kvx {

// Breaks the lines at blanks, and a word wider than `width` pixels (a long
// path) anywhere, so that every line fits in `font`. No character is lost:
// a blank where a line breaks becomes the line end.
wxString WrapText(const wxString& text, const wxFont& font, int width);

} // namespace kvx
