#include "as3_decompile_helpers.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;
using test::DecompiledMethod;
namespace op = test::op;

using Texts = std::vector<std::string>;

TEST(As3DecompilerLoop, DebugInstructionsLeaveNoTrace)
{
    AbcAsm abc;
    AbcCode code;
    // The operands must be consumed even though nothing is printed. If the line number 12 were
    // left unread, its byte 0x0C would decode as a conditional branch.
    code.Op(op::kDebugLine).U30(12).Op(0xF1).U30(abc.String("Main.as")).Op(0xEF).U8(1).U30(2).U8(3).U30(4);
    code.Op(0x02).Op(0x00).Op(0x22).U30(7);
    DecompiledMethod method(abc, code.Finish());
    EXPECT_TRUE(method.decompiler().GetStatements().empty());
    EXPECT_FALSE(method.decompiler().EndedInsideInstruction());
}

TEST(As3DecompilerLoop, VoidCallsPrintAsStatements)
{
    AbcAsm abc;
    AbcCode code;
    // A call takes its arguments off the stack first and then the object below them: with two
    // arguments, 2 and param1 come off, and this is left as the receiver.
    code.Op(op::kGetLocal0).Op(op::kGetLocal1).Op(op::kPushByte).U8(2);
    code.Op(op::kCallPropVoid).U30(abc.QName("flash.display", "addChild")).U30(2);
    code.Op(op::kGetLocal2).Op(op::kCallPropVoid).U30(abc.QName("", "stop")).U30(0);
    code.Op(op::kGetLocal0).Op(0x4E).U30(abc.QName("", "init")).U30(0);
    // More arguments than the stack holds: only what is there is printed.
    code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(abc.QName("", "f")).U30(0x3FFFFFFF);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"this.addChild(param1, 2)", "param2.stop()", "super.init()", "null.f(param1)"}));
    EXPECT_EQ(method.decompiler().GetStatements().front()->code, op::kCallPropVoid);
}

TEST(As3DecompilerLoop, ConditionalExpressionJoinsIntoOneOperand)
{
    AbcAsm abc;
    AbcCode code;
    const auto second = code.NewLabel(), end = code.NewLabel();
    // Both arms leave one value and meet at the store. The branch is taken when param1 is false,
    // so the code that follows it is the true arm and gives 1.
    code.Op(op::kGetLocal1).Branch(op::kIfFalse, second).Op(op::kPushByte).U8(1).Branch(op::kJump, end);
    code.Bind(second).Op(op::kPushByte).U8(2).Bind(end).Op(op::kSetLocal2);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              Texts{"param2 = param1 ? 1 : 2"});
}

TEST(As3DecompilerLoop, ConditionalValueKeepsItsSideEffects)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    AbcCode code;
    const auto second = code.NewLabel(), end = code.NewLabel();
    // The branch is taken when the comparison holds, so the arm that follows it stands for the
    // opposite case and the condition prints negated.
    code.Op(op::kGetLocal2).Op(op::kGetLocal3).Branch(op::kIfLt, second);
    // The undefined pushed after the call adds nothing to the text, since a call without a result
    // already yields undefined. In the other arm the 7 is a value of its own and joins the call
    // with a comma.
    code.Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0).Op(op::kPushUndefined).Branch(op::kJump, end);
    code.Bind(second).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0).Op(op::kPushByte).U8(7);
    code.Bind(end).Op(op::kSetLocal1);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              Texts{"param1 = !(param2 < param3) ? (this.f()) : (this.f(), 7)"});
}

TEST(As3DecompilerLoop, ConditionsThatAssignOrChooseKeepTheirParentheses)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    AbcCode code;
    const auto second = code.NewLabel(), end = code.NewLabel();
    // The duplicate leaves one copy of the call's result for the store and one for the branch, so
    // the assignment itself becomes the condition. Without parentheses the conditional would be
    // read as part of the assigned value.
    code.Op(op::kGetLocal0).Op(op::kCallProperty).U30(f).U30(0).Op(op::kDup).Op(op::kSetLocal2);
    code.Branch(op::kIfFalse, second).Op(op::kPushByte).U8(1).Branch(op::kJump, end);
    code.Bind(second).Op(op::kPushByte).U8(2).Bind(end).Op(op::kSetLocal1);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              Texts{"param1 = (param2 = this.f()) ? 1 : 2"});

    AbcCode nested;
    const auto inner = nested.NewLabel(), picked = nested.NewLabel(), other = nested.NewLabel(),
               done = nested.NewLabel();
    // The first choice leaves param2 or param3 on the stack at the label picked, where the second
    // branch tests it. The inner conditional is thus the condition of the outer one and needs its
    // own parentheses.
    nested.Op(op::kGetLocal1).Branch(op::kIfFalse, inner).Op(op::kGetLocal2).Branch(op::kJump, picked);
    nested.Bind(inner).Op(op::kGetLocal3).Bind(picked).Branch(op::kIfFalse, other);
    nested.Op(op::kPushByte).U8(1).Branch(op::kJump, done).Bind(other).Op(op::kPushByte).U8(2);
    nested.Bind(done).Op(op::kSetLocal1);
    EXPECT_EQ(DecompiledMethod(abc, nested.Finish(), test::ThreeParams()).Texts(),
              Texts{"param1 = (param1 ? param2 : param3) ? 1 : 2"});
}

TEST(As3DecompilerLoop, IfElseKeepsItsBranchAndJump)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    AbcCode code;
    const auto otherwise = code.NewLabel(), end = code.NewLabel();
    // Offsets behind the expected texts: the load takes byte 0 and the branch 1 to 4, the first
    // call ends at 9 and the jump at 13, where the other arm starts. That arm takes 4 bytes, so
    // the return is at 17.
    code.Op(op::kGetLocal1).Branch(op::kIfFalse, otherwise);
    code.Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0).Branch(op::kJump, end);
    code.Bind(otherwise).Op(op::kGetLocal2).Op(op::kCallPropVoid).U30(f).U30(0);
    code.Bind(end).Op(op::kReturnVoid);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams(), 8, {}, {}, -1, true).Texts(),
              (Texts{"if (!param1) goto 13", "this.f()", "// Jump to 17", "param2.f()", "return"}));
}

TEST(As3DecompilerLoop, ComparisonBranchesPrintTheirCondition)
{
    struct Case {
        uint8_t opcode;
        const char* expected;
    };
    // Two opcodes branch when their comparison fails and print it negated, the other two branch
    // when it holds. Two one-byte loads and a four-byte branch put the label at 6.
    for (const Case& c : {Case{0x0C, "if (!(param1 < param2)) goto 6"}, Case{0x15, "if (param1 < param2) goto 6"},
                          Case{0x14, "if (!(param1 == param2)) goto 6"}, Case{0x19, "if (param1 === param2) goto 6"}}) {
        AbcAsm abc;
        AbcCode code;
        const auto end = code.NewLabel();
        code.Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(c.opcode, end).Bind(end).Op(op::kLabel);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {}, {}, -1, true);
        EXPECT_EQ(method.Texts().front(), c.expected);
        EXPECT_EQ(method.decompiler().GetStatements().front()->target, 6u);
    }
    AbcAsm abc;
    AbcCode code;
    // Branch distances written by hand count from the end of the branch. The first ends at 5 with
    // distance 0 and leads to 5; the second ends at 12 with distance -5 (FB FF FF) and leads back
    // to 7, into the middle of its own condition.
    code.Op(op::kGetLocal1).Op(op::kIfFalse).U8(0).U8(0).U8(0).Op(op::kGetLocal1).Op(op::kGetLocal2);
    code.Op(op::kLessThan).Op(op::kIfFalse).U8(0xFB).U8(0xFF).U8(0xFF);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams(), 8, {}, {}, -1, true).Texts(),
              (Texts{"if (!param1) goto 5", "if (!(param1 < param2)) goto 7"}));
}

// try { f(); } catch (e:Error) { g(); } catch (e2:TypeError) { }
struct TryBody {
    AbcAsm abc;
    std::vector<uint8_t> code;
    uint32_t error, typeError, e, e2;

    TryBody()
    {
        error = abc.QName("", "Error");
        typeError = abc.QName("", "TypeError");
        e = abc.QName("", "e");
        e2 = abc.QName("", "e2");
        // The name indices go into the code as single bytes, which holds while they stay below
        // 128; from there on the number format needs a second byte.
        const uint8_t f = uint8_t(abc.QName("", "f")), g = uint8_t(abc.QName("", "g"));
        code = {
            op::kGetLocal0, op::kCallPropVoid, f, 0,                  // 0: try body
            op::kJump, 20, 0, 0,                                      // 4: over the handlers to 28
            op::kGetLocal0, op::kPushScope, op::kNewCatch, 0, op::kPop,  // 8: first handler
            op::kGetLocal0, op::kCallPropVoid, g, 0,                  // 13
            op::kJump, 7, 0, 0,                                       // 17
            op::kNewCatch, 1, op::kPop,                               // 21: second handler
            op::kJump, 0, 0, 0,                                       // 24
            op::kReturnVoid,                                          // 28
        };
    }
};

TEST(As3DecompilerLoop, TryWithTwoCatchesOpensAndClosesEachBlock)
{
    TryBody body;
    // Handlers are given as start, end, target, type and name. Both guard 0 to 4, so they share
    // one try block and follow it as two catch blocks. The jump at 4 that leads over the handlers
    // is not printed, while those at 17 and 24 are.
    DecompiledMethod method(body.abc, body.code, {}, 4,
                            {{0, 4, 8, body.error, body.e}, {0, 4, 21, body.typeError, body.e2}});
    std::vector<StatementKind> blocks;
    for (StatementKind kind : method.Kinds())
        if (kind != SK_PLAIN) blocks.push_back(kind);
    EXPECT_EQ(blocks, (std::vector<StatementKind>{SK_TRY, SK_END_TRY, SK_CATCH, SK_END_CATCH, SK_CATCH, SK_END_CATCH}));
    EXPECT_EQ(method.Texts(), (Texts{"try", "this.f()", "// end try", "catch (e:Error)", "this.g()", "// Jump to 28",
                                     "// end catch", "catch (e2:TypeError)", "// Jump to 28", "// end catch",
                                     "return"}));
}

TEST(As3DecompilerLoop, CatchWithoutTypeAndFinally)
{
    TryBody untyped;
    // Type 0 with a name is a catch without a type; its header is the fourth text, after the try,
    // the call and the end of the try.
    DecompiledMethod catchAll(untyped.abc, untyped.code, {}, 4, {{0, 4, 8, 0, untyped.e}});
    EXPECT_EQ(catchAll.Texts()[3], "catch (e)");

    TryBody withFinally;
    // With neither type nor name the handler prints as finally. No try is opened for it, so its
    // header comes right after the call, and it closes with the same statement kind as a catch.
    DecompiledMethod method(withFinally.abc, withFinally.code, {}, 4, {{0, 4, 8, 0, 0}});
    std::vector<StatementKind> blocks;
    for (StatementKind kind : method.Kinds())
        if (kind != SK_PLAIN) blocks.push_back(kind);
    EXPECT_EQ(blocks, (std::vector<StatementKind>{SK_FINALLY, SK_END_CATCH}));
    EXPECT_EQ(method.Texts()[1], "finally");

    // An exception index past the body's handlers opens nothing.
    TryBody noHandlers;
    DecompiledMethod none(noHandlers.abc, noHandlers.code, {}, 4);
    for (StatementKind kind : none.Kinds()) EXPECT_EQ(kind, SK_PLAIN);
}

TEST(As3DecompilerLoop, TryInsideACatchBlockEndsBeforeIt)
{
    AbcAsm abc;
    const uint8_t f = uint8_t(abc.QName("", "f")), g = uint8_t(abc.QName("", "g"));
    const std::vector<uint8_t> code = {
        op::kGetLocal0, op::kCallPropVoid, f, 0,  // 0: try
        op::kJump, 18, 0, 0,                      // 4: to 26
        op::kNewCatch, 0, op::kPop,               // 8: catch
        op::kGetLocal0, op::kCallPropVoid, g, 0,  // 11: inner try
        op::kJump, 3, 0, 0,                       // 15: to 22
        op::kNewCatch, 1, op::kPop,               // 19: inner catch
        op::kJump, 0, 0, 0,                       // 22: to 26
        op::kReturnVoid,                          // 26
    };
    // The inner range 11 to 15 lies wholly in the first handler's block. The inner catch has to
    // close at 22, before the jump there, which still belongs to the outer catch; the outer one
    // closes at 26.
    DecompiledMethod method(abc, code, {}, 4,
                            {{0, 4, 8, abc.QName("", "Error"), abc.QName("", "e")},
                             {11, 15, 19, abc.QName("", "TypeError"), abc.QName("", "e2")}});
    EXPECT_EQ(method.Texts(), (Texts{"try", "this.f()", "// end try", "catch (e:Error)", "try", "this.g()",
                                     "// end try", "catch (e2:TypeError)", "// end catch", "// Jump to 26",
                                     "// end catch", "return"}));
}

TEST(As3DecompilerLoop, TryInsideATryBody)
{
    AbcAsm abc;
    const uint8_t f = uint8_t(abc.QName("", "f")), g = uint8_t(abc.QName("", "g"));
    const std::vector<uint8_t> code = {
        op::kGetLocal0, op::kCallPropVoid, f, 0,  // 0: try
        op::kGetLocal0, op::kCallPropVoid, g, 0,  // 4: inner try
        op::kJump, 3, 0, 0,                       // 8: to 15
        op::kNewCatch, 1, op::kPop,               // 12: inner catch, ending where the outer try does
        op::kJump, 3, 0, 0,                       // 15: to 22
        op::kNewCatch, 0, op::kPop,               // 19: catch
        op::kReturnVoid,                          // 22
    };
    // Two blocks meet at 15: the inner catch ends where the outer try does. The inner one must
    // close first, or the blocks would overlap instead of nesting.
    DecompiledMethod method(abc, code, {}, 4,
                            {{0, 15, 19, abc.QName("", "Error"), abc.QName("", "e")},
                             {4, 8, 12, abc.QName("", "TypeError"), abc.QName("", "e2")}});
    EXPECT_EQ(method.Texts(), (Texts{"try", "this.f()", "try", "this.g()", "// end try", "catch (e2:TypeError)",
                                     "// end catch", "// end try", "catch (e:Error)", "// end catch", "return"}));
}

TEST(As3DecompilerLoop, CatchBlockEndingPastTheCodeEndsWithIt)
{
    TryBody body;
    // Keeps bytes 0 to 23, while the jumps at 4 and 17 still lead to 28. The open catch block is
    // closed at the end of the code, so openings and closings stay paired.
    body.code.resize(24);  // the handlers' jump leads past the end
    DecompiledMethod method(body.abc, body.code, {}, 4, {{0, 4, 8, body.error, body.e}});
    const std::vector<StatementKind> kinds = method.Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), SK_CATCH), std::count(kinds.begin(), kinds.end(), SK_END_CATCH));
    EXPECT_EQ(kinds.back(), SK_END_CATCH);
}

TEST(As3DecompilerLoop, FindsStatementsByOffset)
{
    TryBody body;
    DecompiledMethod method(body.abc, body.code, {}, 4);
    CAS3Decompiler& d = method.decompiler();
    auto offsetOf = [&d](CAS3Decompiler::StatementPos pos) {
        // The end position has no statement to read, so it is mapped to -1, which is no valid
        // offset.
        return pos == d.GetStatements().end() ? -1 : int64_t((*pos)->offset);
    };
    auto begin = [&d] { return d.GetStatements().begin(); };
    auto end = [&d] { return d.GetStatements().end(); };
    // Statements at 1 (f), 4 (jump), 14 (g), 17 (jump), 24 (jump), 28 (return).
    EXPECT_EQ(offsetOf(d.FindStatementAt(begin(), 2)), 4);
    EXPECT_EQ(offsetOf(d.FindStatementAt(begin(), 17)), 17);
    EXPECT_EQ(offsetOf(d.FindStatementAt(begin(), 29)), -1);
    // Searching from the back still gives the first statement at or after the offset: 15 finds the
    // jump at 17, not the call at 14. An offset past the last statement gives the end position.
    EXPECT_EQ(offsetOf(d.FindStatementBefore(end(), 15)), 17);
    EXPECT_EQ(offsetOf(d.FindStatementBefore(end(), 0)), 1);
    EXPECT_EQ(offsetOf(d.FindStatementBefore(end(), 100)), -1);
}

} // namespace

} // namespace kvx
