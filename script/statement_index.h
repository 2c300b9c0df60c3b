// Where each statement of a decompiler's list stands, for the structuring
// passes. They look statements up by offset and by kind from a given node,
// again and again; walking the list each time costs the square of its
// length on large or obfuscated scripts. The index cuts the list into runs
// of consecutive nodes and keeps, for each run, its offset bounds and the
// kinds it holds, so a search skips whole runs. The answers are exactly
// those of walking the list, whatever order the offsets are in.
//
// Every change to the list, to a kind or to an offset while the index lives
// goes through it.
#pragma once

#include "script/statement.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

// A set of statement kinds, one bit each.
namespace kvx {

class StatementKindSet {
public:
    static constexpr int kBits = 41;

    constexpr StatementKindSet() = default;
    constexpr StatementKindSet(std::initializer_list<StatementKind> kinds)
    {
        for (StatementKind kind : kinds) bits_ |= uint64_t{1} << Bit(kind);
    }
    // Every kind that ends a block, SK_ELSE and SK_ELSE_IF among them.
    static StatementKindSet Closing();
    // Every kind but these.
    constexpr StatementKindSet Complement() const
    {
        StatementKindSet other;
        other.bits_ = ~bits_ & ((uint64_t{1} << kBits) - 1);
        return other;
    }
    constexpr bool Has(uint16_t kind) const { return (bits_ >> Bit(kind)) & 1; }
    constexpr bool Meets(uint64_t kindBits) const { return (bits_ & kindBits) != 0; }

    // 0 and 1 for the two plain kinds, 2 to 39 for the block kinds, 40 for any other value.
    static constexpr int Bit(uint16_t kind)
    {
        if (kind <= SK_PLAIN) return kind;
        if (kind >= SK_BLOCK && kind <= SK_END_DEFAULT) return kind - SK_BLOCK + 2;
        return kBits - 1;
    }

private:
    uint64_t bits_ = 0;
};

class StatementIndex {
public:
    using Node = StatementList::iterator;

    explicit StatementIndex(StatementList& list);
    ~StatementIndex();
    StatementIndex(const StatementIndex&) = delete;
    StatementIndex& operator=(const StatementIndex&) = delete;

    // The first node from `from` on (itself included) whose offset is not below `offset`.
    Node FirstAtOrAfter(Node from, uint32_t offset);
    // The last node before `before` whose offset is below `offset`; the list end when none is.
    Node LastBelowBefore(Node before, uint32_t offset);
    // The first node from `from` on (itself included) of a kind in the set.
    Node FirstOfKinds(Node from, StatementKindSet kinds);
    // The last node before `before` of a kind in the set; the list end when none is.
    Node LastOfKindsBefore(Node before, StatementKindSet kinds);
    // `a` stands before `b`; the list end stands after every node.
    bool Precedes(Node a, Node b);
    // The nodes and runs the searches have looked at so far.
    uint64_t Steps() const { return steps_; }

    // The list changes: insert, unlink or move a node only through these.
    Node InsertBefore(Node position, std::unique_ptr<CSWFStatement> statement);
    // Unlinks the node and hands its statement over.
    std::unique_ptr<CSWFStatement> Remove(Node node);
    void MoveBefore(Node node, Node position);
    void SetKind(Node node, StatementKind kind);
    void SetOffset(Node node, uint32_t offset);

private:
    struct Run;

    Run& RunOf(Node node);
    // The node after the run's last one.
    Node RunEnd(const Run& run) const;
    void Count(Run& run, const CSWFStatement& statement, int delta);
    // Offset bounds of a run, recomputed when a removal or change left them stale.
    void RefreshBounds(Run& run);
    void Joined(Node node);
    void Leaving(Node node);
    void Split(Run& run);
    // Maps every node to its run, once the list holds more than one.
    void MapNodes();
    void Renumber(size_t from);

    StatementList& list_;
    // Runs in list order; each is a stretch of consecutive nodes.
    std::vector<std::unique_ptr<Run>> runs_;
    // A list of one run (most are that short) needs no map: its nodes all
    // belong to it.
    std::unordered_map<const CSWFStatement*, Run*> runOf_;
    bool mapped_ = false;
    // Runs longer than twice this are split.
    size_t runLength_;
    uint64_t steps_ = 0;
};

} // namespace kvx
