#include "decompiler_probe.h"

#include "as2/action_table.h"
#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "util/limits.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using V = test::PushValue;
using Strings = std::vector<std::string>;

// The expression the code leaves on top of the stack.
std::string TopText(const ActionAsm& code, int swfVersion = 6)
{
    // An empty stack gives "<empty>", which no expected text equals, so such a test fails with a
    // readable message. Only the top operand is returned; anything left below it goes unnoticed
    // here.
    DecompilerProbe probe(code.Bytes(), swfVersion);
    probe.Decompile(true);
    return probe.operandStack.empty() ? "<empty>" : probe.operandStack.back()->text;
}

TEST(OperatorActions, EachActionWritesItsOperator)
{
    // The right operand is the last one pushed. A string there shows whether the action quotes its
    // operands, while the number on the left reads the same either way.
    for (const As2OperatorAction& row : kAs2OperatorActions) {
        const std::string symbol(OperatorText(row.op));
        ActionAsm code;
        if (row.unary) {
            code.Push({V::Str("x")}).Op(row.code);
            EXPECT_EQ(TopText(code), symbol + "\"x\"") << As2ActionNames()[row.code];
        } else {
            // The SWF 4 operators print string operands unquoted.
            code.Push({V::Int(7), V::Str("x")}).Op(row.code);
            // The flag unquoteOrPrefix is read for binary rows only: set, it expects 7 followed by
            // a bare x, and clear, by "x" in quotes.
            const std::string right = row.unquoteOrPrefix ? "x" : "\"x\"";
            EXPECT_EQ(TopText(code), "7 " + symbol + " " + right) << As2ActionNames()[row.code];
        }
    }
}

TEST(OperatorActions, ParenthesesFollowPrecedence)
{
    // Push order decides the tree. With 1, 2, 3 pushed at once, the first Subtract takes 2 and 3,
    // so the text needs parentheses: 1 - (2 - 3). With 3 pushed after the first Subtract the tree
    // leans left and needs none. The case ending in "<= 3" goes through two rewrites: 3 < sum
    // becomes sum > 3, and Not turns that into sum <= 3.
    const std::pair<ActionAsm, const char*> cases[] = {
        {ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kAdd2).Push({V::Int(3)}).Op(kMultiply), "(1 + 2) * 3"},
        {ActionAsm().Push({V::Int(1), V::Int(2), V::Int(3)}).Op(kMultiply).Op(kAdd2), "1 + 2 * 3"},
        {ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kSubtract).Push({V::Int(3)}).Op(kSubtract), "1 - 2 - 3"},
        {ActionAsm().Push({V::Int(1), V::Int(2), V::Int(3)}).Op(kSubtract).Op(kSubtract), "1 - (2 - 3)"},
        {ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kAdd2).Op(kNot), "!(1 + 2)"},
        {ActionAsm().Push({V::Int(1)}).Op(0x50), "++1"},
        // A chain of sums read again by the nodes above it.
        {ActionAsm().Push({V::Int(3), V::Int(1), V::Int(2)}).Op(kAdd2).Push({V::Str("x")}).Op(kAdd2).Op(kLess2).Op(kNot),
         "1 + 2 + \"x\" <= 3"},
        {ActionAsm().Push({V::Int(9), V::Int(1), V::Int(2)}).Op(kAdd2).Push({V::Int(3)}).Op(kAdd2).Op(kSubtract),
         "9 - (1 + 2 + 3)"},
        {ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kAdd2).Push({V::Int(3)}).Op(kAdd2).Op(0x50), "++(1 + 2 + 3)"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(TopText(code), text);
}

TEST(OperatorActions, SubtractionFromZeroIsANegation)
{
    // The zero may also be the string "0", as in this version 4 run, and x prints without quotes
    // because Subtract leaves string operands bare.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Str("0"), V::Str("x")}).Op(kSubtract), 4), "-x");
    // A compound right side keeps its parentheses, since -1 + 2 would negate the 1 alone.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(0), V::Int(1), V::Int(2)}).Op(kAdd2).Op(kSubtract)), "-(1 + 2)");
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(0), V::Int(1), V::Int(2)}).Op(kSubtract).Op(kSubtract)), "-(1 - 2)");
    DecompilerProbe probe(ActionAsm().Push({V::Int(0), V::Int(5)}).Op(kSubtract).Bytes());
    probe.Decompile(true);
    // Folding 0 - 5 into a negation leaves no flag on the resulting operand.
    EXPECT_EQ(probe.operandStack.back()->flags, 0);
}

TEST(OperatorActions, ComparisonsAreSimplified)
{
    // A literal on the left moves to the right; a negated comparison flips.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(3), V::Int(1), V::Int(2)}).Op(kAdd2).Op(kLess2)), "1 + 2 > 3");
    // With literals on both sides nothing is swapped; Not only turns < into >=.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kLess2).Op(kNot)), "1 >= 2");
    // The second Not flips the operator back, so no "!" piles up in front.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kLess2).Op(kNot).Op(kNot)), "1 < 2");
    // === keeps its sides: it marks switch cases.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(3), V::Int(1), V::Int(2)}).Op(kAdd2).Op(kStrictEquals)),
              "3 === 1 + 2");
}

TEST(OperatorActions, HtmlModeWritesOperatorsAsEntities)
{
    // The operator text is escaped while the expression is built, so the mode has to be set before
    // TopText runs.
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(0x60)), "1 &amp; 2");
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(0x64)), "1 &gt;&gt; 2");
}

TEST(OperatorActions, MissingOperandsReadAsNull)
{
    // An empty stack is no error: each operand the action asks for reads as null, on both sides of
    // a binary operator.
    EXPECT_EQ(TopText(ActionAsm().Op(kAdd2)), "null + null");
    EXPECT_EQ(TopText(ActionAsm().Op(kNot)), "!null");
}

TEST(FunctionStyleActions, EachActionCallsItsFunction)
{
    for (const As2FunctionStyleAction& row : kAs2FunctionStyleActions) {
        // These rows take their argument count from the stack and would need an extra push; the
        // FLCmd test below covers that form.
        if (row.arguments == kCountFromOperand) continue;
        ActionAsm code;
        std::vector<std::string> pushed;
        code.Push({V::Int(99)}); // stays below the arguments
        for (int i = 0; i < row.arguments; ++i) {
            code.Push({V::Int(i + 1)});
            pushed.push_back(std::to_string(i + 1));
        }
        code.Op(row.code);
        // The first popped argument is the last pushed one.
        std::vector<std::string> ordered(pushed.rbegin(), pushed.rend());
        // For pushes 1 and 2, the action pops 2 first. A row with firstPoppedFirst prints name(2,
        // 1); without it the push order is kept and name(1, 2) is expected.
        if (!row.firstPoppedFirst) ordered = pushed;
        std::string expected = std::string(row.name) + "(";
        for (size_t i = 0; i < ordered.size(); ++i) expected += (i ? ", " : "") + ordered[i];
        expected += ")";
        DecompilerProbe probe(code.Bytes());
        probe.Decompile(true);
        // The untouched 99 proves that the action popped exactly the number of arguments its row
        // gives.
        EXPECT_EQ(probe.StackTexts(), Strings({"99", expected})) << row.name;
        // The flag marks an operand that does something when evaluated.
        EXPECT_EQ(probe.operandStack.back()->flags, OF_SIDE_EFFECT);
    }
}

TEST(FunctionStyleActions, SubstringKeepsSourceOrder)
{
    // The pops come as 3, 1, "s", yet the text lists them in the order they were pushed.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Str("s"), V::Int(1), V::Int(3)}).Op(0x15)), "substring(\"s\", 1, 3)");
    // Popping the result of a call does not drop it: the call becomes a statement of its own.
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("s")}).Op(0x14).Op(kPop).Bytes()), Strings({"length(\"s\");"}));
}

TEST(FunctionStyleActions, FLCmdTakesItsCountFromTheStack)
{
    // The count is popped first, then that many arguments in pop order, so "b" comes before "a".
    EXPECT_EQ(TopText(ActionAsm().Push({V::Str("a"), V::Str("b"), V::Int(2)}).Op(kFLCmd)), "FLCmd(\"b\", \"a\")");
    // A negative count takes no arguments, just like the missing count in the next case.
    EXPECT_EQ(TopText(ActionAsm().Push({V::Str("a"), V::Int(-5)}).Op(kFLCmd)), "FLCmd()");
    EXPECT_EQ(TopText(ActionAsm().Op(kFLCmd)), "FLCmd()");
}

TEST(FunctionStyleActions, HugeCountIsCapped)
{
    const std::string full = TopText(ActionAsm().Push({V::Int(2000000000)}).Op(kFLCmd));
    const size_t cap = kvx::GetLimits().scriptElementCount.load();
    // Each missing argument adds the 4 characters of "null", and each gap between two adds the 2
    // of ", ". With a cap of 3 that would be 7 + 12 + 4 = 23 characters.
    EXPECT_EQ(full.size(), std::string("FLCmd()").size() + cap * 4 + (cap - 1) * 2);

    // Under a cap of 3 only 4, 3 and 2 are taken. The cap limits the operands popped as well as
    // the text, so 1 stays on the stack.
    kvx::ScopedLimit lower(kvx::GetLimits().scriptElementCount, uint32_t{3});
    EXPECT_EQ(TopText(ActionAsm().Push({V::Int(1), V::Int(2), V::Int(3), V::Int(4), V::Int(2000000000)}).Op(kFLCmd)),
              "FLCmd(4, 3, 2)");
}

TEST(ExpressionCaps, LongChainsAreCutAtTheTextCap)
{
    // The 300 additions would come to well over 200 bytes. The cap counts the expression text
    // alone, so the marker may come on top of it.
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{200});
    ActionAsm code;
    code.Push({V::Int(1)});
    for (int i = 0; i < 300; ++i) code.Push({V::Int(i)}).Op(kAdd2);
    const std::string text = TopText(code);
    EXPECT_TRUE(text.ends_with(kvx::kCutMarker)) << text;
    EXPECT_LE(text.size(), 200 + std::string(kvx::kCutMarker).size());
}

TEST(ExpressionCaps, RepeatedDuplicationStaysWithinTheRunBudget)
{
    // Each Dup, Add2 doubles the tree: 60 rounds would need 2^60 nodes.
    ActionAsm code;
    code.Push({V::Int(1)});
    for (int i = 0; i < 60; ++i) code.Op(kDup).Op(kAdd2);
    const std::string text = TopText(code);
    // The marker is looked for anywhere, not only at the end, and the bound below leaves room for
    // two of them, since an addition joins two texts that may each have been cut.
    EXPECT_NE(text.find(kvx::kCutMarker), std::string::npos);
    EXPECT_LE(text.size(), 4096 + 2 * std::string(kvx::kCutMarker).size());
}

TEST(ExpressionCaps, PastTheRunBudgetOnlyLongTextsAreCut)
{
    // 65,536 missing arguments make 393 KB of text in a few bytes; adding it
    // to itself soon spends the budget of a small block.
    ActionAsm code;
    code.Push({V::Int(2000000000)}).Op(kFLCmd);
    for (int i = 0; i < 4; ++i) code.Op(kDup).Op(kAdd2);
    // This short sum is built after the budget is spent and must still come out whole, which shows
    // that the cut depends on the length of a text and not only on when it is made.
    code.Push({V::Int(1), V::Int(2)}).Op(kAdd2);
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    // The doubled call and the short sum are separate operands, so the test can look at each.
    ASSERT_EQ(probe.operandStack.size(), 2u);
    const std::string& big = probe.operandStack[0]->text;
    EXPECT_TRUE(big.starts_with("FLCmd(null, null"));
    EXPECT_TRUE(big.ends_with(kvx::kCutMarker));
    EXPECT_LE(big.size(), 4096 + std::string(kvx::kCutMarker).size());
    EXPECT_EQ(probe.operandStack[1]->text, "1 + 2");
}

// The statement builder on its own, over whatever the stack holds.
class CallStatements : public ::testing::Test {
protected:
    std::string CallText(const ActionAsm& pushes, std::string_view name, uint32_t count)
    {
        probe = std::make_unique<DecompilerProbe>(pushes.Bytes());
        probe->Decompile(true);
        return probe->AddCallStatement(0x26, name, count)->text;
    }
    // Kept in the fixture so that a test can look at the statement after CallText returns.
    // References into it end with the next CallText.
    std::unique_ptr<DecompilerProbe> probe;
};

TEST_F(CallStatements, ArgumentsInSourceOrderWithTheirOperands)
{
    EXPECT_EQ(CallText(ActionAsm().Push({V::Str("a"), V::Int(2)}), "trace", 2), "trace (\"a\", 2);");
    // Valid until the next CallText below, which destroys the probe that owns this statement.
    const CSWFStatement& statement = *probe->GetStatements().back();
    EXPECT_EQ(std::tie(statement.kind, statement.code), std::make_tuple(SK_PLAIN, uint16_t{0x26}));
    // The children lie in pop order, the reverse of the printed arguments.
    ASSERT_EQ(statement.children.size(), 2u);
    EXPECT_EQ(statement.children[0]->text, "2"); // the first popped
    EXPECT_EQ(CallText(ActionAsm(), "stopAllSounds", 0), "stopAllSounds ();");
    // Missing arguments read null and are no children.
    EXPECT_EQ(CallText(ActionAsm().Push({V::Int(1)}), "f", 3), "f (null, null, 1);");
    // Three arguments were printed but only the 1 was on the stack, so it is the single child.
    EXPECT_EQ(probe->GetStatements().back()->children.size(), 1u);
}

TEST_F(CallStatements, EmptyReturnsAndAccessorReturns)
{
    EXPECT_EQ(CallText(ActionAsm(), "return", 0), "return;");
    // Returning undefined prints like returning nothing, although the call was given one argument.
    EXPECT_EQ(CallText(ActionAsm().Push({V::Undefined()}), "return", 1), "return;");
    // A return holding an accessor's name returns it like any other value.
    EXPECT_EQ(CallText(ActionAsm().Push({V::Str("__get__x")}), "return", 1), "return (\"__get__x\");");
    EXPECT_EQ(CallText(ActionAsm().Push({V::Str("a__set__b__get__c")}), "return", 1), "return (\"a__set__b__get__c\");");
    EXPECT_EQ(CallText(ActionAsm().Push({V::Str("__get__x")}), "trace", 1), "trace (\"__get__x\");");
}

TEST_F(CallStatements, HtmlModeGivesTheSameStatementsColoured)
{
    // The scope covers both calls, so keyword and string are coloured as the statement is built.
    // Returning undefined must still shrink to a bare return, and the "<" inside the string is
    // escaped while the span tags around it are not.
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    const std::string keyword = "<span class=\"blue\">return</span>";
    EXPECT_EQ(CallText(ActionAsm().Push({V::Undefined()}), "return", 1), keyword + ";");
    EXPECT_EQ(CallText(ActionAsm().Push({V::Str("<")}), "trace", 1),
              "<span class=\"blue\">trace</span> (<span class=\"brown\">\"&lt;\"</span>);");
}

} // namespace

} // namespace kvx
