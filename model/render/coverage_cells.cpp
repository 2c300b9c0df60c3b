// The rasteriser's coverage cells: a band of sub-rows at a time, every
// active edge adds its weights down the band, then each pixel row sums its
// cells into samples per record and paints them as the coverage runs would.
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
    const int64_t column = x - left;
    return int32_t(column < 0 ? 0 : column > width ? width : column);
}

// Sums one plane's cells of a sub-row over columns [q0, q1] (whole pixels),
// emptying them, and adds each pixel's inside samples. With several
// planes, `held` marks the columns some plane already holds. False when a
// column is held twice or the sub-row ends inside.
template <bool kWinding, bool kSeveral>
bool SumSubRow(int32_t* cells, int32_t q0, int32_t q1, uint8_t* samples, uint8_t* held)
{
    int32_t sum = 0;
    uint8_t clash = 0;
    for (int32_t q = q0; q <= q1; q += 4) {
        uint8_t count = 0;
        for (int32_t i = q; i < q + 4; ++i) {
            sum += cells[i];
            cells[i] = 0;
            const uint8_t in = kWinding ? sum != 0 : uint8_t(sum & 1);
            count = uint8_t(count + in);
            if constexpr (kSeveral) {
                clash |= held[i] & in;
                held[i] |= in;
            }
        }
        samples[q >> 2] = uint8_t(samples[q >> 2] + count);
    }
    const bool open = kWinding ? sum != 0 : (sum & 1) != 0;
    return !open && !clash;
}

} // namespace

bool Rasterizer::TakeCellRecords(const RasterEdge& e)
{
    const auto take = [this](ColorRecord* record, bool winding) {
        if (!record) return true;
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
    return cellCrossings_ * kCellColumnsPerCrossing >= columns * (int64_t(cellBox_.bottom) - cellBox_.top);
}

int32_t Rasterizer::PaintCells()
{
    const int32_t width = qRight_ - qLeft_;
    const size_t planes = size_t(cellRecordCount_);
    cellStride_ = width + 4;
    const size_t bandRowBytes = planes * size_t(cellStride_) * sizeof(int32_t);
    cellRows_ = std::max<int32_t>(4, int32_t(std::min<size_t>(kCellBandBytes / bandRowBytes, 1024)) & ~3);
    const size_t cellEntries = planes * size_t(cellRows_) * size_t(cellStride_);
    const size_t countBytes = planes * size_t(width / 4 + 1) + size_t(cellStride_);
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
        for (int32_t y = top; y < bottom; y += 4) {
            if (!ResolveCellRow(y, top)) {
                stop = y;
                break;
            }
        }
        if (stop == qBottom_) DropEndedCellEdges(bottom);
        std::fill_n(cellLow_, kMaxCellRecords, INT32_MAX);
        std::fill_n(cellHigh_, kMaxCellRecords, -1);
    }
    if (stop < qBottom_) {
        std::fill_n(cells_, cellEntries, 0);
        std::fill_n(cellCounts_, countBytes, uint8_t(0));
        HandOverToWalk(stop);
    }
    cellEdgeCount_ = 0;
    return stop;
}

bool Rasterizer::ReserveCells(size_t entries, size_t countBytes)
{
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
                if (cellEdges_) memory_.Release(cellEdges_);
                cellEdges_ = grown;
                cellEdgeCapacity_ = capacity;
            }
            uint32_t curve = 0;
            if (!e->straight && !NewCurve(curve)) continue;
            c.edge.curve = curve;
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
        c.y = end;
    }
}

template <bool kTwoPlanes>
void Rasterizer::CountLine(CellEdge& c, int32_t top, int32_t end)
{
    if (c.y >= end) return;
    const int32_t width = qRight_ - qLeft_, left = qLeft_;
    const size_t stride = size_t(cellStride_);
    const size_t start = size_t(c.y - top) * stride;
    int32_t* cells0 = cells_ + size_t(c.plane0) * size_t(cellRows_) * stride + start;
    int32_t* cells1 = cells_ + size_t(c.plane1) * size_t(cellRows_) * stride + start;
    const int32_t weight0 = c.weight0, weight1 = c.weight1;
    int64_t position = c.edge.positionX;
    const int64_t slope = c.edge.slope;
    const int32_t first = CellColumn((position + 0x8000) >> 16, left, width);
    int32_t column = first;
    for (int32_t y = c.y; y < end; ++y) {
        column = CellColumn((position + 0x8000) >> 16, left, width);
        cells0[column] += weight0;
        if constexpr (kTwoPlanes) {
            cells1[column] += weight1;
            cells1 += stride;
        }
        cells0 += stride;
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
    if (c.weight1 == 0) return;
    cellLow_[c.plane1] = std::min(cellLow_[c.plane1], low);
    cellHigh_[c.plane1] = std::max(cellHigh_[c.plane1], high);
}

void Rasterizer::CountCurve(CellEdge& c, int32_t top, int32_t end)
{
    const int32_t width = qRight_ - qLeft_;
    const size_t stride = size_t(cellStride_);
    int32_t low = INT32_MAX, high = -1;
    for (int32_t y = c.y; y < end; ++y) {
        const int32_t column = CellColumn(c.edge.x, qLeft_, width);
        const size_t at = size_t(y - top) * stride + size_t(column);
        cells_[size_t(c.plane0) * size_t(cellRows_) * stride + at] += c.weight0;
        if (c.weight1 != 0) cells_[size_t(c.plane1) * size_t(cellRows_) * stride + at] += c.weight1;
        low = std::min(low, column);
        high = std::max(high, column);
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
        c = cellEdges_[--cellEdgeCount_];
    }
}

bool Rasterizer::ResolveCellRow(int32_t y, int32_t top)
{
    const int32_t width = qRight_ - qLeft_;
    const size_t pixelSlots = size_t(width / 4 + 1);
    uint8_t* held = cellCounts_ + size_t(cellRecordCount_) * pixelSlots;
    const bool several = cellRecordCount_ > 1;
    bool fits = true;
    int32_t low = INT32_MAX, high = -1;
    for (int32_t s = 0; s < 4; ++s) {
        for (int p = 0; p < cellRecordCount_; ++p) {
            if (cellLow_[p] > cellHigh_[p]) continue;
            const int32_t q0 = cellLow_[p] & ~3, q1 = cellHigh_[p] | 3;
            low = std::min(low, q0);
            high = std::max(high, q1);
            int32_t* cells = cells_ + (size_t(p) * size_t(cellRows_) + size_t(y + s - top)) * size_t(cellStride_);
            uint8_t* samples = cellCounts_ + size_t(p) * pixelSlots;
            const auto sum = cellWinding_[p] ? (several ? SumSubRow<true, true> : SumSubRow<true, false>)
                                             : (several ? SumSubRow<false, true> : SumSubRow<false, false>);
            fits &= sum(cells, q0, q1, samples, held);
        }
        if (several && low <= high) std::fill(held + low, held + high + 1, uint8_t(0));
    }
    if (low > high) return true;
    if (fits) {
        PaintCellPixels(y >> 2, low >> 2, high >> 2);
        return true;
    }
    for (int p = 0; p < cellRecordCount_; ++p) std::fill_n(cellCounts_ + size_t(p) * pixelSlots, pixelSlots, uint8_t(0));
    return false;
}

void Rasterizer::PaintCellPixels(int32_t row, int32_t p0, int32_t p1)
{
    row_.pixels = MemoryRow(row);
    row_.y = row;
    const int32_t pixels = (qRight_ - qLeft_) / 4;
    const size_t pixelSlots = size_t(pixels + 1);
    for (int32_t px = p0; px <= p1; ++px) {
        PixelWords sum;
        uint32_t count = 0;
        for (int p = 0; p < cellRecordCount_; ++p) {
            uint8_t& samples = cellCounts_[size_t(p) * pixelSlots + size_t(px)];
            if (samples == 0) continue;
            sum = sum + cellRecords_[p]->colour * samples;
            count += samples;
            samples = 0;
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
        e->bucketNext = bucket;
        bucket = e;
    }
    pending_ = 0;
    for (int64_t b = y - qTop_; b < bucketCount_; ++b)
        for (RasterEdge* e = buckets_[b]; e; e = e->bucketNext) ++pending_;
}

void Rasterizer::ReleaseCellTables()
{
    for (void* block : {static_cast<void*>(cellEdges_), static_cast<void*>(cells_), static_cast<void*>(cellCounts_)})
        if (block) memory_.Release(block);
    cellEdges_ = nullptr;
    cells_ = nullptr;
    cellCounts_ = nullptr;
    cellEdgeCount_ = cellEdgeCapacity_ = cellCapacity_ = cellCountCapacity_ = 0;
}

} // namespace kvx
