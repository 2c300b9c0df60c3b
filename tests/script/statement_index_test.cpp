// The index over a statement list answers exactly as walking the list does,
// whatever order the offsets are in and however the list was changed.
#include "script/statement_index.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace {

using Node = StatementList::iterator;

constexpr StatementKind kKinds[] = {SK_HIDDEN, SK_PLAIN, SK_IF, SK_END_IF, SK_WHILE, SK_END_WHILE, SK_ELSE};

Node WalkFirstAtOrAfter(StatementList& list, Node from, uint32_t offset)
{
    while (from != list.end() && (*from)->offset < offset) ++from;
    return from;
}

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

Node WalkLastOfKindsBefore(StatementList& list, Node before, StatementKindSet kinds)
{
    while (before != list.begin())
        if (kinds.Has((*--before)->kind)) return before;
    return list.end();
}

TEST(StatementIndex, AnswersAsTheWalkThroughEdits)
{
    std::mt19937 random(7);
    auto number = [&random](uint32_t below) { return static_cast<uint32_t>(random() % below); };
    auto kind = [&] { return kKinds[number(std::size(kKinds))]; };
    for (int round = 0; round < 20; ++round) {
        StatementList list;
        // Mostly rising offsets, with dips, as the passes leave them.
        for (uint32_t i = 0; i < 300 + number(700); ++i)
            list.push_back(std::make_unique<CSWFStatement>(kind(), 0, number(8) ? i * 3 : number(3000), "", 0));
        StatementIndex index(list);
        std::vector<Node> nodes;
        auto pick = [&] {
            nodes.clear();
            for (Node node = list.begin(); node != list.end(); ++node) nodes.push_back(node);
            nodes.push_back(list.end());
            return nodes[number(static_cast<uint32_t>(nodes.size()))];
        };
        for (int step = 0; step < 400; ++step) {
            const uint32_t offset = number(3200);
            const StatementKindSet kinds{kind(), kind()};
            const Node from = pick();
            ASSERT_EQ(index.FirstAtOrAfter(from, offset), WalkFirstAtOrAfter(list, from, offset));
            ASSERT_EQ(index.LastBelowBefore(from, offset), WalkLastBelowBefore(list, from, offset));
            ASSERT_EQ(index.FirstOfKinds(from, kinds), WalkFirstOfKinds(list, from, kinds));
            ASSERT_EQ(index.LastOfKindsBefore(from, kinds), WalkLastOfKindsBefore(list, from, kinds));
            const Node other = pick();
            const bool before = std::distance(list.begin(), from) < std::distance(list.begin(), other) ||
                                (from != list.end() && other == list.end());
            ASSERT_EQ(index.Precedes(from, other), before && from != other);

            switch (number(5)) {
            case 0: index.InsertBefore(pick(), std::make_unique<CSWFStatement>(kind(), 0, number(3000), "", 0)); break;
            case 1:
                if (Node node = pick(); node != list.end()) index.Remove(node);
                break;
            case 2:
                if (Node node = pick(); node != list.end()) index.MoveBefore(node, pick());
                break;
            case 3:
                if (Node node = pick(); node != list.end()) index.SetKind(node, kind());
                break;
            default:
                if (Node node = pick(); node != list.end()) index.SetOffset(node, number(3000));
                break;
            }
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
    const Node first = index.InsertBefore(list.end(), std::make_unique<CSWFStatement>(SK_END_IF, 0, 4, "", 0));
    EXPECT_EQ(index.FirstOfKinds(list.begin(), StatementKindSet::Closing()), first);
    EXPECT_EQ(index.FirstOfKinds(list.begin(), StatementKindSet::Closing().Complement()), list.end());
    EXPECT_TRUE(StatementKindSet::Closing().Has(SK_ELSE));
    EXPECT_FALSE(StatementKindSet::Closing().Has(SK_IF));
}

} // namespace
