#include "decompiler_probe.h"

#include "as2/action_segment.h"
#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using test::Texts;
using V = test::PushValue;
using Strings = std::vector<std::string>;

std::vector<std::string> Visible(const StatementList& statements)
{
    std::vector<std::string> texts;
    for (const auto& statement : statements)
        if (statement->kind != SK_HIDDEN) texts.push_back(statement->text);
    return texts;
}

Strings DecodeVisible(const std::vector<uint8_t>& code)
{
    DecompilerProbe probe(code);
    probe.Decompile(true);
    return Visible(probe.GetStatements());
}

using test::Read;

TEST(BranchActions, IfTargetsAreWrappedAndClamped)
{
    ActionAsm forward;
    Read(forward, "c").If("end").Op(kStop).Label("end").Op(kStop);
    EXPECT_EQ(DecodeTexts(forward.Bytes()), Strings({"if (c) goto 13", "stop ();", "stop ();"}));

    // Offset -32768 from 5 is negative: 65536 is added, then the target is clamped to the last byte.
    const std::vector<uint8_t> wrapped = {kIf, 0x02, 0x00, 0x00, 0x80, kStop, kStop};
    DecompilerProbe probe(wrapped);
    probe.Decompile(true);
    EXPECT_EQ(probe.GetStatements().front()->text, "if (null) goto 6");
    EXPECT_EQ(probe.GetStatements().front()->target, 6u);
    EXPECT_EQ(probe.GetStatements().front()->children.at(0)->text, "null");
    // Backward without wrapping, and past the end.
    EXPECT_EQ(DecodeTexts({kIf, 0x02, 0x00, 0xFD, 0xFF}).front(), "if (null) goto 2");
    EXPECT_EQ(DecodeTexts({kIf, 0x02, 0x00, 0x10, 0x00}).front(), "if (null) goto 4");
}

TEST(BranchActions, JumpsOutsideFunctionsStayJumps)
{
    ActionAsm code;
    code.Label("top").Op(kStop).Jump("top").Jump("past").Label("past");
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"stop ();", "// Jump to 0", "// Jump to 11"}));
    EXPECT_EQ(probe.GetStatements().back()->target, 11u);
    EXPECT_EQ(probe.GetStatements().back()->code, kJump);
}

TEST(BranchActions, ConditionalExpressionLeavesOneValue)
{
    // x = c ? "a" : "b": If to the true branch, the false branch, a Jump over the true branch.
    ActionAsm expression;
    Read(expression.Push({V::Str("x")}), "c").If("true").Push({V::Str("b")}).Jump("end");
    expression.Label("true").Push({V::Str("a")}).Label("end").Op(kSetVariable);
    DecompilerProbe probe(expression.Bytes());
    probe.Decompile(true);
    EXPECT_EQ(Visible(probe.GetStatements()), Strings({"x = c ? \"a\" : \"b\";"}));
    EXPECT_EQ(probe.GetStatements().front()->code, 0); // the If, hidden

    // if (c) trace("a") else trace("b"): nothing is left on the stack, both branches stay.
    ActionAsm statement;
    Read(statement, "c").If("true").Push({V::Str("b")}).Op(kTrace).Jump("end");
    statement.Label("true").Push({V::Str("a")}).Op(kTrace).Label("end").Op(kStop);
    EXPECT_EQ(DecodeTexts(statement.Bytes()),
              Strings({"if (c) goto 24", "trace (\"b\");", "// Jump to 31", "trace (\"a\");", "stop ();"}));
}

// A DefineFunction body as the authoring tool prepares it: registers 1 and
// 2 saved at the start, restored at the end, the result in register 0.
class PreparedBody : public ::testing::Test {
protected:
    ActionAsm& Begin()
    {
        code.Begin(kDefineFunction).Str("f").U16(0).Span("body", "end").End().Label("body");
        return code.Raw({0x96, 0x04, 0x00, 0x04, 0x01, 0x04, 0x02});
    }
    // Push undefined, then the epilogue: StoreRegister 0, Pop, the restores, Push register 0, Return.
    ActionAsm& Finish()
    {
        code.Raw({0x96, 0x01, 0x00, 0x03}).Label("epilogue").Raw({0x87, 0x01, 0x00, 0x00, 0x17});
        code.Raw({0x87, 0x01, 0x00, 0x02, 0x17, 0x87, 0x01, 0x00, 0x01, 0x17});
        code.Raw({0x96, 0x02, 0x00, 0x04, 0x00, kReturn}).Label("end");
        return code.Op(kStop);
    }
    std::string Source() const { return test::SourceOf(code.Bytes()); }

    ActionAsm code;
};

TEST_F(PreparedBody, ReturnAsTheLastStatementJumpsOverTheUndefined)
{
    Read(Begin(), "v").Jump("epilogue");
    Finish();
    EXPECT_EQ(Source(), "function f()\r\n{\r\n    return (v);\r\n} // End of the function\r\nstop ();\r\n");
}

TEST_F(PreparedBody, ReturnsInsideTheBodyAndTheFallThrough)
{
    Read(Begin(), "c").If("else");
    Read(code, "v").Jump("epilogue");
    code.Label("else");
    Read(code, "w").Op(kTrace);
    Finish();
    EXPECT_EQ(Source(), "function f()\r\n{\r\n    if (!c)\r\n    {\r\n        return (v);\r\n    } // end if\r\n"
                        "    trace (w);\r\n    return;\r\n} // End of the function\r\nstop ();\r\n");
}

TEST_F(PreparedBody, JumpFollowedByPopIsAReturn)
{
    // The Pop after the jump would drop the returned value: it becomes a Nop.
    Read(Begin(), "v").Begin(kJump).Span("afterJump", "epilogue").End().Label("afterJump").Op(0x17);
    Finish();
    EXPECT_EQ(Source(), "function f()\r\n{\r\n    return (v);\r\n} // End of the function\r\nstop ();\r\n");
}

TEST_F(PreparedBody, JumpIntoTheNopTailReturnsNothing)
{
    // Without the final return the restores are the tail; they become Nops.
    // A jump to the body's end offset itself is no return; the stop after
    // it is never run.
    Begin().Jump("tail").Jump("end").Op(kStop).Label("tail");
    code.Raw({0x87, 0x01, 0x00, 0x02, 0x17, 0x87, 0x01, 0x00, 0x01, 0x17}).Label("end").Op(kStop);
    EXPECT_EQ(DecodeVisible(code.Bytes()),
              Strings({"function f()", "return;", "// Jump to 37", "// End of the function", "stop ();"}));
}

// Jumps whose epilogue test reads around targets at both ends of the code.
TEST(BranchActions, EpilogueTestsNearBothEndsStayInTheCode)
{
    for (int distance = -40; distance <= 40; ++distance) {
        for (const bool tailPattern : {false, true}) {
            ActionAsm code;
            code.Raw({kDefineFunction, 0x05, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}); // a body past the end
            code.Raw({kNop, kNop, kNop, kNop});
            code.Begin(kJump).U16(static_cast<uint16_t>(distance)).End();
            if (tailPattern)
                code.Raw({kNop, kNop, kNop, kNop, 0x87, 0x01, 0x00}); // an epilogue cut by the end
            else
                code.Raw({0x87, 0x01, 0x00, 0x00, kNop, 0x17});
            DecompilerProbe probe(code.Bytes());
            probe.Decompile(true);
            for (const auto& statement : probe.GetStatements())
                ASSERT_LE(statement->offset, probe.GetCodeEnd()) << distance;
        }
    }
}

TEST(BlockActions, WithBlocks)
{
    ActionAsm code;
    Read(code, "obj").Begin(kWith).Span("body", "end").End().Label("body").Op(kStop).Label("end").Op(kStop);
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"with (obj)", "stop ();", "// End of with", "stop ();"}));
    EXPECT_EQ(probe.GetStatements().front()->kind, SK_WITH);

    // A block past the end closes before the last byte.
    DecompilerProbe past(ActionAsm().Push({V::Str("o")}).Begin(kWith).U16(500).End().Op(kStop).Op(kStop).Bytes());
    past.Decompile(true);
    EXPECT_EQ(Texts(past.GetStatements()), Strings({"with (o)", "stop ();", "// End of with", "stop ();"}));
}

TEST(BlockActions, TryCatchesIntoANameOrARegister)
{
    auto tryBlock = [](bool inRegister) {
        ActionAsm code;
        code.Begin(kTry).U8(inRegister ? 0x05 : 0x01).Span("try", "catch").Span("catch", "end").U16(0);
        if (inRegister)
            code.U8(3);
        else
            code.Str("e");
        code.End().Label("try").Op(kStop).Label("catch").Push({V::Register(3)}).Op(kTrace).Label("end").Op(kStop);
        return code;
    };
    DecompilerProbe named(tryBlock(false).Bytes());
    named.Decompile(true);
    EXPECT_EQ(Texts(named.GetStatements()),
              Strings({"try", "stop ();", "// End of try", "catch (e)", "trace (undefined);", "// End of catch",
                       "stop ();"}));
    const CSWFStatement& head = *named.GetStatements().front();
    EXPECT_EQ(head.kind, SK_TRY);
    EXPECT_EQ(head.offset, 12u); // the try body, not the action

    DecompilerProbe inRegister(tryBlock(true).Bytes());
    inRegister.Decompile(true);
    EXPECT_EQ(Texts(inRegister.GetStatements()), Strings({"try", "stop ();", "// End of try", "catch (_loc3)",
                                                          "trace (_loc3);", "// End of catch", "stop ();"}));
}

TEST(BlockActions, Throw)
{
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("err")}).Op(kThrow).Bytes()), Strings({"throw \"err\";"}));
    ActionAsm code;
    Read(code, "e").Op(kThrow);
    EXPECT_EQ(DecodeTexts(code.Bytes()), Strings({"throw e;"}));
}

} // namespace

} // namespace kvx
