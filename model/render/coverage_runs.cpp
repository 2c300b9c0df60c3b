// The rasteriser's coverage runs: spans recorded per sub-row, and a pixel
// row resolved into the target once its four sub-rows are in.
#include "model/render/color_record.h"
#include "model/render/coverage_run.h"
#include "model/render/rasterizer.h"
#include "model/render/stack_compositing.h"

#include <algorithm>

namespace kvx {

namespace {

// The colour of one recorded sub-row at pixel x.
PixelWords SubRowColour(const CoverageRun& run, int r, int32_t x, int32_t row)
{
    if (!run.stacked) {
        ColorRecord& record = *run.records[r][0];
        const PixelWords c = RecordColourAt(record, x, row);
        return record.kind == RecordKind::Solid ? c : WithOpaqueAlpha(c);
    }
    const int n = run.counts[r];
    PixelWords c = RecordColourAt(*run.records[r][n - 1], x, row);
    for (int i = n - 2; i >= 0; --i) c = BlendOver(c, RecordColourAt(*run.records[r][i], x, row));
    return c;
}

// The sum of the run's recorded sub-rows at pixel x: one sample per sub-row
// and quarter pixel of width.
PixelWords RunColour(const CoverageRun& run, int32_t x, int32_t row)
{
    if (run.uniform) return SubRowColour(run, 0, x, row) * run.rowCount;
    PixelWords sum;
    for (int r = 0; r < run.rowCount; ++r) sum = sum + SubRowColour(run, r, x, row);
    return sum;
}

// Samples of the partly covered pixels, 16 to a pixel.
struct Accumulator {
    int32_t pixel = -32000;
    PixelWords sum;
};

void Flush(PaintRow& row, Accumulator& acc)
{
    if (AlphaOf(acc.sum) != 0) {
        const PixelWords p = ShiftDown(acc.sum, 4);
        if (AlphaOf(p) == 255)
            row.WriteOne(acc.pixel, p);
        else
            row.BlendOnto(acc.pixel, 1, &p);
    }
    acc.sum = {};
}

void Add(PaintRow& row, Accumulator& acc, int32_t pixel, const PixelWords& samples)
{
    if (pixel != acc.pixel) {
        Flush(row, acc);
        acc.pixel = pixel;
    }
    acc.sum = acc.sum + samples;
}

// Pixels [px0, px1) that the run covers across their whole width.
void PaintWholePixels(PaintRow& row, CoverageRun& run, int32_t px0, int32_t px1)
{
    if (run.uniform && run.rowCount == kRunSubRows) {
        if (run.stacked) {
            CompositeStack(row, px0, px1, run.records[0], run.counts[0]);
        } else {
            ColorRecord& record = *run.records[0][0];
            record.spanPainter(record, row, px0, px1);
        }
        return;
    }
    const bool opaque = run.rowCount == kRunSubRows && !run.stacked;
    const bool allSolid = run.kindFlags == 0;
    const PixelWords constant = allSolid ? ShiftDown(RunColour(run, px0, row.y), 2) : PixelWords{};
    for (int32_t x = px0; x < px1; x += kWorkPixels) {
        const int n = int(std::min<int32_t>(kWorkPixels, px1 - x));
        for (int i = 0; i < n; ++i) row.work[i] = allSolid ? constant : ShiftDown(RunColour(run, x + i, row.y), 2);
        if (opaque)
            row.Write(x, n, row.work);
        else
            row.BlendOnto(x, n, row.work);
    }
}

void PaintRun(PaintRow& row, Accumulator& acc, CoverageRun& run)
{
    int32_t px0 = run.x0 >> 2;
    const int32_t f0 = run.x0 & 3, px1 = run.x1 >> 2, f1 = run.x1 & 3;
    if (px0 == px1) {
        Add(row, acc, px0, RunColour(run, px0, row.y) * uint32_t(f1 - f0));
        return;
    }
    if (f0 != 0) {
        Add(row, acc, px0, RunColour(run, px0, row.y) * uint32_t(4 - f0));
        ++px0;
    }
    if (px0 < px1) PaintWholePixels(row, run, px0, px1);
    if (f1 != 0) Add(row, acc, px1, RunColour(run, px1, row.y) * uint32_t(f1));
}

// Without antialiasing a pixel belongs to the run holding its centre,
// quarter 2 of its width.
void PaintRunAliased(PaintRow& row, CoverageRun& run)
{
    const int32_t px0 = (run.x0 + 1) >> 2, px1 = (run.x1 + 1) >> 2;
    if (px0 < px1) PaintWholePixels(row, run, px0, px1);
}

} // namespace

void Rasterizer::StartSubRow(int32_t y)
{
    if ((y & 3) == 0) {
        FreeRuns();
        if (void* block = runPool_.Get()) {
            runs_ = new (block) CoverageRun();
            runs_->x0 = qLeft_;
            runs_->x1 = qRight_;
        }
    }
    ClearStack();
    filling_ = runs_;
    lastX_ = qLeft_;
    subRow_ = y & 3;
}

void Rasterizer::EmitSpan(int32_t x)
{
    if (!stack_ || !filling_ || filling_->x0 >= x || lastX_ >= x) return;
    // The centre sample row alone: quarter 2 of the pixel's height.
    if (!antialias_ && subRow_ != 2) return;
    CoverageRun* run = filling_;
    while (run && run->x1 <= lastX_) run = run->next;
    if (run && run->x0 < lastX_) {
        CoverageRun* right = Split(run, lastX_);
        if (!right) return;  // without memory the span is dropped
        run = right;
    }
    while (run && run->x0 < x) {
        if (run->x1 > x) {
            CoverageRun* right = Split(run, x);
            if (!right) break;
            Record(*run);
            run = right;
        } else {
            Record(*run);
            run = run->next;
        }
    }
    filling_ = run;
}

CoverageRun* Rasterizer::Split(CoverageRun* run, int32_t at)
{
    void* block = runPool_.Get();
    if (!block) return nullptr;
    auto* right = new (block) CoverageRun(*run);
    right->x0 = at;
    run->x1 = at;
    run->next = right;
    return right;
}

void Rasterizer::Record(CoverageRun& run)
{
    const int r = run.rowCount;
    if (r >= kRunSubRows) return;
    int stored = 0;
    for (ColorRecord* record = stack_; record; record = record->stackNext) {
        // Past the last slot, each further record takes the last slot.
        run.records[r][std::min(stored, kRunSlots - 1)] = record;
        run.kindFlags |= uint8_t(record->kind);
        ++stored;
        if (!record->transparent) break;
        run.stacked = true;
    }
    if (stored == 0) return;
    const int count = std::min(stored, kRunSlots);
    run.counts[r] = uint8_t(count);
    if (!antialias_) {
        // The one sample row stands for all four.
        for (int other = 1; other < kRunSubRows; ++other) {
            std::copy(run.records[0], run.records[0] + count, run.records[other]);
            run.counts[other] = uint8_t(count);
        }
        run.rowCount = kRunSubRows;
        return;
    }
    // Compared once the slots are final: the last slot may be written more than once.
    if (count != run.counts[0] || !std::equal(run.records[r], run.records[r] + count, run.records[0]))
        run.uniform = false;
    ++run.rowCount;
}

void Rasterizer::ResolveRow(int32_t row)
{
    row_.pixels = MemoryRow(row);
    row_.y = row;
    Accumulator acc;
    for (CoverageRun* run = runs_; run;) {
        CoverageRun* next = run->next;
        if (run->rowCount && antialias_)
            PaintRun(row_, acc, *run);
        else if (run->rowCount)
            PaintRunAliased(row_, *run);
        runPool_.Put(run);
        run = next;
    }
    runs_ = filling_ = nullptr;
    Flush(row_, acc);
}

void Rasterizer::FreeRuns()
{
    while (runs_) {
        CoverageRun* next = runs_->next;
        runPool_.Put(runs_);
        runs_ = next;
    }
    filling_ = nullptr;
}

uint32_t* Rasterizer::MemoryRow(int32_t row) const
{
    const RasterBitmap& b = target_.bitmap;
    const int64_t line = target_.bottomUp ? int64_t(b.height) - 1 - row : row;
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(b.bits) + line * b.rowBytes);
}

} // namespace kvx
