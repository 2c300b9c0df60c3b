// The stroker: turns the pieces of a stroke path into closed outlines of
// straight and quadratic edges with the line's joins and caps, which the
// rasteriser fills with the non-zero winding rule in the line's colour.
// All coordinates are quarter pixels.
#pragma once

#include "model/render/fixed_matrix.h"
#include "model/render/raster_memory.h"
#include "model/render/raster_types.h"
#include "model/render/stroke_math.h"

#include <cstdint>

namespace kvx {

enum class StrokeCap : uint8_t { Round, None, Square };
enum class StrokeJoin : uint8_t { Round, Bevel, Miter };

// How a line's ends and corners look.
struct StrokeShape {
    StrokeCap startCap = StrokeCap::Round;
    StrokeCap endCap = StrokeCap::Round;
    StrokeJoin join = StrokeJoin::Round;
    // A miter reaching further than this many widths from its corner is
    // bevelled.
    double miterLimit = 3;
    // The width stays in pixels under any matrix (read by the caller).
    bool nonScaling = false;
};

struct StrokeSegment {
    StrokePoint start;
    StrokePoint control;
    StrokePoint end;
    bool straight = true;
};

class Stroker {
public:
    // Widths above this (about 4,000 pixels) are stroked at it.
    static constexpr int32_t kMaxWidth = 16383;

    explicit Stroker(RasterMemory& memory = DefaultRasterMemory());
    Stroker(const Stroker&) = delete;
    Stroker& operator=(const Stroker&) = delete;

    // Anti-aliased target: lines 1, 2 and 3 pixels wide are snapped to the
    // pixel grid.
    void SetQuarterPixelMode(bool on) { quarterPixels_ = on; }

    // A line width w (twips / 5) through the linear part of the shape's
    // matrix, in quarter pixels; at least 1 when w > 0.
    static int32_t StrokeWidth(const FixedMatrix& matrix, int32_t w);

    // Ends nothing: a path still open is dropped.
    void BeginPath(int32_t width, ColorRecord* colour, const StrokeShape& shape = {});
    void AddSegment(const StrokeSegment& segment);
    // A straight piece from a to b.
    void AddLine(const StrokePoint& a, const StrokePoint& b);
    // Closes the path with joins when it ends on its start, else caps both ends.
    void EndPath();

    // One piece of outline as rasteriser edges: split where a curve turns
    // back in y or is taller than 256 sub-rows, pieces of no height dropped.
    void AddEdge(const StrokePoint& p0, const StrokePoint& control, const StrokePoint& p1, bool straight);

    // The outline edges made so far, newest first; they live until Clear.
    RasterEdge* Edges() const { return edges_; }
    size_t EdgeCount() const { return edgeCount_; }
    void Clear();

private:
    struct Ends {
        StrokePoint left, centre, right;
    };

    void ThickSegment(const Quad& q, bool straight, int depth);
    void Arc(const StrokePoint& from, const StrokePoint& to, const StrokePoint& centre);
    // The outer side of a corner from one segment's end to the next one's start.
    void Join(const StrokePoint& from, const StrokePoint& to, const StrokePoint& centre);
    // An open end from one side to the other; `outward` points away from the line.
    void Cap(StrokeCap cap, const StrokePoint& from, const StrokePoint& to, const StrokePoint& centre,
             const StrokePoint& outward);
    void EdgePiece(Quad q, bool straight);

    TypedPool<RasterEdge> pool_;
    RasterEdge* edges_ = nullptr;
    size_t edgeCount_ = 0;
    int splitDepth_ = 0;

    bool quarterPixels_ = false;
    ColorRecord* colour_ = nullptr;
    int32_t width_ = 4;
    bool started_ = false;
    Ends first_;
    StrokePoint firstStart_;  // as given, before snapping
    Ends previous_;
    StrokeShape shape_;
    // The first segment's direction at its start, the last one's at its end.
    StrokePoint firstTangent_;
    StrokePoint lastTangent_;
    bool hasLastPoint_ = false;
    StrokePoint lastPoint_;
};

} // namespace kvx
