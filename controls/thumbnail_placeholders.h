// The pictures that stand for records no thumbnail can show: sounds (music
// notes, or a loudspeaker for stream sounds) and videos (a clapperboard).
#pragma once

#include <wx/bitmap.h>

// The placeholder of a resource category, or null for categories that have
// their own pictures.
namespace kvx {

const wxBitmap* PlaceholderOfCategory(int category);

} // namespace kvx
