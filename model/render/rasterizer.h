// The scanline rasteriser: fills polygons bounded by straight and quadratic
// edges into a caller-owned 32-bit target, with 4 x 4 anti-aliasing and
// premultiplied compositing of stacked fills, all in integer fixed point.
//
// One unit is a quarter pixel: sub-row y covers pixel row y >> 2. A pass is
// ResetEdges, Submit (once or more), Paint. Edges, colour records and the
// target belong to the caller; active edges, coverage runs, ramps and
// colour tables come from tables and pools that stay until Free (or the
// rasteriser goes). Memory that cannot be had drops the step that needed
// it quietly. The active edges are walked in x order through a sorted
// array of keys, stepped in place and copied in that order once a pixel
// row, so that each sub-row reads them nearly in memory order and sorts
// their keys again by the few places the edges move. Passes of solid
// records that never overlap are painted by coverage cells instead
// (coverage_cells.h), down to the first pixel row where that would not give
// the same picture; the walk paints the rest.
// One rasteriser is used by one thread; rasterisers on different threads
// share only the read-only tables.
#pragma once

#include "model/render/coverage_cells.h"
#include "model/render/paint_row.h"
#include "model/render/raster_memory.h"
#include "model/render/raster_types.h"

#include <cstddef>
#include <cstdint>

namespace kvx {

struct ActiveCurve;
struct ActiveEdge;
struct CoverageRun;

class Rasterizer {
public:
    explicit Rasterizer(RasterMemory& memory = DefaultRasterMemory());
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Binds the target, clipped to `clip`; an empty clip paints nothing.
    // Targets larger than kMaxPixels in either direction are painted only
    // up to it, as far as 16-bit quarter-pixel edges reach.
    void Attach(const RasterTarget& target, const PixelRect& clip);
    // On (the default): compositing blends over the pixels already there.
    // Off: it blends over transparent white.
    void SetReadDestination(bool read) { readDestination_ = read; }
    // On (the default): 4 x 4 samples a pixel. Off: one sample at the
    // pixel's centre, so every pixel is wholly in or out (the player's low
    // quality).
    void SetAntialias(bool on) { antialias_ = on; }
    // Empties the edge table for a new pass.
    void ResetEdges();
    // Takes the edges (linked by `next`) that cross the clip rows, and
    // stamps the records of `chain` (linked by `chainNext`) with this
    // submit's layer, so later submits stack above earlier ones. Each edge
    // may be submitted once per pass and must live until Paint returns.
    void Submit(RasterEdge* edges, ColorRecord* chain);
    void Paint();
    // Releases the edge table and all pool memory.
    void Free();

    // Blocks for the fills: 257 ramp entries, or a colour table. Null when
    // there is no memory.
    uint32_t* NewRamp();
    void ReleaseRamp(uint32_t* ramp);
    uint8_t* NewColourTable();
    void ReleaseColourTable(uint8_t* table);

    const PixelRect& PixelBounds() const { return pixels_; }

    static constexpr int32_t kMaxPixels = 8192;

private:
    // Paints sub-rows [y, qBottom_) by walking the fill stack.
    void WalkFrom(int32_t y);
    // Edges
    // Starts the edges of sub-row y's bucket after the active ones; their
    // keys, in x order, follow the active ones' keys. Their count.
    size_t ActivateBucket(int32_t y);
    // Room for an edge after the `used` places of the edge table, keeping
    // the `fresh` keys of the bucket so far; false when the memory is not
    // there.
    bool ReserveEdges(size_t used, size_t fresh);
    // A free place in the table of curves; false when the memory is not there.
    bool NewCurve(uint32_t& index);
    // Applies the rules of the edges crossing sub-row y and steps them on.
    void WalkSubRow(int32_t y, size_t fresh);
    void FreeActive();
    void ReleaseEdgeTables();
    void ReleaseCurveTables();
    // The fill stack
    // Inlined into the walk, which calls it for every edge on every sub-row.
    [[gnu::always_inline]] inline void ApplyRule(const ActiveEdge& edge);
    void Toggle(ColorRecord* record, int32_t x);
    void Wind(ColorRecord* record, int32_t x, int direction);
    void Insert(ColorRecord* record, int32_t x);
    void Remove(ColorRecord* record, int32_t x);
    void ClearStack();
    // Coverage runs
    void StartSubRow(int32_t y);
    void EmitSpan(int32_t x);
    CoverageRun* Split(CoverageRun* run, int32_t at);
    void Record(CoverageRun& run);
    void ResolveRow(int32_t row);
    void FreeRuns();
    uint32_t* MemoryRow(int32_t row) const;
    // Coverage cells
    // Takes the records the edge fills as planes; false when they cannot
    // all be painted by cells: each solid and visible, toggled or wound
    // throughout, at most kMaxCellRecords of them.
    bool TakeCellRecords(const RasterEdge& edge);
    // Adds the edge's sub-rows in the clip and its box.
    void CountCellWork(const RasterEdge& edge);
    // Whether the submitted edges can be painted by cells and it pays.
    bool CellsPay() const;
    // Paints from the top by cells; the sub-row where the walk must go on
    // (qBottom_ when the cells painted everything).
    int32_t PaintCells();
    bool ReserveCells(size_t entries, size_t countBytes);
    // Starts the edges of the buckets of sub-rows [top, bottom).
    void ActivateCellBand(int32_t top, int32_t bottom);
    // Adds the active edges' weights on sub-rows [top, bottom) to the cells.
    void CountCellBand(int32_t top, int32_t bottom);
    template <bool kTwoPlanes>
    void CountLine(CellEdge& edge, int32_t top, int32_t end);
    void CountCurve(CellEdge& edge, int32_t top, int32_t end);
    // Widens the edge's planes' columns touched in the band to [low, high].
    void BoundCellColumns(const CellEdge& edge, int32_t low, int32_t high);
    // Sums the band's cells into samples and paints its pixel rows down to
    // the first where records overlap or a sub-row ends inside a fill,
    // which the walk paints its own way; that row's sub-row, or `bottom`.
    int32_t ResolveCellBand(int32_t top, int32_t bottom);
    // Paints pixels [p0, p1] (from the clip's left) of the row from their
    // samples (per plane), and empties the samples.
    void PaintCellPixels(int32_t row, uint8_t* samples, int32_t p0, int32_t p1);
    // Drops the cell edges that end by sub-row `bottom`.
    void DropEndedCellEdges(int32_t bottom);
    // Gives the edges that cross sub-row y back to its bucket for the walk.
    void HandOverToWalk(int32_t y);
    void ReleaseCellTables();

    RasterMemory& memory_;
    BlockPool runPool_;
    BlockPool rampPool_;
    BlockPool tablePool_;

    bool bound_ = false;
    bool readDestination_ = true;
    bool antialias_ = true;
    // The sub-row being walked (0..3).
    int32_t subRow_ = 0;
    RasterTarget target_;
    PixelRect pixels_;
    int32_t qLeft_ = 0, qTop_ = 0, qRight_ = 0, qBottom_ = 0;

    // Start-row buckets: `bucketCount_` wanted, `bucketCapacity_` allocated.
    RasterEdge** buckets_ = nullptr;
    int64_t bucketCount_ = 0;
    int64_t bucketCapacity_ = 0;
    bool bucketsReady_ = false;
    uint32_t layer_ = 0;
    // Edges bucketed and not yet activated.
    int64_t pending_ = 0;

    // The active edges of the sub-row (`slotCount_` places, those that
    // ended since the last copy among them) and the keys (x, then the
    // place) of the `activeCount_` active ones in x order; the tables the
    // walk copies and steps them into; the keys of the bucket's edges.
    // Each holds `edgeCapacity_` entries.
    ActiveEdge* active_ = nullptr;
    uint64_t* activeKeys_ = nullptr;
    ActiveEdge* stepped_ = nullptr;
    uint64_t* steppedKeys_ = nullptr;
    uint64_t* freshKeys_ = nullptr;
    size_t edgeCapacity_ = 0;
    size_t activeCount_ = 0;
    size_t slotCount_ = 0;
    // The active curves' states, where the edges point, and the places
    // given back, `curveCapacity_` each.
    ActiveCurve* curves_ = nullptr;
    uint32_t* freeCurves_ = nullptr;
    size_t curveCapacity_ = 0;
    size_t curveCount_ = 0;
    size_t freeCurveCount_ = 0;
    ColorRecord* stack_ = nullptr;
    int32_t lastX_ = 0;
    CoverageRun* runs_ = nullptr;
    CoverageRun* filling_ = nullptr;
    PaintRow row_;

    // The planes' records and whether their edges wind; the active cell
    // edges; the cells of a band (per plane `cellStride_` columns, the
    // clip's quarter pixels and one more pixel for the edges right of it,
    // each of `cellRows_` sub-rows); the sums' scratch and the samples of
    // the band's pixels per plane; the columns each plane touched.
    ColorRecord* cellRecords_[kMaxCellRecords] = {};
    bool cellWinding_[kMaxCellRecords] = {};
    int cellRecordCount_ = 0;
    // Every edge submitted in the pass so far can be painted by cells; the
    // sub-rows they cross in the clip and their box there (quarter pixels).
    bool cellsPossible_ = true;
    int64_t cellCrossings_ = 0;
    PixelRect cellBox_;
    CellEdge* cellEdges_ = nullptr;
    size_t cellEdgeCount_ = 0;
    size_t cellEdgeCapacity_ = 0;
    int32_t* cells_ = nullptr;
    size_t cellCapacity_ = 0;
    uint8_t* cellCounts_ = nullptr;
    size_t cellCountCapacity_ = 0;
    int32_t cellStride_ = 0;
    int32_t cellRows_ = 0;
    int32_t cellLow_[kMaxCellRecords] = {};
    int32_t cellHigh_[kMaxCellRecords] = {};
};

} // namespace kvx
