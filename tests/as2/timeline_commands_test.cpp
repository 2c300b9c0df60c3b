// The timeline actions a player without a script engine takes from a frame
// script: only those that run whenever the script runs, on the timeline
// itself, with literal frames.
#include "as2/timeline_commands.h"

#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;
using test::ActionAsm;
using V = test::PushValue;
using Command = kvx::TimelineCommand;
using Kind = Command::Kind;

Command Simple(Kind kind) { return {kind, false, 0, ""}; }
// Frames count from zero here, while script text counts from one: gotoAndStop(5) must come out as
// frame 4, and the string "3" as frame 2. The GotoFrame record already holds the zero-based
// number, so its 3 stays 3.
Command Goto(int32_t frame, bool play) { return {Kind::GotoFrame, play, frame, ""}; }
// The label is kept as text and the frame stays 0, because a label is not resolved to a frame
// number here.
Command GotoLabel(const char* label, bool play) { return {Kind::GotoLabel, play, 0, label}; }

TEST(TimelineCommands, OnlyUnconditionalActionsOfTheTimelineItselfWithLiteralFrames)
{
    struct Case {
        const char* name;
        ActionAsm code;
        std::vector<Command> commands;
    };
    // The If case pushes true and negates it, so a player would not branch and would run stop; the
    // constant is still not worked out, and just the play after the label counts. In the last case
    // the push record announces 10 bytes and has one, so reading ends there and keeps the stop
    // before it.
    Case cases[] = {
        {"stop", ActionAsm().Op(kStop), {Simple(Kind::Stop)}},
        {"gotoAndStop(5)", ActionAsm().Push({V::Int(5)}).Begin(kGotoFrame2).U8(0).End(), {Goto(4, false)}},
        {"gotoAndPlay(\"intro\") from the pool",
         ActionAsm().ConstantPool({"intro"}).Push({V::Constant(0)}).Begin(kGotoFrame2).U8(1).End(),
         {GotoLabel("intro", true)}},
        {"a frame number written out", ActionAsm().Push({V::Str("3")}).Begin(kGotoFrame2).U8(1).End(), {Goto(2, true)}},
        {"GotoFrame and play, the frame steps",
         ActionAsm().Begin(kGotoFrame).U16(3).End().Op(kPlay).Op(0x04).Op(0x05),  // nextFrame, prevFrame
         {Goto(3, false), Simple(Kind::Play), Simple(Kind::NextFrame), Simple(Kind::PrevFrame)}},
        {"GotoLabel", ActionAsm().Begin(kGotoLabel).Str("end").End(), {GotoLabel("end", false)}},
        {"a frame computed at run time",
         ActionAsm().Push({V::Str("n")}).Op(kGetVariable).Begin(kGotoFrame2).U8(0).End(), {}},
        {"inside an if, then after it",
         ActionAsm().Push({V::Bool(true)}).Op(kNot).If("after").Op(kStop).Label("after").Op(kPlay), {Simple(Kind::Play)}},
        {"another clip's timeline",
         ActionAsm().Begin(kSetTarget).Str("clip").End().Op(kStop).Begin(kSetTarget).Str("").End().Op(kPlay),
         {Simple(Kind::Play)}},
        {"a function body",
         ActionAsm().Begin(kDefineFunction).Str("f").U16(0).Span("body", "end").End().Label("body").Op(kStop).Label("end").Op(kPlay),
         {Simple(Kind::Play)}},
        {"cut short inside a record", ActionAsm().Op(kStop).Raw({kPush, 10, 0, 0}), {Simple(Kind::Stop)}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so a surplus command or a changed order fails as well as a
        // missing one.
        EXPECT_EQ(kvx::TimelineCommandsOf(c.code.Bytes()), c.commands);
    }
}

} // namespace

} // namespace kvx
