// The part of the picture an object drawn under a matrix can touch: what a
// layer for it (a mask, a filter, a blend) must hold, so that a layer is
// the size of the object and not of the picture.
#pragma once

#include "model/render/raster_types.h"
#include "model/value/rect.h"

#include <cstdint>
#include <limits>

namespace kvx {

class zelMatrix;
class zelObj;

struct CoveredArea {
    // Picture twips.
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    // Some part's extent is not known (an edit text that sizes itself, a
    // shape without bounds): it may cover the whole picture.
    bool unknown = false;

    bool Empty() const { return !unknown && !(left < right && top < bottom); }
    void AddBox(double l, double t, double r, double b);
    void Add(const CoveredArea& other);
    void Grow(double twips);
    // The pixels it covers, cut to `within`; the whole of `within` when unknown.
    PixelRect Pixels(const PixelRect& within) const;
};

// Bounds in the object's twips under the matrix, with the margin below; an
// empty rectangle (bounds never set) counts as unknown.
void AddBoundsArea(CoveredArea& area, const Rect& bounds, const zelMatrix& matrix);

// Frame `frame` of the object (a sprite's or button's display list taken as
// the renderer draws it, masks by what they mask, filters by their reach at
// `filterScale`), each object's bounds under the matrix with a margin for
// antialiased edges and thin lines. Timelines nested past `depthLeft` count
// as unknown.
void AddCoveredArea(CoveredArea& area, zelObj& object, int frame, const zelMatrix& matrix, int64_t elapsed,
                    float filterScale, int depthLeft);

} // namespace kvx
