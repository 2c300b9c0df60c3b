// The index over a statement list answers exactly as walking the list does,
// whatever order the offsets are in and however the list was changed.
#include "script/statement_index.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace kvx {

namespace {

using Node = StatementList::iterator;

constexpr StatementKind kKinds[] = {SK_HIDDEN, SK_PLAIN, SK_IF, SK_END_IF, SK_WHILE, SK_END_WHILE, SK_ELSE};

// The plain walks are the reference for the index. This one may answer with the starting node
// itself, and gives the end when nothing matches.
Node WalkFirstAtOrAfter(StatementList& list, Node from, uint32_t offset)
{
    while (from != list.end() && (*from)->offset < offset) ++from;
    return from;
}

// The step back comes before the test, so the starting node is never its own answer. The end
// stands for no match, since the beginning can be a real answer.
Node WalkLastBelowBefore(StatementList& list, Node before, uint32_t offset)
{
    while (before != list.begin())
        if ((*--before)->offset < offset) return before;
    return list.end();
}

Node WalkFirstOfKinds(StatementList& list, Node from, StatementKindSet kinds)
{
    while (from != list.end() && !kinds.Has((*from)->kind)) ++from;
    return from;
}

// Like the walk by offset, this leaves out the starting node.
Node WalkLastOfKindsBefore(StatementList& list, Node before, StatementKindSet kinds)
{
    while (before != list.begin())
        if (kinds.Has((*--before)->kind)) return before;
    return list.end();
}

// Random lists, nodes and questions, each answer checked against the walk.
class IndexCheck {
public:
    explicit IndexCheck(uint32_t seed) : random_(seed) {}

    // The bound must not be 0, because it is used as a divisor.
    uint32_t Number(uint32_t below) { return static_cast<uint32_t>(random_() % below); }
    StatementKind Kind() { return kKinds[Number(std::size(kKinds))]; }
    std::unique_ptr<CSWFStatement> Statement(uint32_t offset)
    {
        return std::make_unique<CSWFStatement>(Kind(), 0, offset, "", 0);
    }
    // A node of the list, or its end.
    Node Pick(StatementList& list)
    {
        // One more choice than there are nodes: drawing the size itself walks to the end. An empty
        // list therefore gives its end.
        uint32_t at = Number(static_cast<uint32_t>(list.size() + 1));
        Node node = list.begin();
        while (at-- > 0) ++node;
        return node;
    }
    void AnswersAsTheWalk(StatementIndex& index, StatementList& list)
    {
        // The statements' offsets stay below 3000, so some questions lie past all of them and must
        // be answered with the end.
        const uint32_t offset = Number(3200);
        const StatementKindSet kinds{Kind(), Kind()};
        const Node from = Pick(list);
        ASSERT_EQ(index.FirstAtOrAfter(from, offset), WalkFirstAtOrAfter(list, from, offset));
        ASSERT_EQ(index.LastBelowBefore(from, offset), WalkLastBelowBefore(list, from, offset));
        ASSERT_EQ(index.FirstOfKinds(from, kinds), WalkFirstOfKinds(list, from, kinds));
        ASSERT_EQ(index.LastOfKindsBefore(from, kinds), WalkLastOfKindsBefore(list, from, kinds));
        const Node other = Pick(list);
        // Compares places counted from the beginning, where the end comes after each node. A
        // position does not precede itself.
        const bool before = std::distance(list.begin(), from) < std::distance(list.begin(), other) ||
                            (from != list.end() && other == list.end());
        ASSERT_EQ(index.Precedes(from, other), before && from != other);
    }

    // One change of the list, its kinds or its offsets, through the index.
    void Edit(StatementIndex& index, StatementList& list)
    {
        // The node drawn may be the end. Inserting before it is valid, but the other edits need a
        // real statement and are skipped then. A move may also go to the end or to the node's own
        // place.
        Node node = Pick(list);
        switch (Number(5)) {
        case 0: index.InsertBefore(node, Statement(Number(3000))); break;
        case 1:
            if (node != list.end()) index.Remove(node);
            break;
        case 2:
            if (node != list.end()) index.MoveBefore(node, Pick(list));
            break;
        case 3:
            if (node != list.end()) index.SetKind(node, Kind());
            break;
        default:
            if (node != list.end()) index.SetOffset(node, Number(3000));
            break;
        }
    }

private:
    std::mt19937 random_;
};

TEST(StatementIndex, AnswersAsTheWalkThroughEdits)
{
    IndexCheck check(7);
    for (int round = 0; round < 20; ++round) {
        StatementList list;
        // Mostly rising offsets, with dips, as the passes leave them.
        for (uint32_t i = 0; i < 300 + check.Number(700); ++i)
            list.push_back(check.Statement(check.Number(8) ? i * 3 : check.Number(3000)));
        // The index is made over the filled list, and from here on the list changes only through
        // it.
        StatementIndex index(list);
        for (int step = 0; step < 400; ++step) {
            // A failed ASSERT leaves only the helper it is in, so this wrapper is needed to stop
            // the test at the first wrong answer.
            ASSERT_NO_FATAL_FAILURE(check.AnswersAsTheWalk(index, list));
            check.Edit(index, list);
        }
    }
}

// A short list is one run, edited in every way; grown, it splits into
// several; emptied and grown again, it still answers as the walk.
TEST(StatementIndex, AShortListGrowsIntoRunsAndShrinksBack)
{
    IndexCheck check(11);
    StatementList list;
    for (uint32_t i = 0; i < 3; ++i) list.push_back(check.Statement(i * 3));
    StatementIndex index(list);
    // The second pass starts with the list emptied by the first and the same index still in use.
    for (int pass = 0; pass < 2; ++pass) {
        // The insertion adds one statement and the random edit removes at most one, so a round
        // never shrinks the list.
        while (list.size() < 200) {
            index.InsertBefore(check.Pick(list), check.Statement(check.Number(3000)));
            check.Edit(index, list);
            ASSERT_NO_FATAL_FAILURE(check.AnswersAsTheWalk(index, list));
        }
        while (!list.empty()) {
            Node node = check.Pick(list);
            // The end cannot be removed, so the first statement goes instead. Each round thus
            // removes exactly one and the loop ends.
            if (node == list.end()) node = list.begin();
            index.Remove(node);
            ASSERT_NO_FATAL_FAILURE(check.AnswersAsTheWalk(index, list));
        }
    }
}

TEST(StatementIndex, EmptyListAndClosingKinds)
{
    StatementList list;
    StatementIndex index(list);
    EXPECT_EQ(index.FirstAtOrAfter(list.end(), 0), list.end());
    EXPECT_EQ(index.LastBelowBefore(list.end(), 10), list.end());
    EXPECT_EQ(index.LastOfKindsBefore(list.end(), StatementKindSet{SK_PLAIN}), list.end());
    // Insertion returns the new statement's position, which in the empty list is also the
    // beginning.
    const Node first = index.InsertBefore(list.end(), std::make_unique<CSWFStatement>(SK_END_IF, 0, 4, "", 0));
    EXPECT_EQ(index.FirstOfKinds(list.begin(), StatementKindSet::Closing()), first);
    // The only statement is of a closing kind, so the complement of that set finds nothing.
    EXPECT_EQ(index.FirstOfKinds(list.begin(), StatementKindSet::Closing().Complement()), list.end());
    // An else counts as closing, while an if only opens.
    EXPECT_TRUE(StatementKindSet::Closing().Has(SK_ELSE));
    EXPECT_FALSE(StatementKindSet::Closing().Has(SK_IF));
}

} // namespace

} // namespace kvx
