/*
 * Works out which pixels an object can touch by gathering transformed bounds into one box in
 * picture twips. AddCoveredArea measures plain objects through AddBoundsArea and calls itself for
 * the entries of a timeline, joining the matrices on the way down and widening each entry's box by
 * its filters on the way up. An extent that cannot be told sets `unknown`, which Add passes on to
 * the enclosing area. Pixels comes last and turns the box into whole pixels within a limit.
 */
#include "model/render/covered_area.h"

#include "model/image/image.h"
#include "model/render/layer_effects.h"
#include "model/render/placed_list.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/text/text.h"
#include "model/timeline/character.h"
#include "model/timeline/movie_clip.h"
#include "model/value/matrix.h"
#include "model/video/video.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Antialiasing reaches a pixel past an edge, and hairlines and strokes
// kept one pixel wide reach past shape bounds that leave them out.
constexpr double kMarginTwips = 60;

} // namespace

void AddBoundsArea(CoveredArea& area, const Rect& bounds, const zelMatrix& m)
{
    if (bounds == Rect()) {
        area.unknown = true;
        return;
    }
    const double xs[2] = {double(bounds.left), double(bounds.right)};
    const double ys[2] = {double(bounds.top), double(bounds.bottom)};
    CoveredArea box;
    // All four corners are needed, since a rotation or skew can make any of them the outermost.
    for (const double x : xs)
        for (const double y : ys) {
            const double px = double(m.scaleX) * x + double(m.skew1) * y + m.translateX;
            const double py = double(m.skew0) * x + double(m.scaleY) * y + m.translateY;
            box.AddBox(px, py, px, py);
        }
    // The margin goes on this object's own box; growing `area` instead would widen it by 60 twips
    // again with each object added.
    box.Grow(kMarginTwips);
    area.Add(box);
}

void CoveredArea::AddBox(double l, double t, double r, double b)
{
    // The sides start at inverted infinities, so the first box sets all four.
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

void CoveredArea::Add(const CoveredArea& other)
{
    unknown = unknown || other.unknown;
    if (other.left <= other.right && other.top <= other.bottom)
        AddBox(other.left, other.top, other.right, other.bottom);
}

void CoveredArea::Grow(double twips)
{
    if (left > right || top > bottom) return;
    left -= twips;
    top -= twips;
    right += twips;
    bottom += twips;
}

PixelRect CoveredArea::Pixels(const PixelRect& within) const
{
    if (unknown) return within;
    if (!(left < right && top < bottom)) return {within.left, within.top, within.left, within.top};
    // Clamped while still a double, because converting a value outside the range of int32_t is
    // undefined.
    auto cut = [](double v, int32_t low, int32_t high) {
        return int32_t(std::clamp(v, double(low), double(high)));
    };
    // At 20 twips a pixel, rounded outwards: left 30 and right 50 are 1.5 and 2.5, giving pixels 1
    // up to but not including 3.
    PixelRect r{cut(std::floor(left / 20), within.left, within.right), cut(std::floor(top / 20), within.top, within.bottom),
                cut(std::ceil(right / 20), within.left, within.right),
                cut(std::ceil(bottom / 20), within.top, within.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

void AddCoveredArea(CoveredArea& area, zelObj& object, int frame, const zelMatrix& matrix, int64_t elapsed,
                    float filterScale, int depthLeft)
{
    switch (object.Type()) {
    case GObjShape:
        AddBoundsArea(area, object.bounds, matrix);
        return;
    case GObjMorphShape:
        if (auto* morph = dynamic_cast<zelMorphShape*>(&object)) {
            AddBoundsArea(area, object.bounds, matrix);
            // Both bounds go in whatever the frame, so the box does not follow the morph's
            // progress.
            AddBoundsArea(area, morph->EndShape().bounds, matrix);
        }
        return;
    case GObjImage:
        // An image without bounds is measured by its size: 100 pixels are 2000 twips.
        if (auto* image = dynamic_cast<zelImage*>(&object))
            AddBoundsArea(area, image->bounds == Rect() ? Rect{0, 0, image->width * 20, image->height * 20} : image->bounds,
                    matrix);
        return;
    case GObjVideo:
        if (auto* video = dynamic_cast<zelVideo*>(&object))
            AddBoundsArea(area, Rect{0, 0, video->width * 20, video->height * 20}, matrix);
        return;
    case GObjText:
        if (auto* text = dynamic_cast<zelText*>(&object)) {
            if (text->kind == zelText::kDynamic && text->dynaInfo.IsAutoSize()) {
                area.unknown = true;
                return;
            }
            // Bounds are given in the text's space; glyphs stand where its matrix puts them.
            AddBoundsArea(area, text->bounds, matrix);
            if (text->kind != zelText::kDynamic) AddBoundsArea(area, text->bounds, text->textMatrix.Concat(matrix));
        }
        return;
    default:
        break;
    }
    const zelMovieClip* timeline = TimelineOf(object);
    if (!timeline) return;
    // Checked after the plain kinds have returned, so a shape at the last level is still measured
    // and only a further timeline counts as unknown.
    if (depthLeft <= 0) {
        area.unknown = true;
        return;
    }
    std::vector<zelCharacter*> list;
    timeline->GetDisplayList(list, frame);
    for (const PlacedEntry& placed : PlacedEntries(list, frame, elapsed)) {
        // Pixels already gives the whole limit, so further entries cannot change the result.
        if (area.unknown) return;
        // A mask draws nothing of its own.
        if (placed.clipDepth > placed.depth) continue;
        // Measured apart, so that this entry's filters widen only what it holds and not its
        // neighbours.
        CoveredArea part;
        AddCoveredArea(part, *placed.object, placed.frame, placed.entry->matrix.Concat(matrix), elapsed, filterScale,
                       depthLeft - 1);
        double reach = 0;
        // Reaches add up because each filter works on the one before: 4 and 6 pixels make 10, or
        // 200 twips.
        for (const auto& filter : placed.entry->filters)
            if (filter) reach += FilterReach(*filter, filterScale);
        part.Grow(reach * 20);
        area.Add(part);
    }
}

} // namespace kvx
