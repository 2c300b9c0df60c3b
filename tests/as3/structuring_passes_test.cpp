// The branch, switch, iteration and return handlers and the structuring
// passes that fold their statements into blocks, shown on the layouts
// compilers write.
#include "as3_decompile_helpers.h"

#include "support/block_nesting.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

namespace kvx {

namespace {

namespace op = test::op;
using test::AbcAsm;
using test::AbcCode;
using test::AbcException;
using test::DecompiledMethod;
using Lines = std::vector<std::string>;
using test::Rendered;
using Texts = std::vector<std::string>;

// Scans the characters in order with one running depth. A closing brace with nothing open fails at
// once, so } followed by { is refused although the counts match, and at the end the depth must be
// 0. Braces in string literals would count too.
bool LinesBalanceBraces(const Lines& lines)
{
    int depth = 0;
    for (const std::string& line : lines)
        for (const char c : line) {
            if (c == '{') ++depth;
            if (c == '}' && --depth < 0) return false;
        }
    return depth == 0;
}

DecompiledMethod Flat(AbcAsm& abc, const AbcCode& code)
{
    return DecompiledMethod(abc, code.Finish(), test::ThreeParams(), 8, {}, {}, -1, true);
}

TEST(As3BranchHandlers, StatementsLeftForThePasses)
{
    {
        AbcAsm abc;
        AbcCode code;
        const auto end = code.NewLabel();
        // iffalse after a separate lessthan and the single ifnlt must read the same. The first
        // test takes 7 bytes (1 + 1 + 1 + 4) and the second 6, so end is at offset 13, the goto
        // target in both texts.
        code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kLessThan).Branch(op::kIfFalse, end);
        code.Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(op::kIfNlt, end).Bind(end).Op(op::kLabel);
        EXPECT_EQ(Flat(abc, code).Texts(),
                  (Texts{"if (!(param1 < param2)) goto 13", "if (!(param1 < param2)) goto 13", "// label"}));
    }
    {
        // One case of count 1 (offsets 4 and 12), default 20, printed as read.
        AbcAsm abc;
        AbcCode code;
        // The count is one less than the number of table offsets, so a count of 1 is followed by
        // two. Each takes three bytes, low byte first, and is printed as stored, not added to the
        // address of the switch.
        code.Op(op::kGetLocal1).Op(op::kLookupSwitch).U8(20).U8(0).U8(0).U30(1);
        code.U8(4).U8(0).U8(0).U8(12).U8(0).U8(0);
        const DecompiledMethod method = Flat(abc, code);
        EXPECT_EQ(method.Texts(), Texts{"switch(param1) branch count is:<1>[4, 12] default offset is:<20>"});
    }
    {
        AbcAsm abc;
        AbcCode code;
        // A jump offset counts from the end of the four-byte instruction, so offset 0 at address 0
        // gives target 4.
        code.Op(op::kJump).U8(0).U8(0).U8(0).Op(op::kGetLocal1).Op(op::kThrow);
        code.Op(op::kGetLocal1).Op(op::kReturnValue).Op(op::kReturnVoid);
        DecompiledMethod method = Flat(abc, code);
        EXPECT_EQ(method.Texts(), (Texts{"// Jump to 4", "throw param1", "return param1", "return"}));
        EXPECT_EQ(method.decompiler().GetStatements().front()->target, 4u);
    }
}

// Branches whose targets lie before the code or far past it test no byte
// outside the code for a conditional expression and keep their goto.
TEST(As3BranchHandlers, TargetsOutsideTheCodeKeepTheirGoto)
{
    AbcAsm abc;
    AbcCode code;
    // Branch offsets are signed 24-bit numbers, low byte first, so these bytes are the smallest
    // one there is and the next branch carries the largest. Counted from the end of this branch at
    // 5, the target is -8388603.
    code.Op(op::kGetLocal1).Op(op::kIfFalse).U8(0x00).U8(0x00).U8(0x80);  // -8388608
    code.Op(op::kGetLocal1).Op(op::kIfTrue).U8(0xFF).U8(0xFF).U8(0x7F);   // +8388607
    code.Op(op::kGetLocal1).Op(op::kIfTrue).U8(0xFA).U8(0xFF).U8(0xFF);   // -6: target -1
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    const Texts texts = method.Texts();
    ASSERT_EQ(texts.size(), 3u);
    for (const std::string& text : texts) EXPECT_NE(text.find("goto"), std::string::npos) << text;
    EXPECT_TRUE(LinesBalanceBraces(Rendered(method)));
}

TEST(As3IterationHandlers, ForInAndForEachOverHasNext2)
{
    for (const bool each : {false, true}) {
        AbcAsm abc;
        const uint32_t trace = abc.QName("", "trace");
        AbcCode code;
        const auto body = code.NewLabel(), test = code.NewLabel();
        // Register 4 holds the iteration index, starting at 0, and register 5 a copy of the
        // object. Neither may show in the result, which names param1 as the object iterated over.
        code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
        code.Op(op::kGetLocal1).Op(op::kCoerceA).Op(op::kSetLocal).U30(5);
        code.Branch(op::kJump, test);
        code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(4);
        code.Op(each ? op::kNextValue : op::kNextName);
        // for (var k:String in o) coerces the name before the store.
        if (!each) code.Op(op::kCoerceS);
        code.Op(op::kSetLocal).U30(6);
        code.Op(op::kGetLocal0).Op(op::kGetLocal).U30(6).Op(op::kCallPropVoid).U30(trace).U30(1);
        // hasnext2 names the object register first and the index register second. It advances the
        // index and pushes whether there is another item, so the branch back to body is the loop's
        // test.
        code.Bind(test).Op(op::kHasNext2).U30(5).U30(4).Branch(op::kIfTrue, body);
        code.Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        // The loop variable's declaring store is folded into the loop: the loop's head declares it.
        EXPECT_EQ(Rendered(method), (Lines{each ? "for each (var _loc_6:* in param1)" : "for (var _loc_6:String in param1)", "{",
                                           "this.trace(_loc_6);",
                                           each ? "}// end of for each ... in" : "}// end of for ... in", "return;"}))
            << each;
        // Among the raw texts the end sits at index 3, though just the loop's head and the call
        // are rendered before it: one statement stays in the list without a line of its own.
        EXPECT_EQ(method.Texts()[3], each ? "// end of for each ... in" : "// end of for ... in");
    }
}

TEST(As3StructuringPasses, WhileDoWhileAndWhileTrue)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    struct Case {
        const char* name;
        bool sideEffect;
        bool always;
        Lines expected;
    };
    const Case cases[] = {
        {"while", false, false, {"while (param1 < 10)", "{", "param1++;", "}// end while", "return;"}},
        {"side effect", true, false, {"do", "{", "param1++;", "this.f();", "}while (param1 < 10)", "return;"}},
        {"while true", false, true, {"while (true)", "{", "param1++;", "}// end while", "return;"}},
    };
    for (const Case& c : cases) {
        AbcCode code;
        const auto body = code.NewLabel(), test = code.NewLabel();
        // The opening jump enters the loop at its test, and the branch at the bottom goes back to
        // the label.
        code.Branch(op::kJump, test).Bind(body).Op(op::kLabel).Op(op::kIncLocal).U30(1);
        code.Bind(test);
        // A call statement cannot be part of a while condition, so it is expected as the last line
        // of a do block, in front of the comparison.
        if (c.sideEffect) code.Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0);
        if (c.always)
            code.Branch(op::kJump, body);
        else
            code.Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
        code.Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_EQ(Rendered(method), c.expected) << c.name;
    }
}

TEST(As3StructuringPasses, LogicalOperatorsInsideConditionalValues)
{
    AbcAsm abc;
    const uint32_t g = abc.QName("", "g");
    struct Case {
        const char* name;
        std::function<void(AbcCode&)> build;
        Lines expected;
    };
    const Case cases[] = {
        {"c ? a && b : a || b: both operators end where the expression does",
         [](AbcCode& code) {
             const auto second = code.NewLabel(), join = code.NewLabel(), end = code.NewLabel();
             code.Op(op::kGetLocal3).Branch(op::kIfFalse, second);
             // The && ends at join, which holds just a jump to end, while the || below branches
             // straight to end. The two finish at different addresses, yet both must be recognised
             // as operands of the conditional on param3.
             code.Op(op::kGetLocal1).Op(op::kDup).Branch(op::kIfFalse, join).Op(op::kPop).Op(op::kGetLocal2);
             code.Bind(join).Branch(op::kJump, end);
             code.Bind(second).Op(op::kGetLocal1).Op(op::kDup).Branch(op::kIfTrue, end).Op(op::kPop);
             code.Op(op::kGetLocal2).Bind(end).Op(op::kReturnValue);
         },
         {"return param3 ? param1 && param2 : param1 || param2;"}},
        {"the tested copy converted to a boolean first",
         [](AbcCode& code) {
             const auto end = code.NewLabel();
             // The branch tests a converted copy, but the value left on the stack when it is taken
             // is the unconverted param1, so the text shows no Boolean conversion.
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kConvertB).Branch(op::kIfFalse, end).Op(op::kPop);
             code.Op(op::kGetLocal2).Bind(end).Op(op::kReturnValue);
         },
         {"return param1 && param2;"}},
        {"a value left by code nothing reaches is no value of an if/else",
         [g](AbcCode& code) {
             const auto live = code.NewLabel(), otherwise = code.NewLabel(), stay = code.NewLabel(),
                        end = code.NewLabel();
             // The pushbyte follows an unconditional jump and no branch leads to it, so its 4 is
             // never on the stack at live. If it were counted, the if/else below would seem to
             // yield a value.
             code.Branch(op::kJump, live).Op(op::kPushByte).U8(4);
             code.Bind(live).Op(op::kGetLocal1).Branch(op::kIfFalse, otherwise);
             code.Op(op::kGetLocal2).Branch(op::kIfTrue, stay).Op(op::kReturnVoid);
             // This jump ends the outer block's first half and is also the target of the inner
             // branch. It has to turn into the else and not into a statement of its own.
             code.Bind(stay).Branch(op::kJump, end);
             code.Bind(otherwise).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(g).U30(0);
             code.Bind(end).Op(op::kReturnVoid);
         },
         {"if (param1)", "{", "if (!param2)", "{", "return;", "}// end if", "}", "else", "{", "this.g();",
          "}// end else if", "return;"}},
    };
    for (const Case& c : cases) {
        AbcCode code;
        c.build(code);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_EQ(Rendered(method), c.expected) << c.name;
    }
}

TEST(As3StructuringPasses, BreakAndContinueInALoop)
{
    AbcAsm abc;
    AbcCode code;
    const auto body = code.NewLabel(), test = code.NewLabel(), end = code.NewLabel(), notFive = code.NewLabel(),
               notThree = code.NewLabel();
    code.Branch(op::kJump, test).Bind(body).Op(op::kLabel);
    // ifne skips the jump after it, so the jump runs when param1 is 5 and the text shows the
    // opposite comparison. It goes to end, just behind the loop, which makes it a break.
    code.Op(op::kGetLocal1).Op(op::kPushByte).U8(5).Branch(op::kIfNe, notFive).Branch(op::kJump, end);
    code.Bind(notFive).Op(op::kGetLocal1).Op(op::kPushByte).U8(3).Branch(op::kIfNe, notThree);
    // This jump goes to the loop's test instead of past it, so it is a continue: for param1 = 3
    // the increment is skipped.
    code.Branch(op::kJump, test);
    code.Bind(notThree).Op(op::kIncLocal).U30(1);
    code.Bind(test).Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
    code.Bind(end).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(Rendered(method), (Lines{"while (param1 < 10)", "{", "if (param1 == 5)", "{", "break;", "}// end if",
                                       "if (param1 == 3)", "{", "continue;", "}// end if", "param1++;", "}// end while",
                                       "return;"}));
}

TEST(As3StructuringPasses, IfElseChains)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    // reg is the getlocal opcode that pushes the receiver, not a register number: op::kGetLocal3
    // gives param3.f().
    auto call = [f](AbcCode& code, uint8_t reg) { code.Op(reg).Op(op::kCallPropVoid).U30(f).U30(0); };
    {
        // if (a) x(); else if (b) y();
        AbcCode code;
        const auto second = code.NewLabel(), end = code.NewLabel();
        code.Op(op::kGetLocal1).Branch(op::kIfFalse, second);
        call(code, op::kGetLocal0);
        // The jump over the else part and the second condition's branch both go to end. Nothing
        // else follows the second if inside the else, so the two print as else if with a single
        // end.
        code.Branch(op::kJump, end).Bind(second).Op(op::kGetLocal2).Branch(op::kIfFalse, end);
        call(code, op::kGetLocal3);
        code.Bind(end).Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_EQ(method.Texts(), (Texts{"if (param1)", "this.f()", "else if (param2)", "param3.f()",
                                         "// end else if", "return"}));
    }
    {
        // A final else keeps the second if inside the first one's else.
        AbcCode code;
        const auto second = code.NewLabel(), third = code.NewLabel(), end = code.NewLabel();
        code.Op(op::kGetLocal1).Branch(op::kIfFalse, second);
        call(code, op::kGetLocal0);
        code.Branch(op::kJump, end).Bind(second).Op(op::kGetLocal2).Branch(op::kIfFalse, third);
        call(code, op::kGetLocal3);
        // Here a false second condition goes to third, and both blocks before it jump to end. The
        // second if has an else part of its own and stays nested, so two blocks close at the same
        // place.
        code.Branch(op::kJump, end).Bind(third);
        call(code, op::kGetLocal2);
        code.Bind(end).Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_EQ(Rendered(method), (Lines{"if (param1)", "{", "this.f();", "}", "else", "{", "if (param2)", "{",
                                           "param3.f();", "}", "else", "{", "param2.f();",
                                           "}// end else if", "}// end else if", "return;"}));
    }
    {
        // The inner if would end after the outer one: it is dropped with its end.
        AbcCode code;
        const auto outerEnd = code.NewLabel(), innerEnd = code.NewLabel();
        // The outer branch skips this.f() alone, the inner one param3.f() as well, so the inner
        // block would run across the outer block's closing brace. Braces cannot express such an
        // overlap.
        code.Op(op::kGetLocal1).Branch(op::kIfFalse, outerEnd).Op(op::kGetLocal2).Branch(op::kIfFalse, innerEnd);
        call(code, op::kGetLocal0);
        code.Bind(outerEnd);
        call(code, op::kGetLocal3);
        code.Bind(innerEnd).Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_EQ(Rendered(method), (Lines{"if (param1)", "{", "this.f();", "}// end if", "param3.f();", "return;"}));
    }
}

// switch (param1) { case 1: case 2: f(); break; default: g(); break; } as
// compilers lay it out: the value, a jump to the dispatch after the case
// bodies, and the dispatch's comparisons choosing the lookupswitch index.
void EmitSwitch(AbcAsm& abc, AbcCode& code)
{
    const uint32_t f = abc.QName("", "f"), g = abc.QName("", "g");
    const auto shared = code.NewLabel(), otherwise = code.NewLabel(), dispatch = code.NewLabel(),
               end = code.NewLabel(), second = code.NewLabel(), last = code.NewLabel(), index = code.NewLabel(),
               chosen = code.NewLabel();
    // The value stays on the stack across the jump and is stored in register 4 at dispatch, where
    // the comparisons read it.
    code.Op(op::kGetLocal1).Branch(op::kJump, dispatch);
    code.Bind(shared).Op(op::kLabel).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0).Branch(op::kJump, end);
    code.Bind(otherwise).Op(op::kLabel).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(g).U30(0).Branch(op::kJump, end);
    code.Bind(dispatch).Op(op::kSetLocal).U30(4);
    // Each comparison pushes the table index of its case, not the case value. For param1 = 2 the
    // test against 1 fails and goes to second, the test against 2 holds, 1 is pushed, and table
    // entry 1 leads to shared, which calls f.
    code.Op(op::kPushByte).U8(1).Op(op::kGetLocal).U30(4).Branch(op::kIfStrictNe, second);
    code.Op(op::kPushByte).U8(0).Branch(op::kJump, chosen);
    code.Bind(second).Op(op::kPushByte).U8(2).Op(op::kGetLocal).U30(4).Branch(op::kIfStrictNe, last);
    code.Op(op::kPushByte).U8(1).Branch(op::kJump, chosen);
    code.Bind(last).Branch(op::kJump, index).Op(op::kPushByte).U8(2).Branch(op::kJump, chosen);
    code.Bind(index).Op(op::kPushByte).U8(2);
    // One index is on the stack here: 0 and 1 select shared, 2 selects otherwise, as does an index
    // outside the table. For param1 = 7 both comparisons fail, 2 is pushed and g is called.
    code.Bind(chosen).Op(op::kKill).U30(4).LookupSwitch(otherwise, {shared, shared, otherwise});
    // end is bound behind the last instruction emitted here, so the caller has to append another
    // one for the breaks to land on.
    code.Bind(end);
}

// Two cases that share a body print their labels in front of one block. The list stops at the end
// of the switch, so a test copies it and adds the lines that follow.
const Lines kSwitchLines = {"switch(param1)", "{", "case 1:", "case 2:", "{", "this.f();", "break;", "}// end case",
                            "default:", "{", "this.g();", "break;", "}// end default", "}// end switch"};

TEST(As3StructuringPasses, SwitchFromItsDispatch)
{
    AbcAsm abc;
    AbcCode code;
    EmitSwitch(abc, code);
    code.Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    Lines expected = kSwitchLines;
    expected.push_back("return;");
    EXPECT_EQ(Rendered(method), expected);
}

// try { f(); } finally { g(); } then a switch: the finally block ends at its
// own dispatch, and the switch's end (a lookupswitch too) ends no finally.
TEST(As3StructuringPasses, FinallyEndsAtItsOwnDispatchBeforeASwitch)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f"), g = abc.QName("", "g");
    AbcCode code;
    const auto normal = code.NewLabel(), finallyBody = code.NewLabel(), rethrow = code.NewLabel(),
               after = code.NewLabel();
    code.Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0);
    const uint32_t tryEnd = code.Position();
    code.Branch(op::kJump, normal);
    const uint32_t handler = code.Position();
    // The handler keeps its catch object in register 2 and the exception in register 3.
    // ThreeParams makes these registers parameters, which is why the rethrow reads throw param3.
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(2);
    code.Op(op::kPushScope).Op(op::kPopScope).Op(op::kKill).U30(2).Op(op::kCoerceA).Op(op::kSetLocal).U30(3);
    // The number pushed tells the dispatch after the finally body where to go on. 0 selects the
    // single table entry, rethrow; the 0xFF pushed on the normal path is -1, lies outside the
    // table and takes the default, after.
    code.Op(op::kPushByte).U8(0).Branch(op::kJump, finallyBody);
    code.Bind(normal).Op(op::kPushByte).U8(0xFF);
    code.Bind(finallyBody).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(g).U30(0);
    code.LookupSwitch(after, {rethrow});
    code.Bind(rethrow).Op(op::kLabel).Op(op::kGetLocal3).Op(op::kKill).U30(3).Op(op::kThrow);
    code.Bind(after);
    EmitSwitch(abc, code);
    code.Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {{0, tryEnd, handler, 0, 0}});
    Lines expected = {"this.f();", "finally", "{", "this.g();", "}// end finally", "throw param3;"};
    expected.insert(expected.end(), kSwitchLines.begin(), kSwitchLines.end());
    expected.push_back("return;");
    EXPECT_EQ(Rendered(method), expected);
}

// A count from the file that the code cannot hold leaves the switch as read,
// and one whose cases point anywhere still renders balanced.
TEST(As3StructuringPasses, HostileLookupSwitchCountsAreBounded)
{
    {
        AbcAsm abc;
        AbcCode code;
        // 0x3FFFFFFF is the 1073741823 shown in the text, but just three bytes of table follow,
        // enough for one offset. Reading has to stop at the end of the code, so the list is [0].
        code.Op(op::kGetLocal1).Op(op::kLookupSwitch).U8(0).U8(0).U8(0).U30(0x3FFFFFFF).U8(0).U8(0).U8(0);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        ASSERT_EQ(method.Texts().size(), 1u);
        EXPECT_TRUE(method.Texts()[0].starts_with("switch(param1) branch count is:<1073741823>[0]")) << method.Texts()[0];
    }
    // Many cases, at the start, in the middle of instructions and far outside the code.
    AbcAsm abc;
    AbcCode code;
    const auto dispatch = code.NewLabel();
    code.Op(op::kGetLocal1).Branch(op::kJump, dispatch).Op(op::kLabel).Op(op::kReturnVoid);
    code.Bind(dispatch).Op(op::kSetLocal).U30(4).Op(op::kGetLocal).U30(4);
    const uint32_t at = code.Position();
    const uint32_t count = 30000;
    code.Op(op::kLookupSwitch).U8(0).U8(0).U8(0x80).U30(count);
    // The table has one entry more than the count, so the loop includes i == count and writes
    // 30001 offsets.
    for (uint32_t i = 0; i <= count; ++i) {
        // Added to the switch's address, 11, these lead to 4 (the last byte of the jump), 10 (the
        // operand of getlocal), 0 (the start), 5000011 (far outside) and 5 (the label). They
        // repeat through the table, so many cases share a target.
        const int32_t offsets[] = {-int32_t(at) + 4, -1, -int32_t(at), 5000000, -int32_t(at) + 5};
        const int32_t offset = offsets[i % 5];
        code.U8(uint8_t(offset)).U8(uint8_t(offset >> 8)).U8(uint8_t(offset >> 16));
    }
    // The work allowed per statement is tried at 256 and at 2, as a tight budget may stop the
    // passes early. The braces have to balance in both rounds.
    for (const uint64_t work : {uint64_t{256}, uint64_t{2}}) {
        kvx::ScopedLimit<uint64_t> limit(kvx::GetLimits().structuringWorkPerStatement, work);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_TRUE(LinesBalanceBraces(Rendered(method))) << work;
    }
}

// A body whose passes would look at more statements (or take more steps)
// than its length allows is left as p-code, never half structured.
TEST(As3StructuringPasses, WorkBeyondTheCapsLeavesTheBodyAsPcode)
{
    AbcAsm abc;
    AbcCode code;
    const auto head = code.NewLabel(), test = code.NewLabel(), skip = code.NewLabel();
    code.Branch(op::kJump, test).Bind(head).Op(op::kLabel);
    code.Op(op::kGetLocal1).Branch(op::kIfFalse, skip).Op(op::kIncLocal).U30(2).Bind(skip);
    code.Bind(test).Op(op::kGetLocal2).Branch(op::kIfTrue, head).Op(op::kReturnVoid);
    // With the limits untouched the same body, an if inside a loop, is structured. This shows that
    // the reason checked below comes from the caps and not from the code.
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).decompiler().UnstructuredReason(), "");
    for (std::atomic<uint64_t>* cap :
         {&kvx::GetLimits().structuringSearchPerStatement, &kvx::GetLimits().structuringWorkPerStatement}) {
        kvx::ScopedLimit<uint64_t> limit(*cap, 0);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
        EXPECT_EQ(method.decompiler().UnstructuredReason(),
                  "structuring it takes more work than a body of its length may");
    }
}

// Cross-compiled comparisons jump back into a shared exit block that is no
// loop (a 64-bit compare: hi < hi, hi > hi, then the unsigned low words).
// No break may be left where no loop or switch takes it: such a body is
// written as p-code.
TEST(As3StructuringPasses, JumpsBackIntoAnExitBlockLeaveNoStrayBreak)
{
    AbcAsm abc;
    AbcCode code;
    const auto higher = code.NewLabel(), less = code.NewLabel(), shared = code.NewLabel(), low = code.NewLabel(),
               end = code.NewLabel();
    code.Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(0x18, higher).Branch(op::kJump, shared);   // ifge
    // less and shared lead into the same block, at its label and just after it. The first
    // comparison jumps forward to shared, the low-word test branches back to less. The block then
    // leaves for end, so the backward branch closes no loop.
    code.Bind(less).Op(op::kLabel).Bind(shared).Op(op::kPushByte).U8(0).Op(op::kSetLocal1).Branch(op::kJump, end);
    code.Bind(higher).Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(0x16, low);                   // ifle
    code.Op(op::kPushByte).U8(2).Op(op::kSetLocal1).Branch(op::kJump, end);
    code.Bind(low).Op(op::kGetLocal3).Op(op::kGetLocal2).Branch(op::kIfLt, less);
    code.Op(op::kPushByte).U8(1).Op(op::kSetLocal1);
    code.Bind(end).Op(op::kGetLocal1).Op(op::kReturnValue);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    std::string text;
    for (const std::string& line : Rendered(method)) text += line + "\n";
    // Either outcome passes: a body listed as p-code with a reason given, or source without the
    // word break. The names used in the body must therefore not contain that word.
    EXPECT_TRUE(!method.decompiler().UnstructuredReason().empty() || text.find("break") == std::string::npos) << text;
}

// with blocks the code does not close where a compiler would: each body is
// either written as source whose braces balance, or listed as p-code.
TEST(As3StructuringPasses, HostileWithBlocksBalanceOrAreListed)
{
    struct WithCase {
        const char* name;
        std::function<void(AbcCode&)> build;
        std::vector<AbcException> handlers;
    };
    const std::vector<WithCase> cases = {
        {"pushwith without popscope",
         [](AbcCode& c) { c.Op(op::kGetLocal1).Op(op::kPushWith).Op(op::kGetLocal2).Op(op::kPop); },
         {}},
        {"popscope on a jump path only",
         [](AbcCode& c) {
             // If param2 is false the branch goes past the popscope, so at skip the with is closed
             // on one path and still open on the other.
             const auto skip = c.NewLabel();
             c.Op(op::kGetLocal1).Op(op::kPushWith).Op(op::kGetLocal2).Branch(op::kIfFalse, skip);
             c.Op(op::kPopScope).Bind(skip).Op(op::kGetLocal3).Op(op::kPop);
         },
         {}},
        {"pushwith in a loop",
         [](AbcCode& c) {
             // Each round pushes another with scope, while one popscope follows the loop. After
             // three rounds two would still be open, so no single end fits the pushwith.
             const auto head = c.NewLabel();
             c.Bind(head).Op(op::kLabel).Op(op::kGetLocal1).Op(op::kPushWith);
             c.Op(op::kGetLocal2).Branch(op::kIfTrue, head).Op(op::kPopScope);
         },
         {}},
        {"with across a branch join",
         [](AbcCode& c) {
             // The one popscope at join closes whichever with was opened, over param1 or over
             // param3, so two blocks would share one end.
             const auto other = c.NewLabel(), join = c.NewLabel();
             c.Op(op::kGetLocal2).Branch(op::kIfFalse, other).Op(op::kGetLocal1).Op(op::kPushWith);
             c.Branch(op::kJump, join).Bind(other).Op(op::kGetLocal3).Op(op::kPushWith);
             c.Bind(join).Op(op::kPopScope);
         },
         {}},
        {"pushwith before an instruction without source",
         [](AbcCode& c) { c.Op(op::kGetLocal1).Op(op::kPushWith).Op(op::kGetLocal2).Op(0x35).Op(op::kPop); },
         {}},
        {"pushwith inside a try its handler leaves",
         [](AbcCode& c) {
             // The pushwith is at offset 1, the return at 4, an unreached pop at 5 and the
             // popscope at 6. The try covers 0 up to 5 and the handler starts at 6, so the with
             // opens inside the try and its popscope lies in the handler.
             c.Op(op::kGetLocal1).Op(op::kPushWith).Op(op::kGetLocal2).Op(op::kPop);
             c.Op(op::kReturnVoid).Op(op::kPop).Op(op::kPopScope);
         },
         {{0, 5, 6, 0, 0}}},
    };
    for (const WithCase& c : cases) {
        AbcAsm abc;
        AbcCode code;
        c.build(code);
        code.Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, c.handlers);
        // Listed or not, the statements nest: what else reads them may rely on it.
        EXPECT_EQ(test::NestingFault(method.decompiler().GetStatements(), FinallyEnd::kCatchEndToo), "") << c.name;
        if (!method.decompiler().UnstructuredReason().empty()) continue;
        const Lines lines = Rendered(method);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        EXPECT_TRUE(LinesBalanceBraces(lines)) << c.name << ":\n" << text;
    }
}

TEST(As3StructuringPasses, ClosedWithBlockPrintsItsBraces)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    AbcCode code;
    code.Op(op::kGetLocal1).Op(op::kPushWith).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0);
    code.Op(op::kPopScope).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.decompiler().UnstructuredReason(), "");
    EXPECT_EQ(Rendered(method), (Lines{"with (param1)", "{", "this.f();", "}// end with", "return;"}));
}

// Branches, switches, with blocks and handlers that point anywhere (before
// or after their instruction, into one, outside the code): whatever blocks
// the passes make of them, the statements nest and the braces balance.
TEST(As3StructuringPasses, HostileBranchesStillNestAndBalance)
{
    // The fixed seed gives the same numbers in each run of a build, so the body number in a
    // failure message is enough to find the body again.
    std::mt19937 random(20261214);
    auto below = [&](uint32_t n) { return uint32_t(random() % n); };
    for (int body = 0; body < 1500; ++body) {
        AbcAsm abc;
        const uint32_t f = abc.QName("", "f"), e = abc.QName("", "e");
        AbcCode code;
        std::vector<AbcCode::Label> labels(6);
        std::vector<bool> bound(labels.size());
        for (AbcCode::Label& label : labels) label = code.NewLabel();
        // Returns a label whether it is bound yet or not. A bound one makes the branch go back, an
        // unbound one makes it go forward, at the latest to the final return.
        auto any = [&] { return labels[below(uint32_t(labels.size()))]; };
        for (uint32_t i = 0, count = 4 + below(28); i < count; ++i) {
            const uint32_t l = below(uint32_t(labels.size()));
            if (!bound[l] && below(3) == 0) {
                code.Bind(labels[l]);
                bound[l] = true;
            }
            switch (below(12)) {
            case 0: code.Op(op::kGetLocal1).Branch(op::kIfTrue, any()); break;
            case 1: code.Op(op::kGetLocal1).Branch(op::kIfFalse, any()); break;
            case 2: code.Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(op::kIfLt, any()); break;
            case 3: code.Branch(op::kJump, any()); break;
            case 4: code.Op(op::kGetLocal1).LookupSwitch(any(), {any(), any()}); break;
            case 5: code.Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(f).U30(0); break;
            case 6: code.Op(op::kGetLocal1).Op(op::kPushWith); break;
            case 7: code.Op(op::kPopScope); break;
            case 8: code.Op(op::kHasNext2).U30(5).U30(4).Branch(op::kIfTrue, any()); break;
            // The low byte is random and the middle one 0, so the offset is 0 to 255 or, with 0xFF
            // as the high byte, -65536 to -65281. The first kind may land inside an instruction or
            // past the end, the second before the code.
            case 9: code.Op(op::kJump).U8(uint8_t(random())).U8(0).U8(below(2) ? 0 : 0xFF); break;
            case 10: code.Op(op::kLabel); break;
            default: code.Op(op::kReturnVoid); break;
            }
        }
        // Labels not placed so far are bound here, since a branch may already refer to them. The
        // return added after the loop gives them an instruction to point to.
        for (size_t l = 0; l < labels.size(); ++l)
            if (!bound[l]) code.Bind(labels[l]);
        code.Op(op::kReturnVoid);
        std::vector<AbcException> handlers;
        // Draws zero to two handlers. Their offsets are independent, so a range may end before it
        // starts, and the 4 added to the position lets them point a few bytes past the code
        // emitted so far.
        for (uint32_t h = below(3), end = code.Position() + 4; h > 0; --h)
            handlers.push_back({below(end), below(end), below(end), 0, below(2) ? e : 0});
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, handlers);
        EXPECT_EQ(test::NestingFault(method.decompiler().GetStatements(), FinallyEnd::kCatchEndToo), "")
            << "body " << body;
        ASSERT_TRUE(LinesBalanceBraces(Rendered(method))) << "body " << body;
    }
}

} // namespace

} // namespace kvx
