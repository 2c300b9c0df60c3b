/*
 * Answers searches over the statement list by walking the rest of the starting run node by node,
 * then testing each further run's summary before entering it. Changes go through Count, which
 * keeps kind counts exact at once but only marks offset bounds as stale; an offset search repairs
 * them when it next tests that run. Joined and Leaving keep the run borders right as nodes come
 * and go, splitting runs that grow too long and dropping empty ones. The searches add their cost
 * to steps_.
 */
#include "script/statement_index.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace kvx {

namespace {

// Keeps short lists in a single run, which needs no map.
constexpr size_t kShortestRun = 32;

} // namespace

// Summary of one stretch of nodes. It stores only its first node; its end is the next run's first,
// so moving one border changes two runs.
struct StatementIndex::Run {
    StatementList::iterator first;
    size_t size = 0;
    // Place in runs_.
    size_t number = 0;
    // The bounds start inverted, so the first statement counted sets both.
    uint32_t lowest = UINT32_MAX;
    uint32_t highest = 0;
    // Stale bounds can be too wide but never too narrow, since additions still widen them.
    bool boundsStale = false;
    // Bit b is set when kindCounts[b] is not 0.
    uint64_t kindBits = 0;
    // Counts are needed beside the bits because a bit may be cleared only when the last statement
    // of its kind leaves.
    std::array<uint32_t, StatementKindSet::kBits> kindCounts{};
};

StatementKindSet StatementKindSet::Closing()
{
    StatementKindSet set;
    for (const StatementKindInfo& info : kStatementKinds)
        if (info.role & StatementKindInfo::kCloses) set.bits_ |= uint64_t{1} << Bit(info.kind);
    return set;
}

// A run length near the square root balances the runs to test against the nodes to walk within
// one: 10000 statements give 100 runs of 100, while up to 1024 statements keep the minimum of 32.
StatementIndex::StatementIndex(StatementList& list)
    : list_(list), runLength_(std::max(kShortestRun, static_cast<size_t>(std::sqrt(double(list.size())))))
{
    for (Node node = list_.begin(); node != list_.end(); ++node) {
        if (runs_.empty() || runs_.back()->size >= runLength_) {
            runs_.push_back(std::make_unique<Run>());
            runs_.back()->first = node;
            runs_.back()->number = runs_.size() - 1;
        }
        Count(*runs_.back(), **node, 1);
    }
    if (runs_.size() > 1) MapNodes();
}

StatementIndex::~StatementIndex() = default;

void StatementIndex::MapNodes()
{
    runOf_.reserve(list_.size());
    for (const auto& run : runs_)
        for (Node node = run->first, end = RunEnd(*run); node != end; ++node) runOf_.emplace(node->get(), run.get());
    mapped_ = true;
}

// The node must be in the list and not its end, which holds no statement to look up.
StatementIndex::Run& StatementIndex::RunOf(Node node)
{
    if (mapped_) return *runOf_.at(node->get());
    assert(!runs_.empty());
    return *runs_.front();
}

StatementIndex::Node StatementIndex::RunEnd(const Run& run) const
{
    return run.number + 1 < runs_.size() ? runs_[run.number + 1]->first : list_.end();
}

// Adds (delta 1) or takes away (delta -1) one statement in the summary. It reads the statement's
// current kind and offset, so it must be called with -1 before either changes and with 1
// afterwards.
void StatementIndex::Count(Run& run, const CSWFStatement& statement, int delta)
{
    const int bit = StatementKindSet::Bit(statement.kind);
    uint32_t& count = run.kindCounts[bit];
    count += delta;
    if (count == 0)
        run.kindBits &= ~(uint64_t{1} << bit);
    else
        run.kindBits |= uint64_t{1} << bit;
    run.size += delta;
    if (delta > 0) {
        run.lowest = std::min(run.lowest, statement.offset);
        run.highest = std::max(run.highest, statement.offset);
    } else if (statement.offset == run.lowest || statement.offset == run.highest) {
        // Another statement may share this offset or a new extreme may lie further in; only a walk
        // can tell, and it is put off until the bounds are needed.
        run.boundsStale = true;
    }
}

void StatementIndex::RefreshBounds(Run& run)
{
    if (!run.boundsStale) return;
    run.lowest = UINT32_MAX;
    run.highest = 0;
    // This walk counts as steps too, so the searches' reported cost includes the repairs.
    for (Node node = run.first, end = RunEnd(run); node != end; ++node, ++steps_) {
        run.lowest = std::min(run.lowest, (*node)->offset);
        run.highest = std::max(run.highest, (*node)->offset);
    }
    run.boundsStale = false;
}

namespace {

// The first node from `from` on that passes the node test, looking inside a
// later run only when its summary says it may hold one.
// Adds every node and run looked at to `steps`.
template <typename Runs, typename RunEndOf, typename NodeTest, typename RunTest>
StatementList::iterator ScanForward(StatementList::iterator from, size_t runNumber, const Runs& runs,
                                    StatementList::iterator listEnd, RunEndOf runEnd, NodeTest nodeTest,
                                    RunTest runTest, uint64_t& steps)
{
    // The starting run is walked without its summary, because a match there may stand before
    // `from`.
    for (StatementList::iterator node = from, end = runEnd(*runs[runNumber]); node != end; ++node, ++steps)
        if (nodeTest(**node)) return node;
    for (size_t i = runNumber + 1; i < runs.size(); ++i) {
        ++steps;
        if (!runTest(*runs[i])) continue;
        for (StatementList::iterator node = runs[i]->first, end = runEnd(*runs[i]); node != end; ++node, ++steps)
            if (nodeTest(**node)) return node;
    }
    return listEnd;
}

// The last node before `before` that passes the node test.
template <typename Runs, typename RunEndOf, typename NodeTest, typename RunTest>
StatementList::iterator ScanBackward(StatementList::iterator before, size_t runNumber, const Runs& runs,
                                     StatementList::iterator listEnd, RunEndOf runEnd, NodeTest nodeTest,
                                     RunTest runTest, uint64_t& steps)
{
    // Steps back before testing, so `before` itself is never tested and may be the list end.
    for (StatementList::iterator node = before; node != runs[runNumber]->first; ++steps)
        if (nodeTest(**--node)) return node;
    for (size_t i = runNumber; i-- > 0;) {
        ++steps;
        if (!runTest(*runs[i])) continue;
        for (StatementList::iterator node = runEnd(*runs[i]); node != runs[i]->first; ++steps)
            if (nodeTest(**--node)) return node;
    }
    return listEnd;
}

} // namespace

StatementIndex::Node StatementIndex::FirstAtOrAfter(Node from, uint32_t offset)
{
    // The list end belongs to no run, so RunOf must not see it.
    if (from == list_.end()) return from;
    return ScanForward(
        from, RunOf(from).number, runs_, list_.end(), [this](const Run& run) { return RunEnd(run); },
        [offset](const CSWFStatement& s) { return s.offset >= offset; },
        [this, offset](Run& run) {
            RefreshBounds(run);
            // The highest offset is enough to decide: at 50, a search for 40 enters the run, and
            // one for 60 skips it. This holds for unordered offsets as well.
            return run.highest >= offset;
        },
        steps_);
}

StatementIndex::Node StatementIndex::LastBelowBefore(Node before, uint32_t offset)
{
    if (runs_.empty()) return list_.end();
    // The list end stands after the last run, so the walk begins there.
    const size_t runNumber = before == list_.end() ? runs_.size() - 1 : RunOf(before).number;
    return ScanBackward(
        before, runNumber, runs_, list_.end(), [this](const Run& run) { return RunEnd(run); },
        [offset](const CSWFStatement& s) { return s.offset < offset; },
        [this, offset](Run& run) {
            RefreshBounds(run);
            return run.lowest < offset;
        },
        steps_);
}

StatementIndex::Node StatementIndex::FirstOfKinds(Node from, StatementKindSet kinds)
{
    if (from == list_.end()) return from;
    return ScanForward(
        from, RunOf(from).number, runs_, list_.end(), [this](const Run& run) { return RunEnd(run); },
        [kinds](const CSWFStatement& s) { return kinds.Has(s.kind); },
        [kinds](const Run& run) { return kinds.Meets(run.kindBits); },
        steps_);
}

StatementIndex::Node StatementIndex::LastOfKindsBefore(Node before, StatementKindSet kinds)
{
    if (runs_.empty()) return list_.end();
    const size_t runNumber = before == list_.end() ? runs_.size() - 1 : RunOf(before).number;
    return ScanBackward(
        before, runNumber, runs_, list_.end(), [this](const Run& run) { return RunEnd(run); },
        [kinds](const CSWFStatement& s) { return kinds.Has(s.kind); },
        [kinds](const Run& run) { return kinds.Meets(run.kindBits); },
        steps_);
}

bool StatementIndex::Precedes(Node a, Node b)
{
    if (a == b || a == list_.end()) return false;
    if (b == list_.end()) return true;
    const Run& runA = RunOf(a);
    const Run& runB = RunOf(b);
    if (runA.number != runB.number) return runA.number < runB.number;
    // Within one run only a walk shows the order; reaching the run's end means b stands before a.
    for (Node node = a, end = RunEnd(runA); node != end; ++node, ++steps_)
        if (node == b) return true;
    return false;
}

StatementIndex::Node StatementIndex::InsertBefore(Node position, std::unique_ptr<CSWFStatement> statement)
{
    const Node node = list_.insert(position, std::move(statement));
    Joined(node);
    return node;
}

std::unique_ptr<CSWFStatement> StatementIndex::Remove(Node node)
{
    Leaving(node);
    std::unique_ptr<CSWFStatement> statement = std::move(*node);
    list_.erase(node);
    return statement;
}

void StatementIndex::MoveBefore(Node node, Node position)
{
    // Moving a node before itself changes nothing, and past this point `position` must still
    // belong to a run.
    if (node == position) return;
    Leaving(node);
    // Splicing keeps the node's iterator and statement valid, so only the summaries and the map
    // need updating.
    list_.splice(position, list_, node);
    Joined(node);
}

void StatementIndex::SetKind(Node node, StatementKind kind)
{
    // The run stays even if its size passes through 0 here, as only Leaving removes runs.
    Run& run = RunOf(node);
    Count(run, **node, -1);
    (*node)->kind = kind;
    Count(run, **node, 1);
}

void StatementIndex::SetOffset(Node node, uint32_t offset)
{
    Run& run = RunOf(node);
    Count(run, **node, -1);
    (*node)->offset = offset;
    Count(run, **node, 1);
}

// A new node joins the run of the node after it, or the last run at the list end.
void StatementIndex::Joined(Node node)
{
    const Node next = std::next(node);
    if (runs_.empty()) {
        runs_.push_back(std::make_unique<Run>());
        runs_.back()->first = node;
    }
    Run& run = next == list_.end() ? *runs_.back() : RunOf(next);
    // A node put before the run's first one becomes the new first, which also moves the end of the
    // run before it.
    if (run.first == next) run.first = node;
    if (mapped_) runOf_[node->get()] = &run;
    Count(run, **node, 1);
    // With a run length of 32, the 65th statement splits the run into 32 and 33.
    if (run.size > 2 * runLength_) Split(run);
}

// Must run while the node is still linked, since std::next has to find the run's new first node.
void StatementIndex::Leaving(Node node)
{
    Run& run = RunOf(node);
    Count(run, **node, -1);
    if (mapped_) runOf_.erase(node->get());
    if (run.size == 0) {
        // Erasing the run destroys it, so its number is saved first.
        const size_t number = run.number;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(number));
        Renumber(number);
    } else if (run.first == node) {
        run.first = std::next(node);
    }
}

void StatementIndex::Split(Run& run)
{
    // Two runs need the map, which from then on is kept up even if the list shrinks back to one.
    if (!mapped_) MapNodes();
    auto second = std::make_unique<Run>();
    second->first = std::next(run.first, static_cast<std::ptrdiff_t>(runLength_));
    // Taken before the new run is inserted; afterwards RunEnd would give the new run's first node.
    const Node end = RunEnd(run);
    for (Node node = second->first; node != end; ++node) {
        Count(run, **node, -1);
        Count(*second, **node, 1);
        runOf_[node->get()] = second.get();
    }
    const size_t number = run.number + 1;
    // The map's pointers survive the shift, because the vector holds owning pointers and the runs
    // themselves stay in place.
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(number), std::move(second));
    Renumber(number);
}

// RunEnd and Precedes rely on each number matching its place, so this must follow every insertion
// or removal inside runs_.
void StatementIndex::Renumber(size_t from)
{
    for (size_t i = from; i < runs_.size(); ++i) runs_[i]->number = i;
}

} // namespace kvx
