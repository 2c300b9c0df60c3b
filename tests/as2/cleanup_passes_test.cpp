// The clean-up passes after the control-flow passes: increments, joined
// assignments, gotoAndPlay and the blocks left open at the end.
#include "decompiler_probe.h"

#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::SourceOf;
using V = test::PushValue;

using test::Read;

// Decodes short action blocks and compares the whole source text, so each test shows what a
// clean-up pass leaves behind. Blocks are assembled in a table of cases or in the test body and
// then go through SourceOf. An increment collapses when the name read is also the name assigned: x
// written back to x gives ++x, while x written to y stays y = ++x.
TEST(CollapseAssignments, IncrementsOfTheAssignedNameOrMember)
{
    struct Case {
        ActionAsm code;
        const char* source;
    };
    Case cases[] = {
        {std::move(Read(ActionAsm().Push({V::Str("x")}), "x").Op(kIncrement).Op(kSetVariable)), "++x;\r\n"},
        {std::move(Read(ActionAsm().Push({V::Str("y")}), "x").Op(kIncrement).Op(kSetVariable)), "y = ++x;\r\n"},
    };
    for (Case& c : cases) EXPECT_EQ(SourceOf(c.code.Bytes()), c.source);

    for (const char* member : {"count", "a b"}) {
        ActionAsm code;
        Read(code, "obj").Push({V::Str(member)});
        Read(code, "obj").Push({V::Str(member)}).Op(kGetMember).Op(kIncrement).Op(kSetMember);
        // The name "a b" is no identifier, so its path needs the bracket form.
        const std::string path = std::string(member) == "count" ? "obj.count" : "obj[\"a b\"]";
        EXPECT_EQ(SourceOf(code.Bytes()), "++" + path + ";\r\n");
    }
}

TEST(CollapseAssignments, AssignmentsUsedAsValuesJoin)
{
    ActionAsm code;
    for (const char* name : {"a", "b", "c"}) {
        // Register 0 keeps the value past SetVariable, and the following push and Pop use and drop
        // it, which makes the assignment a value. Three such runs join into one statement.
        code.Push({V::Str(name), V::Int(1)}).Begin(kStoreRegister).U8(0).End().Op(kSetVariable);
        code.Push({V::Register(0)}).Op(kPop);
    }
    code.Op(kStop);
    EXPECT_EQ(SourceOf(code.Bytes()), "(a = 1, b = 1, c = 1);\r\nstop ();\r\n");
}

TEST(MergeGotoAndPlay, GotosFollowedByPlay)
{
    struct Case {
        ActionAsm code;
        const char* source;
    };
    // GotoFrame counts from 0, so 5 prints as 6, while GotoFrame2 takes its 3 from the stack
    // unchanged. A following Stop stays a statement of its own.
    Case cases[] = {
        {std::move(ActionAsm().Begin(kGotoFrame).U16(5).End().Op(kPlay)), "gotoAndPlay(6);\r\n"},
        {std::move(ActionAsm().Begin(kGotoLabel).Str("intro").End().Op(kPlay)), "gotoAndPlay(\"intro\");\r\n"},
        {std::move(ActionAsm().Push({V::Int(3)}).Begin(kGotoFrame2).U8(0).End().Op(kPlay)), "gotoAndPlay(3);\r\n"},
        {std::move(ActionAsm().Begin(kGotoFrame).U16(5).End().Op(kStop)), "gotoAndStop(6);\r\nstop ();\r\n"},
    };
    for (Case& c : cases) EXPECT_EQ(SourceOf(c.code.Bytes()), c.source);
}

TEST(CloseOpenBlocks, TellTargetLeftOpenEndsAfterTheLastStatement)
{
    ActionAsm code;
    // No second SetTarget ends the block, so it has to be closed when the code runs out.
    code.Begin(kSetTarget).Str("mc").End().Op(kPlay).Op(0x00);
    EXPECT_EQ(SourceOf(code.Bytes()), "tellTarget(\"mc\")\r\n{\r\n    play ();\r\n} // End of TellTarget\r\n");
}

} // namespace

} // namespace kvx
