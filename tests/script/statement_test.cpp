/*
 * Checks how a statement is sorted by its kind into block openers and closers, and how its code
 * and offsets answer the jump and position questions. The expected kinds are written out here as
 * plain numbers rather than read from the kind table, so a changed pairing in that table shows up
 * as a failure. The cases build their own statements and share no state.
 */
#include "operand_builders.h"

#include "script/statement.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace kvx {

namespace {

using test::Binary;
using test::Value;

TEST(StatementKinds, OpeningClosingAndPairsFollowTheKindTable)
{
    const std::set<uint16_t> opening = {128, 130, 132, 134, 135, 139, 143, 144, 146, 147, 148, 152, 154, 156, 158, 160, 162, 164};
    const std::set<uint16_t> closing = {129, 131, 133, 136, 140, 141, 142, 145, 149, 150, 151, 153, 155, 157, 159, 161, 163, 165};
    // A kind may close one block part and still have a closing kind: 140 and 141 are in the
    // closing set, yet give 142 just as the opener 139 does. Openers can also share a closer, as
    // 134 and 135 share 136.
    const std::pair<uint16_t, uint16_t> pairs[] = {
        {128, 129}, {130, 131}, {132, 133}, {134, 136}, {135, 136}, {139, 142}, {140, 142}, {141, 142}, {143, 145},
        {144, 145}, {146, 149}, {147, 150}, {148, 151}, {152, 153}, {154, 155}, {156, 157}, {158, 159}, {160, 161},
        {162, 163}, {164, 165}};
    std::map<uint16_t, uint16_t> closingOf(std::begin(pairs), std::end(pairs));
    // The counter is wider than a kind because a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would not end. Kinds without a pair, such as 129, must give 0.
    for (uint32_t kind = 0; kind <= 0xFFFF; ++kind) {
        CSWFStatement statement(static_cast<StatementKind>(kind), 0, 0, "", 0);
        EXPECT_EQ(statement.IsBlockOpen(), opening.count(kind) == 1) << kind;
        EXPECT_EQ(statement.IsBlockClose(), closing.count(kind) == 1) << kind;
        EXPECT_EQ(GetClosingKind(static_cast<uint16_t>(kind)), closingOf.count(kind) ? closingOf[kind] : 0) << kind;
    }
    EXPECT_EQ(std::size(kStatementKinds), 40u);
    EXPECT_STREQ(FindStatementKind(SK_END_TELL_TARGET)->name, "SK_END_TELL_TARGET");
    EXPECT_EQ(FindStatementKind(2), nullptr);
}

TEST(Statements, PlainConstructorAndDefaults)
{
    // With no StatementKind in front, the arguments are code, offset, text and target offset, and
    // the kind falls back to SK_PLAIN.
    CSWFStatement statement(0x96, 12, "x = 1;", 20);
    EXPECT_EQ(statement.kind, SK_PLAIN);
    EXPECT_EQ(statement.code, 0x96);
    EXPECT_EQ(statement.GetText(), "x = 1;");
    EXPECT_EQ(statement.endOffset, 0u);
    EXPECT_EQ(statement.closingStatement, nullptr);
    EXPECT_TRUE(statement.children.empty());
}

TEST(Statements, JumpsAndOffsetComparisonsAreUnsigned)
{
    CSWFStatement forward(0x99, 10, "", 30);
    // Read as signed, 0xFFFFFFF0 would be -16 and the jump to 5 would look like a forward one.
    CSWFStatement backward(0x99, 0xFFFFFFF0u, "", 5);
    EXPECT_TRUE(forward.IsForwardJump());
    EXPECT_FALSE(forward.IsBackwardJump());
    EXPECT_TRUE(backward.IsBackwardJump());
    EXPECT_FALSE(backward.IsForwardJump());

    // The statement stands at 10, so "before" means 10 < other. The last row would flip if the
    // offsets were compared as signed, where 0xFFFFFFFF is -1.
    const std::tuple<uint32_t, bool, bool, bool, bool, bool, bool> cases[] = {
        // other, before, after, at or before, at or after, at, not at
        {9, false, true, false, true, false, true},
        {10, false, false, true, true, true, false},
        {11, true, false, true, false, false, true},
        {0xFFFFFFFFu, true, false, true, false, false, true},
    };
    for (const auto& [other, before, after, atOrBefore, atOrAfter, at, notAt] : cases) {
        EXPECT_EQ(forward.IsBefore(other), before) << other;
        EXPECT_EQ(forward.IsAfter(other), after) << other;
        EXPECT_EQ(forward.IsAtOrBefore(other), atOrBefore) << other;
        EXPECT_EQ(forward.IsAtOrAfter(other), atOrAfter) << other;
        EXPECT_EQ(forward.IsAt(other), at) << other;
        EXPECT_EQ(forward.IsNotAt(other), notAt) << other;
    }
}

TEST(Statements, ConditionalBranchCodes)
{
    for (uint16_t code = 0; code < 0x100; ++code) {
        CSWFStatement statement(code, 0, "", 0);
        // 0x10 lies between the two ranges and must not count as a conditional branch.
        const bool expected = (code >= 0x0C && code <= 0x0F) || (code >= 0x11 && code <= 0x1A);
        EXPECT_EQ(statement.IsConditionalBranch(), expected) << code;
    }
}


} // namespace

} // namespace kvx
