/*
 * Turns submitted edges into painted rows. Submit sorts edges into buckets by their first sub-row;
 * Paint lets the cells take what they can, then WalkFrom activates each sub-row's bucket and
 * merges it with the edges already active. Every crossing changes the stack of fills, and a change
 * that can be seen first emits the span to its left. After four sub-rows the pixel row is
 * resolved. Attach comes before ResetEdges, because it sets the bucket count and marks the old
 * buckets unusable.
 */
#include "model/render/rasterizer.h"

#include "model/render/active_edge.h"
#include "model/render/color_record.h"
#include "model/render/color_table.h"
#include "model/render/coverage_run.h"
#include "model/render/gradient_fill.h"
#include "model/render/raster_tables.h"

#include <algorithm>
#include <climits>

namespace kvx {

namespace {

// Keys order edges by x, then by their slot in the table.
uint64_t EdgeKey(int32_t x, size_t slot)
{
    // Flipping the sign bit makes signed x sort correctly as unsigned: -1 becomes 0x7FFFFFFF and 0
    // becomes 0x80000000. The slot in the low half makes each key unique.
    return uint64_t(uint32_t(x) ^ 0x80000000u) << 32 | uint32_t(slot);
}

size_t SlotOf(uint64_t key)
{
    return size_t(uint32_t(key));
}

void PrepareFill(ColorRecord* record)
{
    if (record && !record->prepared) PrepareRecord(*record);
}

} // namespace

Rasterizer::Rasterizer(RasterMemory& memory)
    : memory_(memory), runPool_(memory, sizeof(CoverageRun), 128),
      rampPool_(memory, kRampEntries * sizeof(uint32_t), 16), tablePool_(memory, kColourTableBytes, 8)
{
    // Builds the shared tables now rather than in the middle of a first paint.
    SharedRasterTables();
}

Rasterizer::~Rasterizer()
{
    Free();
}

// An unusable bitmap or an empty clip leaves all bounds at zero, so the later steps find no rows
// to paint. Allocation waits for ResetEdges.
void Rasterizer::Attach(const RasterTarget& target, const PixelRect& clip)
{
    target_ = target;
    const RasterBitmap& b = target.bitmap;
    bound_ = b.bits && b.depth == 32 && b.width > 0 && b.height > 0 && int64_t(b.rowBytes) >= int64_t(b.width) * 4;
    pixels_ = {};
    if (bound_) {
        pixels_.left = std::max(clip.left, 0);
        pixels_.top = std::max(clip.top, 0);
        pixels_.right = std::min({clip.right, b.width, kMaxPixels});
        pixels_.bottom = std::min({clip.bottom, b.height, kMaxPixels});
        if (pixels_.left >= pixels_.right || pixels_.top >= pixels_.bottom) pixels_ = {};
    }
    qLeft_ = pixels_.left * 4;
    qTop_ = pixels_.top * 4;
    qRight_ = pixels_.right * 4;
    qBottom_ = pixels_.bottom * 4;
    // One bucket more than there are sub-rows, because Submit also accepts edges starting exactly
    // on qBottom_. A clip of 10 pixel rows has 40 sub-rows and 41 buckets.
    bucketCount_ = int64_t(qBottom_) - qTop_ + 1;
    bucketsReady_ = false;
}

void Rasterizer::ResetEdges()
{
    FreeActive();
    ClearStack();
    layer_ = 0;
    pending_ = 0;
    bucketsReady_ = false;
    cellRecordCount_ = 0;
    cellsPossible_ = true;
    cellCrossings_ = 0;
    // An inside-out box, so that the first edge counted sets all four sides.
    cellBox_ = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    if (bucketCapacity_ < bucketCount_) {
        // The old table is released first, since its contents are not needed. The table only
        // grows, so smaller targets reuse it.
        if (buckets_) memory_.Release(buckets_);
        buckets_ = static_cast<RasterEdge**>(memory_.Allocate(size_t(bucketCount_) * sizeof(RasterEdge*)));
        // Without a table nothing is painted.
        bucketCapacity_ = buckets_ ? bucketCount_ : 0;
        if (!buckets_) return;
    }
    std::fill(buckets_, buckets_ + bucketCount_, nullptr);
    bucketsReady_ = true;
}

void Rasterizer::Submit(RasterEdge* edges, ColorRecord* chain)
{
    if (bucketsReady_) {
        for (RasterEdge* e = edges; e; e = e->next) {
            if (e->y0 >= e->y1 || e->y0 > qBottom_ || e->y1 <= qTop_) continue;
            // An edge that starts above the clip joins the first bucket: with qTop_ 40, an edge
            // from 30 to 50 goes to bucket 0 and is started at sub-row 40.
            RasterEdge*& bucket = buckets_[std::max(0, e->y0 - qTop_)];
            e->bucketNext = bucket;
            bucket = e;
            ++pending_;
            // One edge that does not suit the cells rules them out for the whole pass, and later
            // edges are no longer asked.
            cellsPossible_ = cellsPossible_ && TakeCellRecords(*e);
            CountCellWork(*e);
        }
    }
    for (ColorRecord* r = chain; r; r = r->chainNext) {
        // The layer fills the high half and the record's own order stays in the low 16 bits: order
        // 5 in the third submit becomes 0x20005.
        r->order = (r->order & 0xFFFF) | layer_;
        PrepareFill(r);
    }
    layer_ += 0x10000;
}

// Uses up the pass: the buckets are empty afterwards, so painting again needs ResetEdges and
// Submit. Records left on the stack are reset here and must still be alive.
void Rasterizer::Paint()
{
    if (!bound_ || !bucketsReady_) return;
    // (No queued drawing to wait for: the caller owns the pixels.)
    row_.readDestination = readDestination_;
    // Without anti-aliasing one sample row stands for the pixel: the walk's.
    WalkFrom(antialias_ && CellsPay() ? PaintCells() : qTop_);
    FreeActive();
    FreeRuns();
    ClearStack();
    // Edges that start on the bottom row are never activated; none stays linked.
    std::fill(buckets_, buckets_ + bucketCount_, nullptr);
    pending_ = 0;
}

void Rasterizer::WalkFrom(int32_t y)
{
    // The early stop is tested only at the start of a pixel row, so a row already begun is still
    // resolved.
    for (; y < qBottom_; ++y) {
        // Past the last edge nothing more can paint.
        if ((y & 3) == 0 && activeCount_ == 0 && pending_ == 0) break;
        const size_t fresh = ActivateBucket(y);
        StartSubRow(y);
        WalkSubRow(y, fresh);
        if ((y & 3) == 3) ResolveRow(y >> 2);
    }
}

// Ramps and colour tables handed out earlier become invalid here, and a new pass must begin with
// ResetEdges.
void Rasterizer::Free()
{
    FreeActive();
    FreeRuns();
    ClearStack();
    if (buckets_) memory_.Release(buckets_);
    buckets_ = nullptr;
    bucketCapacity_ = 0;
    bucketsReady_ = false;
    pending_ = 0;
    ReleaseEdgeTables();
    ReleaseCurveTables();
    ReleaseCellTables();
    runPool_.Clear();
    rampPool_.Clear();
    tablePool_.Clear();
}

uint32_t* Rasterizer::NewRamp()
{
    return static_cast<uint32_t*>(rampPool_.Get());
}

void Rasterizer::ReleaseRamp(uint32_t* ramp)
{
    if (ramp) rampPool_.Put(ramp);
}

uint8_t* Rasterizer::NewColourTable()
{
    return static_cast<uint8_t*>(tablePool_.Get());
}

void Rasterizer::ReleaseColourTable(uint8_t* table)
{
    if (table) tablePool_.Put(table);
}

void Rasterizer::ApplyRule(const ActiveEdge& e)
{
    switch (e.rule) {
    case EdgeRule::EvenOdd:
        // An edge between two fills leaves one and enters the other at the same x.
        Toggle(e.fill0, e.x);
        Toggle(e.fill1, e.x);
        break;
    case EdgeRule::Winding:
        Wind(e.fill0, e.x, e.direction);
        break;
    default:
        Toggle(e.fill0, e.x);
        break;
    }
}

size_t Rasterizer::ActivateBucket(int32_t y)
{
    RasterEdge*& bucket = buckets_[y - qTop_];
    size_t fresh = 0;
    for (RasterEdge* e = bucket; e; e = e->bucketNext) {
        // Counted down even when the edge is then dropped for lack of memory; otherwise the early
        // stop in WalkFrom would never see zero.
        --pending_;
        const size_t slot = slotCount_ + fresh;
        // Without memory the edge is not drawn.
        uint32_t curve = 0;
        // Room for the edge is secured before a curve place is taken, so a failure leaks no place.
        // A dropped edge does not advance fresh, and the next one reuses its slot.
        if (!ReserveEdges(slot, fresh) || (!e->straight && !NewCurve(curve))) continue;
        ActiveEdge& a = active_[slot];
        a = ActiveEdge();
        a.curve = curve;
        ActiveCurve unused;
        StartActiveEdge(a, e->straight ? unused : curves_[curve], *e, y);
        // An edge may name a record that was in no submitted chain, so its fills are prepared here
        // too.
        PrepareFill(a.fill0);
        PrepareFill(a.fill1);
        freshKeys_[fresh++] = EdgeKey(a.x, slot);
    }
    bucket = nullptr;
    slotCount_ += fresh;
    // WalkSubRow merges this list with activeKeys_ and needs both in ascending order.
    std::sort(freshKeys_, freshKeys_ + fresh);
    return fresh;
}

bool Rasterizer::ReserveEdges(size_t used, size_t fresh)
{
    if (used < edgeCapacity_) return true;
    // Capacity starts at 64 and doubles. The stepped tables are regrown without copying, as they
    // hold nothing between sub-rows.
    const size_t capacity = std::max<size_t>({used + 1, 2 * edgeCapacity_, 64});
    auto* active = Regrown(memory_, active_, used, capacity);
    auto* stepped = Regrown<ActiveEdge>(memory_, nullptr, 0, capacity);
    auto* activeKeys = Regrown(memory_, activeKeys_, activeCount_, capacity);
    auto* steppedKeys = Regrown<uint64_t>(memory_, nullptr, 0, capacity);
    auto* freshKeys = Regrown(memory_, freshKeys_, fresh, capacity);
    // The five tables are replaced together or not at all, so a failure leaves the active edges as
    // they were.
    if (!active || !stepped || !activeKeys || !steppedKeys || !freshKeys) {
        for (void* block : {static_cast<void*>(active), static_cast<void*>(stepped), static_cast<void*>(activeKeys),
                            static_cast<void*>(steppedKeys), static_cast<void*>(freshKeys)})
            if (block) memory_.Release(block);
        return false;
    }
    ReleaseEdgeTables();
    active_ = active;
    stepped_ = stepped;
    activeKeys_ = activeKeys;
    steppedKeys_ = steppedKeys;
    freshKeys_ = freshKeys;
    edgeCapacity_ = capacity;
    return true;
}

bool Rasterizer::NewCurve(uint32_t& index)
{
    // Places given back by ended curves are used first. Edges hold an index, not a pointer, so the
    // table may move when it grows.
    if (freeCurveCount_ > 0) {
        index = freeCurves_[--freeCurveCount_];
        return true;
    }
    if (curveCount_ == curveCapacity_) {
        const size_t capacity = std::max<size_t>(2 * curveCapacity_, 64);
        auto* curves = Regrown(memory_, curves_, curveCount_, capacity);
        // Nothing to copy: the table grows only when no place is free.
        auto* freeCurves = Regrown<uint32_t>(memory_, nullptr, 0, capacity);
        if (!curves || !freeCurves) {
            if (curves) memory_.Release(curves);
            if (freeCurves) memory_.Release(freeCurves);
            return false;
        }
        ReleaseCurveTables();
        curves_ = curves;
        freeCurves_ = freeCurves;
        curveCapacity_ = capacity;
    }
    index = uint32_t(curveCount_++);
    return true;
}

void Rasterizer::WalkSubRow(int32_t y, size_t fresh)
{
    // The active edges and the new ones are each in x order: their rules are
    // applied in one merged walk from left to right. Each edge steps to the
    // next sub-row where it is and its key joins the next keys, kept in
    // order as they grow by moving the key left past those strictly right
    // of it. On a pixel row's last sub-row the edges are copied in the
    // walk's order instead, dropping those that ended.
    const bool repack = (y & 3) == 3;
    size_t old = 0, added = 0, count = 0;
    while (old < activeCount_ || added < fresh) {
        // At equal x an active edge goes before a new one, because its slot is lower.
        const bool takeOld = added == fresh || (old < activeCount_ && activeKeys_[old] < freshKeys_[added]);
        const size_t slot = SlotOf(takeOld ? activeKeys_[old++] : freshKeys_[added++]);
        ActiveEdge& e = active_[slot];
        ApplyRule(e);
        // The edge has already applied its rule for this sub-row, its last; it is simply not
        // carried on.
        if (y + 1 >= e.endY) {
            if (!e.straight) freeCurves_[freeCurveCount_++] = e.curve;
            continue;
        }
        const size_t place = repack ? count : slot;
        if (repack) stepped_[place] = e;
        ActiveEdge& next = repack ? stepped_[place] : e;
        StepActiveEdge(next, curves_, y + 1);
        const uint64_t key = EdgeKey(next.x, place);
        size_t at = count++;
        // An insertion sort that is cheap because edges seldom change places: with x 8, 12 and 15
        // in the list, a new 10 moves two keys.
        for (; at > 0 && steppedKeys_[at - 1] > key; --at) steppedKeys_[at] = steppedKeys_[at - 1];
        steppedKeys_[at] = key;
    }
    if (repack) {
        // The copy left no gaps, so slots 0 to count - 1 are in use and new edges start right
        // after them.
        std::swap(active_, stepped_);
        slotCount_ = count;
    }
    std::swap(activeKeys_, steppedKeys_);
    activeCount_ = count;
}

// Resets only the counts; the tables stay allocated for the next pass.
void Rasterizer::FreeActive()
{
    activeCount_ = slotCount_ = 0;
    curveCount_ = freeCurveCount_ = 0;
}

// Leaves activeCount_ and slotCount_ alone, since ReserveEdges calls this while edges are active.
void Rasterizer::ReleaseEdgeTables()
{
    for (void* block : {static_cast<void*>(active_), static_cast<void*>(stepped_), static_cast<void*>(activeKeys_),
                        static_cast<void*>(steppedKeys_), static_cast<void*>(freshKeys_)})
        if (block) memory_.Release(block);
    active_ = stepped_ = nullptr;
    activeKeys_ = steppedKeys_ = freshKeys_ = nullptr;
    edgeCapacity_ = 0;
}

// curveCount_ is kept, because NewCurve goes on counting from it after the swap.
void Rasterizer::ReleaseCurveTables()
{
    if (curves_) memory_.Release(curves_);
    if (freeCurves_) memory_.Release(freeCurves_);
    curves_ = nullptr;
    freeCurves_ = nullptr;
    curveCapacity_ = 0;
}

void Rasterizer::Toggle(ColorRecord* r, int32_t x)
{
    if (!r) return;
    if (r->inside == 0) {
        Insert(r, x);
        r->inside = 1;
    } else {
        Remove(r, x);
        r->inside = 0;
    }
}

// The record stays on the stack while its winding is not zero: directions 1, 1, -1, -1 give 1, 2,
// 1, 0, so it enters at the first edge and leaves at the fourth.
void Rasterizer::Wind(ColorRecord* r, int32_t x, int direction)
{
    if (!r) return;
    if (r->inside == 0) {
        Insert(r, x);
        r->inside = direction;
    } else if ((r->inside += direction) == 0) {
        Remove(r, x);
    }
}

// The stack runs from the highest order down. Inserting 0x10002 into 0x20001, 0x10002, 0x3 puts it
// just above 0x3.
void Rasterizer::Insert(ColorRecord* r, int32_t x)
{
    // Below every record of an equal or higher order.
    ColorRecord** link = &stack_;
    bool hidden = false;
    for (; *link && (*link)->order >= r->order; link = &(*link)->stackNext) hidden |= !(*link)->transparent;
    // Under an opaque record the visible result cannot change here.
    if (!hidden) {
        // Emitted before the record is linked, because the pixels left of x belong to the stack as
        // it was.
        EmitSpan(x);
        lastX_ = x;
    }
    r->stackNext = *link;
    *link = r;
}

void Rasterizer::Remove(ColorRecord* r, int32_t x)
{
    ColorRecord** link = &stack_;
    bool hidden = false;
    for (; *link && *link != r; link = &(*link)->stackNext) hidden |= !(*link)->transparent;
    // A record that is not on the stack changes nothing, not even lastX_.
    if (!*link) return;
    if (!hidden) {
        // The span is closed while the record is still linked, so that it counts up to x.
        EmitSpan(x);
        lastX_ = x;
    }
    *link = r->stackNext;
    r->stackNext = nullptr;
}

void Rasterizer::ClearStack()
{
    while (stack_) {
        ColorRecord* r = stack_;
        stack_ = r->stackNext;
        r->stackNext = nullptr;
        // Without this a fill left open would start the next pass as inside, and its first edge
        // would remove it instead of inserting it.
        r->inside = 0;
    }
}

} // namespace kvx
