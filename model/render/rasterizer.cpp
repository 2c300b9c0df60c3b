#include "model/render/rasterizer.h"

#include "model/render/active_edge.h"
#include "model/render/color_record.h"
#include "model/render/color_table.h"
#include "model/render/coverage_run.h"
#include "model/render/gradient_fill.h"
#include "model/render/raster_tables.h"

#include <algorithm>

namespace kvx {

namespace {

// Stable: of edges at one x, the earlier stays first.
ActiveEdge* MergeByX(ActiveEdge* a, ActiveEdge* b)
{
    ActiveEdge head;
    ActiveEdge* tail = &head;
    while (a && b) {
        ActiveEdge*& from = b->x < a->x ? b : a;
        tail->next = from;
        tail = from;
        from = from->next;
    }
    tail->next = a ? a : b;
    return head.next;
}

ActiveEdge* SortByX(ActiveEdge* list)
{
    if (!list || !list->next) return list;
    ActiveEdge *slow = list, *fast = list->next;
    while (fast && fast->next) {
        slow = slow->next;
        fast = fast->next->next;
    }
    ActiveEdge* second = slow->next;
    slow->next = nullptr;
    return MergeByX(SortByX(list), SortByX(second));
}

void PrepareFill(ColorRecord* record)
{
    if (record && !record->prepared) PrepareRecord(*record);
}

} // namespace

Rasterizer::Rasterizer(RasterMemory& memory)
    : memory_(memory), edgePool_(memory, sizeof(ActiveEdge), 64), runPool_(memory, sizeof(CoverageRun), 128),
      rampPool_(memory, kRampEntries * sizeof(uint32_t), 16), tablePool_(memory, kColourTableBytes, 8)
{
    SharedRasterTables();
}

Rasterizer::~Rasterizer()
{
    Free();
}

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
    if (bucketCapacity_ < bucketCount_) {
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
            RasterEdge*& bucket = buckets_[std::max(0, e->y0 - qTop_)];
            e->bucketNext = bucket;
            bucket = e;
            ++pending_;
        }
    }
    for (ColorRecord* r = chain; r; r = r->chainNext) {
        r->order = (r->order & 0xFFFF) | layer_;
        PrepareFill(r);
    }
    layer_ += 0x10000;
}

void Rasterizer::Paint()
{
    if (!bound_ || !bucketsReady_) return;
    // (No queued drawing to wait for: the caller owns the pixels.)
    row_.readDestination = readDestination_;
    for (int32_t y = qTop_; y < qBottom_; ++y) {
        // Past the last edge nothing more can paint.
        if ((y & 3) == 0 && !active_ && pending_ == 0) break;
        ActiveEdge* fresh = ActivateBucket(y);
        StartSubRow(y);
        WalkSubRow(y, fresh);
        if ((y & 3) == 3) ResolveRow(y >> 2);
    }
    FreeActive();
    FreeRuns();
    ClearStack();
    // Edges that start on the bottom row are never activated; none stays linked.
    std::fill(buckets_, buckets_ + bucketCount_, nullptr);
    pending_ = 0;
}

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
    edgePool_.Clear();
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

ActiveEdge* Rasterizer::ActivateBucket(int32_t y)
{
    RasterEdge*& bucket = buckets_[y - qTop_];
    ActiveEdge* fresh = nullptr;
    for (RasterEdge* e = bucket; e; e = e->bucketNext) {
        --pending_;
        void* block = edgePool_.Get();
        if (!block) continue;  // without memory the edge is not drawn
        auto* a = new (block) ActiveEdge();
        StartActiveEdge(*a, *e, y);
        PrepareFill(a->fill0);
        PrepareFill(a->fill1);
        a->next = fresh;
        fresh = a;
    }
    bucket = nullptr;
    return SortByX(fresh);
}

void Rasterizer::WalkSubRow(int32_t y, ActiveEdge* fresh)
{
    // The active edges and the new ones are each in x order: their rules are
    // applied in one merged walk from left to right. Each edge stepped to
    // the next sub-row joins the next list, kept in order as it grows by
    // moving the edge left past those strictly right of it.
    ActiveEdge* old = active_;
    ActiveEdge* tail = nullptr;
    active_ = nullptr;
    while (old || fresh) {
        ActiveEdge*& from = !old || (fresh && fresh->x < old->x) ? fresh : old;
        ActiveEdge* e = from;
        from = from->next;
        ApplyRule(*e);
        if (y + 1 >= e->endY) {
            edgePool_.Put(e);
            continue;
        }
        StepActiveEdge(*e, y + 1);
        ActiveEdge* before = tail;
        while (before && before->x > e->x) before = before->previous;
        e->previous = before;
        e->next = before ? before->next : active_;
        (before ? before->next : active_) = e;
        if (e->next)
            e->next->previous = e;
        else
            tail = e;
    }
}

void Rasterizer::FreeActive()
{
    while (active_) {
        ActiveEdge* e = active_;
        active_ = e->next;
        edgePool_.Put(e);
    }
}

void Rasterizer::ApplyRule(const ActiveEdge& e)
{
    switch (e.rule) {
    case EdgeRule::EvenOdd:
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

void Rasterizer::Insert(ColorRecord* r, int32_t x)
{
    // Below every record of an equal or higher order.
    ColorRecord** link = &stack_;
    bool hidden = false;
    for (; *link && (*link)->order >= r->order; link = &(*link)->stackNext) hidden |= !(*link)->transparent;
    // Under an opaque record the visible result cannot change here.
    if (!hidden) {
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
    if (!*link) return;
    if (!hidden) {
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
        r->inside = 0;
    }
}

} // namespace kvx
