// The rasteriser's coverage cells: a band of sub-rows at a time, every
// active edge adds its weights down the band, then the band's columns are
// summed left to right into samples per record, and its pixel rows painted
// from them as the coverage runs would.
#include "model/render/coverage_cells.h"

#include "model/render/color_record.h"
#include "model/render/rasterizer.h"

#include <algorithm>
#include <climits>

namespace kvx {

namespace {

// The cell column of quarter-pixel x rounded from 16.16: left of the clip
// it counts at the first column, right of it in the extra pixel.
inline int32_t CellColumn(int64_t x, int32_t left, int32_t width)
{
    // Subtracted and clamped in 64 bits before the narrowing cast, so a far-off x cannot wrap.
    // With width 640, x 7 left of the clip gives column 0 and x 900 right of it gives 640, the
    // extra pixel's first column.
    const int64_t column = x - left;
    return int32_t(column < 0 ? 0 : column > width ? width : column);
}

// Sums one plane's cells of a column into the running sums of the band's
// `rows` sub-rows, emptying them, and adds the inside samples to `counts`.
// With several planes, `held` marks the sub-rows some plane already holds
// in the column and `clash` those held twice.
template <bool kWinding, bool kSeveral>
void SumColumn(int32_t* __restrict cells, int32_t* __restrict sums, uint8_t* __restrict counts,
               uint8_t* __restrict held, uint8_t* __restrict clash, int32_t rows)
{
    for (int32_t r = 0; r < rows; ++r) {
        sums[r] += cells[r];
        // Emptying the cell as it is read keeps the block all zero between bands, which the next
        // band's additions rely on.
        cells[r] = 0;
        // Two winding edges of weight 1 leave a sum of 2, which is inside; on a toggling plane the
        // same sum is even, so outside.
        const uint8_t in = kWinding ? sums[r] != 0 : uint8_t(sums[r] & 1);
        counts[r] = uint8_t(counts[r] + in);
        if constexpr (kSeveral) {
            // The clash test must come before this plane joins `held`, or each plane would clash
            // with itself.
            clash[r] |= held[r] & in;
            held[r] |= in;
        }
    }
}

} // namespace

// Enters the edge's records as planes and returns false when cells cannot paint one of them. fill0
// may already be entered when fill1 is refused.
bool Rasterizer::TakeCellRecords(const RasterEdge& e)
{
    const auto take = [this](ColorRecord* record, bool winding) {
        if (!record) return true;
        // A plane is summed under one rule only, so a record met again under the other rule is
        // refused.
        for (int i = 0; i < cellRecordCount_; ++i)
            if (cellRecords_[i] == record) return cellWinding_[i] == winding;
        PrepareRecord(*record);
        // A colour without alpha paints nothing where the runs sum samples.
        if (record->kind != RecordKind::Solid || AlphaOf(record->colour) == 0 || cellRecordCount_ == kMaxCellRecords)
            return false;
        cellRecords_[cellRecordCount_] = record;
        cellWinding_[cellRecordCount_++] = winding;
        return true;
    };
    return take(e.fill0, e.rule == EdgeRule::Winding) && (e.rule != EdgeRule::EvenOdd || take(e.fill1, false));
}

void Rasterizer::CountCellWork(const RasterEdge& e)
{
    const int32_t top = std::max<int32_t>(e.y0, qTop_), bottom = std::min<int32_t>(e.y1, qBottom_);
    if (top >= bottom) return;
    cellCrossings_ += bottom - top;
    int32_t left = std::min(e.x0, e.x1), right = std::max(e.x0, e.x1);
    // A curve can bulge past its ends but stays within the box of its ends and control point.
    if (!e.straight) {
        left = std::min<int32_t>(left, e.cx);
        right = std::max<int32_t>(right, e.cx);
    }
    cellBox_.left = std::min(cellBox_.left, std::max(left, qLeft_));
    cellBox_.right = std::max(cellBox_.right, std::min(right + 1, qRight_));
    cellBox_.top = std::min(cellBox_.top, top);
    cellBox_.bottom = std::max(cellBox_.bottom, bottom);
}

bool Rasterizer::CellsPay() const
{
    if (!cellsPossible_ || cellRecordCount_ == 0) return false;
    const int64_t columns = std::max(cellBox_.right - cellBox_.left, 4);
    // A box of 640 columns by 100 sub-rows holds 64000 cells, so it pays from 1000 crossings. The
    // box counts as at least 4 columns wide, one pixel.
    return cellCrossings_ * kCellColumnsPerCrossing >= columns * (int64_t(cellBox_.bottom) - cellBox_.top);
}

// Paints from qTop_ down and returns the sub-row where the walk has to go on: qBottom_ when all is
// done, qTop_ when there was no memory.
int32_t Rasterizer::PaintCells()
{
    const int32_t width = qRight_ - qLeft_;
    const size_t planes = size_t(cellRecordCount_);
    cellStride_ = width + 4;
    const size_t bandRowBytes = planes * size_t(cellStride_) * sizeof(int32_t);
    // Rows are a multiple of 16, so that a band holds whole pixel rows of 4 sub-rows. One plane
    // with a stride of 2560 takes 10240 bytes a sub-row; 204 fit and 192 are used. The floor of 16
    // may exceed kCellBandBytes when the planes are many or wide.
    cellRows_ = std::max<int32_t>(16, int32_t(std::min<size_t>(kCellBandBytes / bandRowBytes, 1024)) & ~15);
    const size_t cellEntries = planes * size_t(cellRows_) * size_t(cellStride_);
    const size_t rows = size_t(cellRows_);
    // In order: a sum per plane and sub-row, a count byte for each of those, `held` and `clash`,
    // then the samples per plane, pixel row and pixel. ResolveCellBand carves the block up the
    // same way, so both must change together.
    const size_t countBytes = planes * rows * (sizeof(int32_t) + 1) + 2 * rows + planes * (rows / 4) * size_t(width / 4 + 1);
    // No edge has been activated yet, so the buckets and pending_ are still as the walk needs
    // them.
    if (!ReserveCells(cellEntries, countBytes)) return qTop_;
    std::fill_n(cellLow_, kMaxCellRecords, INT32_MAX);
    std::fill_n(cellHigh_, kMaxCellRecords, -1);
    int32_t stop = qBottom_;
    for (int32_t top = qTop_; top < qBottom_ && stop == qBottom_; top += cellRows_) {
        // Past the last edge nothing more can paint.
        if (cellEdgeCount_ == 0 && pending_ == 0) break;
        const int32_t bottom = std::min(top + cellRows_, qBottom_);
        ActivateCellBand(top, bottom);
        CountCellBand(top, bottom);
        stop = ResolveCellBand(top, bottom);
        // A fully painted band sets stop back to qBottom_ to keep the loop going. After an early
        // stop the ended edges are kept instead: one that ends inside the band may still cross the
        // rows handed over.
        if (stop == bottom) {
            stop = qBottom_;
            DropEndedCellEdges(bottom);
        }
        std::fill_n(cellLow_, kMaxCellRecords, INT32_MAX);
        std::fill_n(cellHigh_, kMaxCellRecords, -1);
    }
    if (stop < qBottom_) {
        // The pixel rows from stop on were summed but not painted, so PaintCellPixels has not
        // emptied their samples.
        std::fill_n(cellCounts_, countBytes, uint8_t(0));
        HandOverToWalk(stop);
    }
    // Cleared only now, because HandOverToWalk reads the edges' sources.
    cellEdgeCount_ = 0;
    return stop;
}

bool Rasterizer::ReserveCells(size_t entries, size_t countBytes)
{
    // The old block is released without copying: its cells are all zero between bands, which also
    // lets a kept block serve another stride or number of planes. A failed allocation leaves
    // capacity 0, so the next call tries again.
    if (cellCapacity_ < entries) {
        if (cells_) memory_.Release(cells_);
        cells_ = static_cast<int32_t*>(memory_.Allocate(entries * sizeof(int32_t)));
        cellCapacity_ = cells_ ? entries : 0;
        if (!cells_) return false;
        std::fill_n(cells_, entries, 0);
    }
    if (cellCountCapacity_ < countBytes) {
        if (cellCounts_) memory_.Release(cellCounts_);
        cellCounts_ = static_cast<uint8_t*>(memory_.Allocate(countBytes));
        cellCountCapacity_ = cellCounts_ ? countBytes : 0;
        if (!cellCounts_) return false;
        std::fill_n(cellCounts_, countBytes, uint8_t(0));
    }
    return true;
}

void Rasterizer::ActivateCellBand(int32_t top, int32_t bottom)
{
    // Expects a record that TakeCellRecords entered; for another one it would give an index past
    // the last plane.
    const auto planeOf = [this](const ColorRecord* record) {
        return uint8_t(std::find(cellRecords_, cellRecords_ + cellRecordCount_, record) - cellRecords_);
    };
    for (int32_t y = top; y < bottom; ++y) {
        // The bucket stays linked: a hand-over to the walk starts from it.
        for (RasterEdge* e = buckets_[y - qTop_]; e; e = e->bucketNext) {
            --pending_;
            CellEdge c;
            const auto add = [&](const ColorRecord* record, int32_t weight) {
                if (!record) return;
                const uint8_t plane = planeOf(record);
                // When both fills are the same record the weights add up to 2, which leaves the
                // plane's parity as it was. A lone fill1 lands in plane0, so weight1 is set only
                // when weight0 is.
                if (c.weight0 == 0 || c.plane0 == plane) {
                    c.plane0 = plane;
                    c.weight0 += weight;
                } else {
                    c.plane1 = plane;
                    c.weight1 = weight;
                }
            };
            add(e->fill0, e->rule == EdgeRule::Winding && e->direction < 0 ? -1 : 1);
            if (e->rule == EdgeRule::EvenOdd) add(e->fill1, 1);
            if (c.weight0 == 0 && c.weight1 == 0) continue;
            if (cellEdgeCount_ == cellEdgeCapacity_) {
                // Without memory the edge is not drawn.
                const size_t capacity = std::max<size_t>(2 * cellEdgeCapacity_, 64);
                CellEdge* grown = Regrown(memory_, cellEdges_, cellEdgeCount_, capacity);
                if (!grown) continue;
                // Released only once the larger block exists, so a failed growth loses the new
                // edge but keeps those already counted.
                if (cellEdges_) memory_.Release(cellEdges_);
                cellEdges_ = grown;
                cellEdgeCapacity_ = capacity;
            }
            uint32_t curve = 0;
            if (!e->straight && !NewCurve(curve)) continue;
            c.edge.curve = curve;
            // A straight edge has no slot in curves_, so a throwaway stands in for the reference
            // StartActiveEdge takes.
            ActiveCurve unused;
            StartActiveEdge(c.edge, e->straight ? unused : curves_[curve], *e, y);
            c.source = e;
            c.y = y;
            cellEdges_[cellEdgeCount_++] = c;
        }
    }
}

void Rasterizer::CountCellBand(int32_t top, int32_t bottom)
{
    for (size_t i = 0; i < cellEdgeCount_; ++i) {
        CellEdge& c = cellEdges_[i];
        const int32_t end = std::min(c.edge.endY, bottom);
        if (!c.edge.straight)
            CountCurve(c, top, end);
        else if (c.weight1 != 0)
            CountLine<true>(c, top, end);
        else
            CountLine<false>(c, top, end);
        // The edge goes on from here in the next band, whose top is this band's bottom.
        c.y = end;
    }
}

template <bool kTwoPlanes>
void Rasterizer::CountLine(CellEdge& c, int32_t top, int32_t end)
{
    // Without this, an edge with no sub-row left would still widen the column bounds.
    if (c.y >= end) return;
    const int32_t width = qRight_ - qLeft_, left = qLeft_;
    const size_t rows = size_t(cellRows_), plane = rows * size_t(cellStride_);
    // Cells lie column by column, `rows` to a column, so that SumColumn runs down adjacent memory.
    // The pointer starts at the edge's sub-row in column 0 and moves one cell per sub-row.
    int32_t* cells0 = cells_ + size_t(c.plane0) * plane + size_t(c.y - top);
    int32_t* cells1 = cells_ + size_t(c.plane1) * plane + size_t(c.y - top);
    const int32_t weight0 = c.weight0, weight1 = c.weight1;
    int64_t position = c.edge.positionX;
    const int64_t slope = c.edge.slope;
    // Adding half rounds to the nearest column: 10.5 is 0xA8000, plus 0x8000 is 0xB0000, which
    // gives 11.
    const int32_t first = CellColumn((position + 0x8000) >> 16, left, width);
    int32_t column = first;
    for (int32_t y = c.y; y < end; ++y) {
        column = CellColumn((position + 0x8000) >> 16, left, width);
        cells0[size_t(column) * rows] += weight0;
        ++cells0;
        if constexpr (kTwoPlanes) {
            cells1[size_t(column) * rows] += weight1;
            ++cells1;
        }
        position += slope;
    }
    // Stepped to `end`, where the next band goes on.
    c.edge.positionX = position;
    // A line's columns run one way: its ends bound them.
    BoundCellColumns(c, std::min(first, column), std::max(first, column));
}

void Rasterizer::BoundCellColumns(const CellEdge& c, int32_t low, int32_t high)
{
    cellLow_[c.plane0] = std::min(cellLow_[c.plane0], low);
    cellHigh_[c.plane0] = std::max(cellHigh_[c.plane0], high);
    // plane1 is still its default 0 here, a number that belongs to a real plane.
    if (c.weight1 == 0) return;
    cellLow_[c.plane1] = std::min(cellLow_[c.plane1], low);
    cellHigh_[c.plane1] = std::max(cellHigh_[c.plane1], high);
}

void Rasterizer::CountCurve(CellEdge& c, int32_t top, int32_t end)
{
    const int32_t width = qRight_ - qLeft_;
    const size_t rows = size_t(cellRows_), plane = rows * size_t(cellStride_);
    int32_t low = INT32_MAX, high = -1;
    for (int32_t y = c.y; y < end; ++y) {
        const int32_t column = CellColumn(c.edge.x, qLeft_, width);
        const size_t at = size_t(column) * rows + size_t(y - top);
        cells_[size_t(c.plane0) * plane + at] += c.weight0;
        if (c.weight1 != 0) cells_[size_t(c.plane1) * plane + at] += c.weight1;
        // A curve may turn back between its ends, so each sub-row's column goes into the bounds.
        // With no sub-row to count they stay inverted and change nothing.
        low = std::min(low, column);
        high = std::max(high, column);
        // Tested against the edge's end and not the band's: with endY 70 and a band ending at 64,
        // sub-row 63 still steps to 64 for the next band, while 69 does not step.
        if (y + 1 < c.edge.endY) StepActiveEdge(c.edge, curves_, y + 1);
    }
    BoundCellColumns(c, low, high);
}

void Rasterizer::DropEndedCellEdges(int32_t bottom)
{
    for (size_t i = 0; i < cellEdgeCount_;) {
        CellEdge& c = cellEdges_[i];
        if (c.edge.endY > bottom) {
            ++i;
            continue;
        }
        if (!c.edge.straight) freeCurves_[freeCurveCount_++] = c.edge.curve;
        // The last edge fills the gap, so i stays put to look at it next. Order does not matter,
        // since weights are only added.
        c = cellEdges_[--cellEdgeCount_];
    }
}

// Returns `bottom` when the whole band is painted, else the first sub-row of the pixel row that
// cells cannot paint; the rows above that one are done.
int32_t Rasterizer::ResolveCellBand(int32_t top, int32_t bottom)
{
    const int32_t planes = cellRecordCount_, rows = cellRows_;
    int32_t low = INT32_MAX, high = -1;
    // The planes share one column range, because overlaps show only when they are summed side by
    // side.
    for (int p = 0; p < planes; ++p) {
        low = std::min(low, cellLow_[p]);
        high = std::max(high, cellHigh_[p]);
    }
    // No edge crossed the band: nothing inside.
    if (low > high) return bottom;
    const int32_t p0 = low >> 2, p1 = high >> 2;
    const size_t pixelSlots = size_t((qRight_ - qLeft_) / 4 + 1), plane = size_t(rows) * size_t(cellStride_);
    auto* sums = reinterpret_cast<int32_t*>(cellCounts_);
    uint8_t* counts = cellCounts_ + size_t(planes) * size_t(rows) * sizeof(int32_t);
    uint8_t* held = counts + size_t(planes) * size_t(rows);
    uint8_t* clash = held + rows;
    uint8_t* samples = clash + rows;
    const bool several = planes > 1;
    // Sums may start from zero at p0, as no plane has a weight further left.
    std::fill_n(sums, size_t(planes) * size_t(rows), 0);
    std::fill_n(clash, rows, uint8_t(0));
    for (int32_t px = p0; px <= p1; ++px) {
        std::fill_n(counts, size_t(planes) * size_t(rows), uint8_t(0));
        for (int32_t q = 4 * px; q < 4 * px + 4; ++q) {
            // `held` is asked anew for each column, while `clash` gathers over the whole band.
            if (several) std::fill_n(held, rows, uint8_t(0));
            for (int p = 0; p < planes; ++p) {
                const auto sum = cellWinding_[p] ? (several ? SumColumn<true, true> : SumColumn<true, false>)
                                                 : (several ? SumColumn<false, true> : SumColumn<false, false>);
                sum(cells_ + size_t(p) * plane + size_t(q) * size_t(rows), sums + p * rows, counts + p * rows, held,
                    clash, rows);
            }
        }
        for (int p = 0; p < planes; ++p)
            for (int32_t r = 0; r < rows; r += 4) {
                // Four sub-rows of up to four columns each give 0 to 16 samples per pixel and
                // plane.
                const uint8_t* c = counts + p * rows + r;
                samples[(size_t(p) * size_t(rows / 4) + size_t(r / 4)) * pixelSlots + size_t(px)] =
                    uint8_t(c[0] + c[1] + c[2] + c[3]);
            }
    }
    // A sub-row that ends inside a fill is the walk's to paint.
    for (int p = 0; p < planes; ++p)
        for (int32_t r = 0; r < rows; ++r)
            if (cellWinding_[p] ? sums[p * rows + r] != 0 : (sums[p * rows + r] & 1) != 0) clash[r] = 1;
    // Stops at whole pixel rows: one bad sub-row gives up its other three as well, so the walk
    // never starts within a pixel.
    for (int32_t y = top; y < bottom; y += 4) {
        const uint8_t* bad = clash + (y - top);
        if (bad[0] | bad[1] | bad[2] | bad[3]) return y;
        PaintCellPixels(y >> 2, samples + size_t((y - top) / 4) * pixelSlots, p0, p1);
    }
    return bottom;
}

void Rasterizer::PaintCellPixels(int32_t row, uint8_t* samples, int32_t p0, int32_t p1)
{
    row_.pixels = MemoryRow(row);
    row_.y = row;
    const int32_t pixels = (qRight_ - qLeft_) / 4;
    // Must equal the distance between planes in ResolveCellBand's sample index.
    const size_t planeSamples = size_t(cellRows_ / 4) * size_t(pixels + 1);
    for (int32_t px = p0; px <= p1; ++px) {
        PixelWords sum;
        uint32_t count = 0;
        for (int p = 0; p < cellRecordCount_; ++p) {
            uint8_t& n = samples[size_t(p) * planeSamples + size_t(px)];
            if (n == 0) continue;
            // Rows with overlapping planes never get here, so the counts of a pixel total at most
            // 16. Alpha 255 with 16 samples sums to 4080, and over 16 that is 255 again, so the
            // pixel is written; with 8 samples it is about half and blends.
            sum = sum + cellRecords_[p]->colour * n;
            count += n;
            n = 0;
        }
        // The extra pixel holds what lies right of the clip.
        if (count == 0 || px >= pixels) continue;
        // As the runs paint: the samples' sum over 16, written when opaque.
        const PixelWords colour = ShiftDown(sum, 4);
        const int32_t x = pixels_.left + px;
        if (AlphaOf(colour) == 255)
            row_.WriteOne(x, colour);
        else
            row_.BlendOnto(x, 1, &colour);
    }
}

void Rasterizer::HandOverToWalk(int32_t y)
{
    FreeActive();
    RasterEdge*& bucket = buckets_[y - qTop_];
    for (size_t i = 0; i < cellEdgeCount_; ++i) {
        RasterEdge* e = cellEdges_[i].source;
        // Edges that start at y or below are still in their buckets.
        if (std::max<int32_t>(e->y0, qTop_) >= y || e->y1 <= y) continue;
        // Relinking cuts the edge out of its old bucket's chain, which lies above y and is not
        // walked again. An edge still in a bucket from y on must not come here, or it would be
        // linked twice.
        e->bucketNext = bucket;
        bucket = e;
    }
    // Counted afresh, because ActivateCellBand already took off edges that start in this band
    // below y.
    pending_ = 0;
    for (int64_t b = y - qTop_; b < bucketCount_; ++b)
        for (RasterEdge* e = buckets_[b]; e; e = e->bucketNext) ++pending_;
}

void Rasterizer::ReleaseCellTables()
{
    for (void* block : {static_cast<void*>(cellEdges_), static_cast<void*>(cells_), static_cast<void*>(cellCounts_)})
        if (block) memory_.Release(block);
    // Null pointers and zero capacities make a second call harmless and let ReserveCells allocate
    // anew.
    cellEdges_ = nullptr;
    cells_ = nullptr;
    cellCounts_ = nullptr;
    cellEdgeCount_ = cellEdgeCapacity_ = cellCapacity_ = cellCountCapacity_ = 0;
}

} // namespace kvx
