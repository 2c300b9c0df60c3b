#include "model/render/fill_contours.h"

namespace kvx {

size_t FillContours::Find(const Ends& ends, int32_t fill, Point p, size_t other)
{
    for (auto it = ends.lower_bound(At(fill, p, 0)); it != ends.end(); ++it) {
        const auto& [f, x, y, chain] = *it;
        if (f != fill || x != p.x || y != p.y) break;
        if (chain != other) return chain;
    }
    return SIZE_MAX;
}

void FillContours::Add(int32_t fill, Point from, Point to)
{
    if (from == to) return;
    if (const size_t c = Find(ends_, fill, from); c != SIZE_MAX) {
        ends_.erase(At(fill, from, c));
        ends_.insert(At(fill, to, c));
        chains_[c].end = to;
        JoinAtEnd(c);
        CloseIfDone(c);
        return;
    }
    if (const size_t c = Find(starts_, fill, to); c != SIZE_MAX) {
        starts_.erase(At(fill, to, c));
        starts_.insert(At(fill, from, c));
        chains_[c].start = from;
        CloseIfDone(c);
        return;
    }
    chains_.push_back({fill, from, to});
    starts_.insert(At(fill, from, chains_.size() - 1));
    ends_.insert(At(fill, to, chains_.size() - 1));
}

void FillContours::JoinAtEnd(size_t c)
{
    Chain& chain = chains_[c];
    // Each join takes a chain out of the sets, so this stops.
    for (;;) {
        const size_t next = Find(starts_, chain.fill, chain.end, c);
        if (next == SIZE_MAX) return;
        const Point joinedEnd = chains_[next].end;
        starts_.erase(At(chain.fill, chain.end, next));
        ends_.erase(At(chain.fill, chain.end, c));
        ends_.erase(At(chain.fill, joinedEnd, next));
        ends_.insert(At(chain.fill, joinedEnd, c));
        chain.end = joinedEnd;
    }
}

void FillContours::CloseIfDone(size_t c)
{
    Chain& chain = chains_[c];
    if (!(chain.start == chain.end)) return;
    starts_.erase(At(chain.fill, chain.start, c));
    ends_.erase(At(chain.fill, chain.end, c));
}

void FillContours::ForEachGap(const std::function<void(int32_t fill, Point from, Point to)>& gap) const
{
    for (const auto& [fill, x, y, c] : starts_) {
        const Chain& chain = chains_[c];
        gap(fill, chain.end, chain.start);
    }
}

void FillContours::Clear()
{
    chains_.clear();
    starts_.clear();
    ends_.clear();
}

} // namespace kvx
