/*
 * Gathers the edges of each fill into open chains and hands the gaps that remain to a callback.
 * FillContours::Add sends edges to FillChains until more than kMaxOpenChains chains are open, then
 * only stores them. ForEachGap settles the stored edges, by a balance count or by replaying them
 * through FillChains, and Clear starts afresh for the next shape.
 */
#include "model/render/fill_contours.h"

#include <algorithm>

namespace kvx {

namespace {

// Open chains past which joining edge by edge costs more than a count of
// every point's edges at the end.
constexpr size_t kMaxOpenChains = 256;

} // namespace

size_t FillChains::Find(const Ends& ends, int32_t fill, Point p, size_t other)
{
    // Chain number 0 sorts first for a fill and point, so the scan starts at the first candidate
    // and ends at the first entry with another key.
    for (auto it = ends.lower_bound(At(fill, p, 0)); it != ends.end(); ++it) {
        const auto& [f, x, y, chain] = *it;
        if (f != fill || x != p.x || y != p.y) break;
        if (chain != other) return chain;
    }
    return SIZE_MAX;
}

void FillChains::Add(int32_t fill, Point from, Point to)
{
    // The order matters: the end moves, chains that start there are joined, and only then is
    // closure tested, so a loop first takes in another chain starting at the same point.
    if (const size_t c = Find(ends_, fill, from); c != SIZE_MAX) {
        ends_.erase(At(fill, from, c));
        ends_.insert(At(fill, to, c));
        chains_[c].end = to;
        JoinAtEnd(c);
        CloseIfDone(c);
        return;
    }
    // Nothing ends at from here, or the first lookup would have found it, so no other chain can
    // join in front.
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

void FillChains::JoinAtEnd(size_t c)
{
    Chain& chain = chains_[c];
    // Each join takes a chain out of the sets, so this stops.
    for (;;) {
        // Chain c is passed over because meeting its own start is left to CloseIfDone. An absorbed
        // chain keeps its slot in chains_, so the indices in the sets stay valid.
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

void FillChains::CloseIfDone(size_t c)
{
    Chain& chain = chains_[c];
    if (!(chain.start == chain.end)) return;
    starts_.erase(At(chain.fill, chain.start, c));
    ends_.erase(At(chain.fill, chain.end, c));
}

void FillChains::ForEachGap(const std::function<void(int32_t fill, Point from, Point to)>& gap) const
{
    for (const auto& [fill, x, y, c] : starts_) {
        const Chain& chain = chains_[c];
        gap(fill, chain.end, chain.start);
    }
}

void FillContours::Add(int32_t fill, Point from, Point to)
{
    if (from == to) return;
    if (!chaining_) return pieces_.push_back({fill, from, to});
    chains_->Add(fill, from, to);
    chaining_ = chains_->OpenCount() <= kMaxOpenChains;
}

bool FillContours::Balanced() const
{
    // Per fill and point, the edges that leave it less those that reach
    // it, in a table probed in line.
    struct Slot {
        bool used = false;
        int32_t fill = 0;
        Point point;
        int64_t sum = 0;
    };
    // Each kept edge or open chain adds at most two points, so the table stays at most half full
    // and probing always meets a free slot: 300 of them give 2048 slots.
    size_t size = 16;
    while (size < 4 * (pieces_.size() + chains_->OpenCount())) size <<= 1;
    std::vector<Slot> table(size);
    const auto add = [&](int32_t fill, Point p, int64_t step) {
        const uint64_t h =
            (uint64_t(uint32_t(fill)) * 0x9E3779B97F4A7C15u ^ uint32_t(p.x)) * 0x9E3779B97F4A7C15u ^ uint32_t(p.y);
        size_t i = size_t(h * 0x9E3779B97F4A7C15u >> 20) & (size - 1);
        while (table[i].used && !(table[i].fill == fill && table[i].point == p)) i = (i + 1) & (size - 1);
        table[i].used = true;
        table[i].fill = fill;
        table[i].point = p;
        table[i].sum += step;
    };
    chains_->ForEachGap([&](int32_t fill, Point end, Point start) {
        add(fill, start, 1);
        add(fill, end, -1);
    });
    for (const Piece& piece : pieces_) {
        add(piece.fill, piece.from, 1);
        add(piece.fill, piece.to, -1);
    }
    return std::all_of(table.begin(), table.end(), [](const Slot& slot) { return slot.sum == 0; });
}

void FillContours::ForEachGap(const std::function<void(int32_t fill, Point from, Point to)>& gap)
{
    if (!chaining_) {
        if (Balanced()) return;
        for (const Piece& p : pieces_) chains_->Add(p.fill, p.from, p.to);
        // Emptied so that a second call does not add the same edges again.
        pieces_.clear();
    }
    chains_->ForEachGap(gap);
}

void FillContours::Clear()
{
    chains_ = std::make_unique<FillChains>();
    chaining_ = true;
    pieces_.clear();
}

} // namespace kvx
