// The control-flow passes: loops, for..in, switch, break and continue,
// if/else chains and the block-balance repair, from assembled code to source.
#include "decompiler_probe.h"

#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "support/block_nesting.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::SourceOf;
using V = test::PushValue;

using test::Read;
// Adds a visible statement that marks a place in the expected source, and returns the assembler so
// that a jump or label can follow in the same chain.
ActionAsm& Trace(ActionAsm& code, const char* text) { return code.Push({V::Str(text)}).Op(kTrace); }

TEST(LoopPasses, DeadLoopTestIsRemoved)
{
    ActionAsm code;
    // Null equals null, so the negated test is always false and the jump back to "top" is never
    // taken. The whole test can go without changing what the code does.
    code.Op(kPlay).Label("top").Push({V::Null(), V::Null()}).Op(kEquals).Op(kNot).If("top").Op(kStop);
    for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
        kvx::FormatModeScope scope(mode);
        // Colour spans are stripped from the result so that one expected text serves both modes,
        // while the pass itself still runs on coloured text in HTML mode.
        EXPECT_EQ(CCodeFormatter::GetInstance()->StripColorSpans(SourceOf(code.Bytes())), "play ();\r\nstop ();\r\n");
    }
}

TEST(LoopPasses, DoWhilePrintsItsConditionAsCompiled)
{
    ActionAsm code;
    code.Label("top");
    Trace(code, "x");
    // The jump back is taken when c is true, so the condition prints as it stands, without a
    // negation.
    Read(code, "c").If("top").Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()), "do\r\n{\r\n    trace (\"x\");\r\n} while (c);\r\nstop ();\r\n");
    // Leaving out the end comments changes nothing here, because the closing line is the loop's
    // condition and not a comment.
    EXPECT_EQ(SourceOf(code.Bytes(), 0), "do\r\n{\r\n    trace (\"x\");\r\n} while (c);\r\nstop ();\r\n");
}

// while (a = f(), a > 0): the back jump returns to the assignment before the test.
TEST(LoopPasses, StatementsBeforeTheTestJoinTheCondition)
{
    ActionAsm code;
    // The pushed values are the target name, the argument count 0 and the function name. The call
    // uses up the last two and leaves its result above "a" for the assignment.
    code.Label("top").Push({V::Str("a"), V::Int(0), V::Str("f")}).Op(kCallFunction).Op(kSetVariable);
    // The jump leaves the loop when the test fails, so the kNot belongs to the exit and the source
    // shows a > 0 without it.
    Read(code, "a").Push({V::Int(0)}).Op(kGreater).Op(kNot).If("end");
    Trace(code, "x").Jump("top").Label("end").Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()),
              "while (a = f(), a > 0)\r\n{\r\n    trace (\"x\");\r\n} // end while\r\nstop ();\r\n");

    // The statements hold the condition already: they are the condition.
    ActionAsm holds;
    // The assignment's text already contains a, the value tested next, so the head is "b = a" and
    // not "b = a, a".
    holds.Label("top").Push({V::Str("b"), V::Str("a")}).Op(kGetVariable).Op(kSetVariable);
    Read(holds, "a").Op(kNot).If("end");
    Trace(holds, "x").Jump("top").Label("end").Op(kStop);
    EXPECT_EQ(SourceOf(holds.Bytes()), "while (b = a)\r\n{\r\n    trace (\"x\");\r\n} // end while\r\nstop ();\r\n");
}

// MTASC compiles for loops as a jump to the test over the step before it.
TEST(LoopPasses, LoopEnteredAtItsTestKeepsTheStepAtTheEnd)
{
    ActionAsm code;
    // The code runs in the order start value, test, body, step, but the step is stored before the
    // test. The first jump skips it, so i is still 0 at the first test.
    code.Push({V::Str("i"), V::Int(0)}).Op(kSetVariable).Jump("test");
    code.Label("step").Push({V::Str("i"), V::Str("i")}).Op(kGetVariable).Op(kIncrement).Op(kSetVariable);
    code.Label("test");
    Read(code, "i").Push({V::Int(3)}).Op(kLess2).Op(kNot).If("end");
    // The body returns to "step" and not to the test, which is what makes i++ the third part of
    // the for head.
    Trace(code, "x").Jump("step").Label("end").Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()), "for (i = 0; i < 3; i++)\r\n{\r\n    trace (\"x\");\r\n} // end of for\r\nstop ();\r\n");
}

TEST(LoopPasses, ForInDeclaresLocalsAndRegisters)
{
    struct Case {
        const char* name;
        uint8_t store;
        const char* head;
    };
    // The loop variable is stored in three ways: an assignment to an existing name, a local
    // declaration, and a register. The register has no name, so that case leaves it empty and
    // expects _loc1 for register 1.
    for (const Case& c : {Case{"x", kSetVariable, "for (x in o)"}, Case{"x", kDefineLocal, "for (var x in o)"},
                          Case{"", kStoreRegister, "for (var _loc1 in o)"}}) {
        ActionAsm code;
        // Enumerate takes the object's name.
        code.Push({V::Str("o")}).Op(kEnumerate).Label("top").Begin(kStoreRegister).U8(0).End();
        // Enumeration ends with a null, so each round keeps the current value in register 0 and
        // leaves the loop once it equals null.
        code.Push({V::Null()}).Op(kEquals).If("end");
        if (c.store == kStoreRegister)
            code.Push({V::Register(0)}).Begin(kStoreRegister).U8(1).End().Op(0x17);
        else
            code.Push({V::Str(c.name), V::Register(0)}).Op(c.store);
        Trace(code, "y").Jump("top").Label("end").Op(kStop);
        EXPECT_EQ(SourceOf(code.Bytes()),
                  std::string(c.head) + "\r\n{\r\n    trace (\"y\");\r\n} // end of for...in\r\nstop ();\r\n");
    }
}

// switch (s) with cases 1 and 2 sharing a body, case 3, and a default body
// or a jump past the switch.
std::vector<uint8_t> Switch(bool withDefault)
{
    ActionAsm code;
    // All comparisons come before the bodies, and each one reads s again. Values 1 and 2 jump to
    // the same label, so their two case lines share one body.
    for (int value : {1, 2, 3}) {
        Read(code, "s").Push({V::Int(value)}).Op(kStrictEquals);
        code.If(value == 3 ? "three" : "oneTwo");
    }
    // Reached when no comparison matched. Its target is the one thing that tells a switch with a
    // default from one without.
    code.Jump(withDefault ? "default" : "end");
    code.Label("oneTwo");
    Trace(code, "low").Jump("end");
    code.Label("three");
    Trace(code, "three").Jump("end");
    // The default body comes last and runs straight into "end", so it has no jump and its source
    // shows no break.
    if (withDefault) Trace(code.Label("default"), "other");
    code.Label("end").Op(kStop);
    return code.Bytes();
}

TEST(SwitchPass, CasesSharingABodyAndTheDefault)
{
    const std::string cases = "switch (s)\r\n{\r\n"
                              "    case 1:\r\n    case 2:\r\n    {\r\n        trace (\"low\");\r\n        break;\r\n    }\r\n"
                              "    case 3:\r\n    {\r\n        trace (\"three\");\r\n        break;\r\n    }\r\n";
    EXPECT_EQ(SourceOf(Switch(false), 0), cases + "}\r\nstop ();\r\n");
    EXPECT_EQ(SourceOf(Switch(true), 0),
              cases + "    default:\r\n    {\r\n        trace (\"other\");\r\n    }\r\n}\r\nstop ();\r\n");
    // With end comments on, the comment goes on the brace of the switch; the brace of the last
    // body has just a space after it.
    EXPECT_NE(SourceOf(Switch(true)).find("    } \r\n} // End of switch\r\n"), std::string::npos);
}

TEST(BreakContinuePass, JumpsOutOfALoopAndToItsTest)
{
    ActionAsm code;
    code.Op(kPlay).Label("top");
    // The branch skips the jump that follows when a is true, so that jump runs when a is false and
    // the source reads if (!a).
    Read(code, "a").If("next");
    // The target lies behind the loop's closing test, which makes this jump a break.
    code.Jump("after");
    code.Label("next");
    Read(code, "b").If("body");
    // The target is the closing test itself, so c is still evaluated before another round. That
    // makes this jump a continue.
    code.Jump("test");
    code.Label("body");
    Trace(code, "x");
    code.Label("test");
    Read(code, "c").If("top");
    code.Label("after").Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()), "play ();\r\ndo\r\n{\r\n"
                                      "    if (!a)\r\n    {\r\n        break;\r\n    } // end if\r\n"
                                      "    if (!b)\r\n    {\r\n        continue;\r\n    } // end if\r\n"
                                      "    trace (\"x\");\r\n} while (c);\r\nstop ();\r\n");
}

// A loop starting at offset 0 has its breaks like any other.
TEST(BreakContinuePass, LoopAtOffsetZeroBreaksToo)
{
    ActionAsm code;
    // The label comes first in the code, so the loop starts at offset 0, which must count as a
    // real position and not as the absence of a loop.
    code.Label("top").Op(kPlay);
    Read(code, "a").If("next");
    code.Jump("after");
    code.Label("next");
    Read(code, "c").If("top");
    code.Label("after").Op(kStop);
    const std::vector<uint8_t> bytes = code.Bytes();
    CSWFActionDecompiler structured(bytes.data(), static_cast<uint32_t>(bytes.size()), 6);
    structured.Decompile(false);
    int breaks = 0;
    // The statements are counted by kind instead of comparing text, so the test depends on the
    // pass alone and not on the layout.
    for (const auto& statement : structured.GetStatements()) breaks += statement->kind == SK_BREAK;
    EXPECT_EQ(breaks, 1);
}

TEST(IfElsePass, ElseIfChainEndsOnce)
{
    ActionAsm code;
    // Each failed test jumps to the next arm, and each finished arm jumps to the shared "end". The
    // second test is the first thing in its arm, so it joins the else as "else if" instead of
    // nesting.
    Read(code, "a").Op(kNot).If("second");
    Trace(code, "A").Jump("end");
    code.Label("second");
    Read(code, "b").Op(kNot).If("third");
    Trace(code, "B").Jump("end");
    code.Label("third");
    // The last arm needs no jump because "end" follows it. The chain as a whole gets a single end
    // comment, on this arm's brace.
    Trace(code, "C");
    code.Label("end").Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()), "if (a)\r\n{\r\n    trace (\"A\");\r\n}\r\n"
                                      "else if (b)\r\n{\r\n    trace (\"B\");\r\n}\r\n"
                                      "else\r\n{\r\n    trace (\"C\");\r\n} // end else if\r\nstop ();\r\n");
}

TEST(RepairPass, EndWithoutBeginningIsNotPrinted)
{
    ActionAsm code;
    // No block is open when the target action arrives, so it must leave neither a brace nor a
    // comment between the two calls.
    code.Op(kPlay).Begin(kSetTarget).Str("").End().Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()), "play ();\r\nstop ();\r\n");
}

// A with block around the end of a function body, and an if that jumps
// into one: each block is closed where the structure allows.
TEST(RepairPass, CrossingBlocksEndBalanced)
{
    ActionAsm code;
    // This branch enters the function body and the with block from outside, so its own block
    // cannot nest with either as the offsets stand.
    Read(code, "a").If("inside");
    code.Begin(0x9B).Str("f").U16(0).Span("body", "bodyEnd").End().Label("body");
    // The with block runs to "withEnd", past "bodyEnd", so it begins inside the function and ends
    // outside it.
    Read(code, "o").Begin(0x94).Span("withBody", "withEnd").End().Label("withBody");
    Trace(code, "x").Label("inside");
    Trace(code, "y").Label("bodyEnd");
    Trace(code, "z").Label("withEnd").Op(kStop);
    const std::vector<uint8_t> bytes = code.Bytes();
    CSWFActionDecompiler decompiler(bytes.data(), static_cast<uint32_t>(bytes.size()), 6);
    decompiler.Decompile(false);
    // The exact source is left open. The checks ask for balanced nesting, first in the statement
    // list and then in the braces of the rendered text.
    EXPECT_EQ(test::NestingFault(decompiler.GetStatements()), "");
    EXPECT_EQ(test::RenderedBraceFault(decompiler), "");
}

TEST(SetStatementKind, TextsOfEveryKind)
{
    struct Case {
        StatementKind kind;
        const char* text;
    };
    // The jump is taken when a == b. SK_WHILE, SK_IF and SK_FOR show the opposite condition, while
    // SK_END_DO and SK_ELSE_IF keep the jump's own. The other kinds have fixed texts that do not
    // use the condition.
    const Case cases[] = {
        {SK_WHILE, "while (a != b)"}, {SK_END_DO, "while (a == b);"},    {SK_IF, "if (a != b)"},
        {SK_ELSE_IF, "else if (a == b)"}, {SK_FOR, "for (a != b)"},      {SK_ELSE, "else"},
        {SK_BREAK, "break;"},         {SK_CONTINUE, "continue;"},         {SK_END_WHILE, "// end while"},
        {SK_END_IF, "// end if"},     {SK_END_FOR, "// end for"},
    };
    for (const Case& c : cases) {
        ActionAsm code;
        Read(code, "a");
        Read(code, "b").Op(kEquals).If("end").Label("end");
        test::DecompilerProbe probe(code.Bytes());
        probe.Decompile(true);
        StatementList& list = probe.statementProgram.Statements();
        probe.SetStatementKind(list.begin(), c.kind);
        EXPECT_EQ(list.front()->text, c.text);
        EXPECT_EQ(list.front()->kind, c.kind);
        // The code is reset to 0 for each kind, so afterwards the statement is known by its kind
        // and no longer by the action it came from.
        EXPECT_EQ(list.front()->code, 0);
    }
}

} // namespace

} // namespace kvx
