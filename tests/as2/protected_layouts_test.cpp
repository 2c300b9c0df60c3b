// Layouts a protector or a hand-written movie makes and no compiler does:
// dead code, values left across branches, registers nothing stored. The
// source must mean what the bytecode does.
#include "source_cases.h"

#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::ExpectSources;
using test::Read;
using test::TraceOf;
using V = test::PushValue;


// A case is a name, a function that assembles the bytecode, and the source text expected from it.
// A read counts as undefined only if no store can reach it; once a loop can bring one round, the
// register has to appear as a local.
TEST(ProtectedLayouts, ARegisterNothingStoredIsUndefined)
{
    ExpectSources({
        {"traced", [](ActionAsm& c) { TraceOf(c, V::Register(3)); }, "trace (undefined);\n"},
        {"assigned", [](ActionAsm& c) { c.Push({V::Str("x"), V::Register(2)}).Op(kSetVariable); }, "x = undefined;\n"},
        {"in a sum",
         [](ActionAsm& c) { c.Push({V::Str("x"), V::Register(0), V::Int(1)}).Op(kAdd2).Op(kSetVariable); },
         "x = undefined + 1;\n"},
        // Read before its store in address order, after it on the next pass.
        {"read before a store in a loop",
         [](ActionAsm& c) {
             // On the first pass register 1 is still unset, but from the second pass on it holds
             // v. Printing undefined for the trace would be right for one pass only, so the read
             // must use the name the later store declares.
             c.Label("top");
             TraceOf(c, V::Register(1));
             // StoreRegister leaves its value on the stack, so the Pop is needed for the loop to
             // start each pass with the same stack depth.
             Read(c, "v").Begin(kStoreRegister).U8(1).End().Op(kPop);
             Read(c, "c").If("top");
         },
         "do\n{\n    trace (_loc1);\n    var _loc1 = v;\n} while (c);\n"},
        // The store is decoded where the jump lands, inside the record after
        // it: the read names the same local.
        {"read before a store inside a record a jump lands in",
         [](ActionAsm& c) {
             c.Label("top");
             TraceOf(c, V::Register(1));
             // The jump has a displacement of 3, exactly the header kPush, 5, 0. It lands on the
             // five payload bytes, which read as a StoreRegister of register 1 (four bytes) and a
             // Pop (one byte). The record decoded in address order is a Push, so the store is
             // found only by following the jump.
             Read(c, "v").Raw({kJump, 2, 0, 3, 0, kPush, 5, 0, kStoreRegister, 1, 0, 1, kPop});
             Read(c, "c").If("top");
         },
         "do\n{\n    trace (_loc1);\n    \n    var _loc1 = v;\n} while (c);\n"},
    });
}


// if (c) trace("t"); else trace("e"); with `junk` between the then-branch's
// jump and the else label.
std::function<void(ActionAsm&)> IfElseWithJunk(std::function<void(ActionAsm&)> junk)
{
    // junk is captured by value because the returned function runs after this one has ended and
    // its parameter is gone.
    return [junk](ActionAsm& c) {
        // Not followed by If jumps to the else part when c is false, which makes the fall-through
        // code the then-branch of if (c).
        Read(c, "c").Op(kNot).If("else");
        TraceOf(c, V::Str("t")).Jump("end");
        // No label precedes the junk and the action before it is an unconditional Jump, so nothing
        // leads here. Junk that defined a label and was jumped to from elsewhere would no longer
        // be dead.
        junk(c);
        c.Label("else");
        TraceOf(c, V::Str("e")).Label("end");
    };
}

TEST(ProtectedLayouts, CodeNoPathReachesIsLeftOut)
{
    // Both junk variants must give the same text as clean code. The second also leaves a 4 on the
    // stack, which would end up among the else-branch's values if dead code were run through the
    // operand stack.
    const char* ifElse = "if (c)\n{\n    trace (\"t\");\n}\nelse\n{\n    trace (\"e\");\n} // end else\n";
    ExpectSources({
        {"two traces before the else", IfElseWithJunk([](ActionAsm& c) { TraceOf(c, V::Str("dead")); TraceOf(c, V::Int(2)); }),
         ifElse},
        {"a stray value and a store",
         IfElseWithJunk([](ActionAsm& c) { c.Push({V::Str("x"), V::Int(1)}).Op(kSetVariable).Push({V::Int(4)}); }),
         ifElse},
        {"junk after a jump over it",
         [](ActionAsm& c) {
             // The jump only steps over the junk. It must leave no trace in the source, neither an
             // empty if nor the dead stop ().
             c.Jump("live");
             TraceOf(c, V::Str("dead")).Op(kStop);
             c.Label("live");
             TraceOf(c, V::Str("live"));
         },
         "trace (\"live\");\n"},
        {"junk after a backward jump",
         [](ActionAsm& c) {
             c.Label("top");
             Read(c, "a").Op(kNot).If("end");
             // The junk sits between the loop's closing jump and the exit label, so the address
             // where the loop body ends and the address where the code continues differ. The while
             // must still close right after trace (1).
             TraceOf(c, V::Int(1)).Jump("top");
             TraceOf(c, V::Str("dead"));
             c.Label("end").Op(kStop);
         },
         "while (a)\n{\n    trace (1);\n} // end while\nstop ();\n"},
    });
}


// Actions without a direct source form are written out by their effect, as a call or as a comment.
// For deletes the name matters: a literal "w" gives delete w, but the value of variable w names
// something else, so that becomes delete eval(w).
TEST(ProtectedLayouts, NoActionIsDroppedSilently)
{
    // In the two goto cases the flag byte 3 gives gotoAndPlay and 2 gives gotoAndStop; both carry
    // a scene bias. The bias stays visible as an added term, 5 + 10 instead of 15.
    ExpectSources({
        {"extends outside a class",
         [](ActionAsm& c) {
             Read(c, "Sub");
             Read(c, "Base").Op(kExtends);
         },
         "Sub.prototype = {__proto__: Base.prototype, __constructor__: Base};\n"},
        {"implements outside a class",
         [](ActionAsm& c) {
             Read(c, "I");
             Read(c, "J");
             c.Push({V::Int(2)});
             Read(c, "C").Op(kImplements);
         },
         "// C implements J, I\n"},
        {"a goto with a scene bias",
         [](ActionAsm& c) { c.Push({V::Int(5)}).Begin(kGotoFrame2).U8(3).U16(10).End(); },
         "gotoAndPlay(5 + 10);\n"},
        {"a computed frame with a scene bias",
         [](ActionAsm& c) { Read(c, "n").Begin(kGotoFrame2).U8(2).U16(10).End(); },
         "gotoAndStop(n + 10);\n"},
        {"a computed property read",
         [](ActionAsm& c) {
             // "x" is pushed first so that it lies under the property read's operands and is still
             // there as the name for SetVariable.
             c.Push({V::Str("x"), V::Str("mc")});
             // The property number is known only at run time, so no property name can be chosen
             // and the getProperty call form is kept. A literal 1 is resolved to _y in a later
             // case.
             Read(c, "i").Op(kGetProperty).Op(kSetVariable);
         },
         "x = getProperty(\"mc\", i);\n"},
        {"a computed property set",
         [](ActionAsm& c) {
             c.Push({V::Str("mc")});
             // The stack order is target, property, value, the same as the order of setProperty's
             // arguments.
             Read(c, "i").Push({V::Int(7)}).Op(kSetProperty);
         },
         "setProperty(\"mc\", i, 7);\n"},
        {"a literal property read stays a name",
         [](ActionAsm& c) { c.Push({V::Str("x"), V::Str(""), V::Int(1)}).Op(kGetProperty).Op(kSetVariable); },
         "x = _y;\n"},
        {"a delete of a computed name",
         [](ActionAsm& c) { c.Push({V::Str("w"), V::Int(2)}).Op(kAdd2).Op(kDelete2).Op(kPop); },
         "delete eval(\"w\" + 2);\n"},
        {"a delete of a variable's value",
         [](ActionAsm& c) { Read(c, "w").Op(kDelete2).Op(kPop); },
         "delete eval(w);\n"},
        {"a delete of a literal name", [](ActionAsm& c) { c.Push({V::Str("w")}).Op(kDelete2).Op(kPop); },
         "delete w;\n"},
    });
}


TEST(ProtectedLayouts, BranchesJoiningWithSeveralValuesAreShownAsPcode)
{
    ExpectSources({
        {"each branch pushes a name and a value",
         [](ActionAsm& c) {
             // SetVariable needs a name and a value, and each branch supplies its own pair: y and
             // 2 when c is true, x and 1 otherwise. A conditional expression stands for one value,
             // so the whole block falls back to commented p-code.
             Read(c, "c").If("true");
             c.Push({V::Str("x"), V::Int(1)}).Jump("join").Label("true");
             c.Push({V::Str("y"), V::Int(2)}).Label("join").Op(kSetVariable);
         },
         "// Branches join with values no expression pairs: the p-code instead\n// \t_push \"c\"\n"
         "// \t_getVariable\n// \t_if true goto #6\n// \t_push \"x\" 1\n// \t_jump to #7\n// #6\t_push \"y\" 2\n"
         "// #7\t_setVariable\n"},
        {"one value each still reads as an expression",
         [](ActionAsm& c) {
             // Here the name is pushed before the branch and shared, which leaves one value per
             // branch. If jumps when c is true, so the 2 at the label comes first in c ? 2 : 1.
             c.Push({V::Str("x")});
             Read(c, "c").If("true");
             c.Push({V::Int(1)}).Jump("join").Label("true");
             c.Push({V::Int(2)}).Label("join").Op(kSetVariable);
         },
         "x = c ? 2 : 1;\n"},
    });
}


// These loops can be entered both at "top" and at a later point. Nested source blocks have one
// entry, so the block is listed as p-code, with line numbers that show where each jump goes.
TEST(ProtectedLayouts, ALoopEnteredInItsMiddleIsShownAsPcode)
{
    ExpectSources({
        {"a jump into the second half of a do-while",
         [](ActionAsm& c) {
             // The first pass skips trace ("a") and later passes run it, which a plain do-while
             // cannot express.
             c.Jump("middle").Label("top");
             TraceOf(c, V::Str("a")).Label("middle");
             TraceOf(c, V::Str("b"));
             Read(c, "c").If("top").Op(kStop);
         },
         "// A jump enters a loop in its middle: the p-code instead\n// \t_jump to #4\n// #2\t_push \"a\"\n"
         "// \t_trace\n// #4\t_push \"b\"\n// \t_trace\n// \t_push \"c\"\n// \t_getVariable\n"
         "// \t_if true goto #2\n// \t_stop\n"},
        {"a jump to the test at the bottom",
         [](ActionAsm& c) {
             // Entering at the test is treated the same way, although a while loop could say it:
             // any entry below the loop's first action leads to the p-code.
             c.Jump("test").Label("top");
             TraceOf(c, V::Str("a")).Label("test");
             Read(c, "c").If("top").Op(kStop);
         },
         "// A jump enters a loop in its middle: the p-code instead\n// \t_jump to #4\n// #2\t_push \"a\"\n"
         "// \t_trace\n// #4\t_push \"c\"\n// \t_getVariable\n// \t_if true goto #2\n// \t_stop\n"},
        {"a jump into a while loop's body",
         [](ActionAsm& c) {
             // The first pass skips both the test of c and trace ("a"). The Play in front shows
             // that the fallback lists the whole block, not just the loop.
             c.Op(kPlay).Jump("middle").Label("top");
             Read(c, "c").Op(kNot).If("end");
             TraceOf(c, V::Str("a")).Label("middle");
             TraceOf(c, V::Str("b")).Jump("top").Label("end").Op(kStop);
         },
         "// A jump enters a loop in its middle: the p-code instead\n// \t_play\n// \t_jump to #9\n"
         "// #3\t_push \"c\"\n// \t_getVariable\n// \t_not\n// \t_if true goto #12\n// \t_push \"a\"\n"
         "// \t_trace\n// #9\t_push \"b\"\n// \t_trace\n// \t_jump to #3\n// #12\t_stop\n"},
        {"a conditional branch into a do-while",
         [](ActionAsm& c) {
             // When c is false the code falls into "top", and when it is true it enters at
             // "middle", so both entries are taken from outside the loop.
             Read(c, "c").If("middle").Label("top");
             TraceOf(c, V::Str("a")).Label("middle");
             TraceOf(c, V::Str("b"));
             Read(c, "d").If("top");
         },
         "// A jump enters a loop in its middle: the p-code instead\n// \t_push \"c\"\n// \t_getVariable\n"
         "// \t_if true goto #6\n// #4\t_push \"a\"\n// \t_trace\n// #6\t_push \"b\"\n// \t_trace\n"
         "// \t_push \"d\"\n// \t_getVariable\n// \t_if true goto #4\n"},
    });
}


// function f() { `body` }: a DefineFunction record and its body.
ActionAsm& Function(ActionAsm& c, const std::function<void(ActionAsm&)>& body)
{
    // The Span becomes the record's code size, the bytes between the two labels. The label names
    // are fixed, so a second call on the same assembler would define them twice.
    c.Begin(kDefineFunction).Str("f").U16(0).Span("body", "bodyEnd").End().Label("body");
    // The body is assembled into the same ActionAsm, so it shares the caller's labels and must not
    // reuse their names.
    body(c);
    return c.Label("bodyEnd");
}

TEST(ProtectedLayouts, ConstantsReadThePoolTheirPathRan)
{
    ExpectSources({
        {"a pool set in a function stays in it",
         [](ActionAsm& c) {
             // Defining f does not run its body, so "inner" is never set on the path of the outer
             // code. Constant 0 after the function must read "outer", although "inner" is the
             // nearer pool in address order.
             c.ConstantPool({"outer"});
             Function(c, [](ActionAsm& body) {
                 body.ConstantPool({"inner"});
                 TraceOf(body, V::Constant(0));
             });
             TraceOf(c, V::Constant(0));
         },
         "function f()\n{\n    trace (\"inner\");\n} // End of the function\ntrace (\"outer\");\n"},
        {"a pool the path runs after the push in address order",
         [](ActionAsm& c) {
             // In address order the trace follows "first", but the path runs first, set, use, so
             // constant 0 means "second". The backward jump to "use" makes the source fall back to
             // p-code, and the listing has to show the string the path selects.
             c.ConstantPool({"first"}).Jump("set").Label("use");
             TraceOf(c, V::Constant(0)).Op(kStop).Op(kEnd).Label("set");
             c.ConstantPool({"second"}).Jump("use");
         },
         "// A jump enters a loop in its middle: the p-code instead\n// \t_constantPool \"first\"\n// \t_jump to #7\n"
         "// #3\t_push \"second\"\n// \t_trace\n// \t_stop\n// \t_end\n// #7\t_constantPool \"second\"\n"
         "// \t_jump to #3\n"},
        {"the same pool on both branches",
         [](ActionAsm& c) {
             // The two pool records are separate but hold equal strings. Either way constant 1 is
             // "y", so the read can be resolved; the branches themselves print as empty blocks.
             Read(c, "c").If("then");
             c.ConstantPool({"x", "y"}).Jump("join").Label("then");
             c.ConstantPool({"x", "y"}).Label("join");
             TraceOf(c, V::Constant(1));
         },
         "if (!c)\n{\n}\nelse\n{\n} // end else\ntrace (\"y\");\n"},
    });
}

TEST(ProtectedLayouts, ConstantsWherePathsRanDifferentPoolsShowTheirIndex)
{
    // When paths reach a constant with different pools, no single string is right, so its index is
    // shown with a remark on that line and this note heads the block.
    const char* note = "// The paths here set different constant pools: the p-code instead, with the indexes\n";
    // The c_str() pointers below belong to temporaries that live until the end of this full
    // expression. They are valid during the call, so nothing may keep them afterwards.
    ExpectSources({
        {"a pool on one branch only",
         [](ActionAsm& c) {
             // If c is true the push is reached with no pool set, otherwise with "x". One path
             // without a pool is enough to make the index ambiguous.
             Read(c, "c").If("skip");
             c.ConstantPool({"x"}).Label("skip");
             TraceOf(c, V::Constant(0));
         },
         (std::string(note) + "// \t_push \"c\"\n// \t_getVariable\n// \t_if true goto #5\n// \t_constantPool \"x\"\n"
                              "// #5\t_push constant0 // the paths here set different constant pools\n// \t_trace\n")
             .c_str()},
        {"another pool on one branch",
         [](ActionAsm& c) {
             // Both paths have a pool, but entry 0 is "a" on one and "b" on the other. Here the
             // doubtful constant is the second value of a Push, and "v" beside it still prints as
             // text.
             c.ConstantPool({"a"});
             Read(c, "c").If("skip");
             c.ConstantPool({"b"}).Label("skip");
             c.Push({V::Str("v"), V::Constant(0, true)}).Op(kSetVariable);
         },
         (std::string(note) + "// \t_constantPool \"a\"\n// \t_push \"c\"\n// \t_getVariable\n// \t_if true goto #6\n"
                              "// \t_constantPool \"b\"\n"
                              "// #6\t_push \"v\" constant0 // the paths here set different constant pools\n"
                              "// \t_setVariable\n")
             .c_str()},
        {"a pool set in a try block, read in its catch",
         [](ActionAsm& c) {
             c.ConstantPool({"a"});
             // Flag 1 marks a catch block; the finally size is a plain 0. The try block is 7 + 6 +
             // 1 + 1 + 5 + 6 + 1 + 5 = 32 bytes and the catch block 5 + 1 = 6, as the listed sizes
             // show.
             c.Begin(kTry).U8(0x01).Span("try", "catch").Span("catch", "end").U16(0).Str("e").End().Label("try");
             // Control can reach the catch from before or after this pool has been set, so
             // constant 0 in the catch may be "a" or "b".
             c.ConstantPool({"b"});
             Read(c, "f").Op(kNot).If("kept");
             c.Push({V::Str("x")}).Op(kThrow).Label("kept").Jump("end").Label("catch");
             TraceOf(c, V::Constant(0)).Label("end").Op(kStop);
         },
         (std::string(note) + "// \t_constantPool \"a\"\n"
                              "// \t_try (flag[0x1], block size[32, 6, 0], catch var[e]) end offset is: #13\n"
                              "// \t_constantPool \"b\"\n// \t_push \"f\"\n// \t_getVariable\n// \t_not\n"
                              "// \t_if true goto #10\n// \t_push \"x\"\n// \t_throw\n// #10\t_jump to #13\n"
                              "// #11\t_push constant0 // the paths here set different constant pools\n// \t_trace\n"
                              "// #13\t_stop\n")
             .c_str()},
        // The jump lands on the payload of the ConstantPool record after
        // it, which holds a Push of constant 0.
        {"read inside a record a jump lands in",
         [](ActionAsm& c) {
             Read(c, "c").If("skip");
             c.ConstantPool({"x"}).Label("skip");
             // A displacement of 3 skips the header kConstantPool, 5, 0, so that record never
             // takes effect as a pool and is listed without strings. Its five payload bytes are
             // the Push; the doubt about constant 0 still comes from the branch before the jump.
             c.Raw({kJump, 2, 0, 3, 0, kConstantPool, 5, 0, kPush, 2, 0, 8, 0}).Op(kTrace);
         },
         (std::string(note) + "// \t_push \"c\"\n// \t_getVariable\n// \t_if true goto #5\n// \t_constantPool \"x\"\n"
                              "// #5\t_jump to #7\n// \t_constantPool\n"
                              "// #7\t_push constant0 // the paths here set different constant pools\n// \t_trace\n")
             .c_str()},
    });
}

TEST(ProtectedLayouts, ThePcodeListsThePoolEachPathRan)
{
    ActionAsm c;
    c.ConstantPool({"first"}).Jump("set").Label("use");
    TraceOf(c, V::Constant(0)).Op(kEnd).Label("set");
    c.ConstantPool({"second"}).Jump("use");
    const std::vector<uint8_t> code = c.Bytes();
    CSWFActionSegment segment(code.data(), static_cast<uint32_t>(code.size()), 6, ASK_FRAME, 0, nullptr, 0, 0, 1);
    // This compares the segment's p-code text itself, so there are no comment prefixes and no
    // heading note. WithCrLf adapts the expected text to the listing's line ends.
    EXPECT_EQ(segment.GetPcodeText(), test::WithCrLf("\t_constantPool \"first\"\n\t_jump to #6\n#3\t_push \"second\"\n"
                                                     "\t_trace\n\t_end\n#6\t_constantPool \"second\"\n\t_jump to #3\n"));
}


// function f(a) whose a DefineFunction2 stores in register `parameter`,
// with the registers `preloads` flags; the body traces registers 1 and 2.
std::function<void(ActionAsm&)> TracesOfRegisters(uint8_t parameter, uint16_t preloads)
{
    return [parameter, preloads](ActionAsm& c) {
        // The fields follow the record's layout: name, parameter count, register count, preload
        // flags, then the parameter's register and name. A count of 3 gives registers 0 to 2, just
        // enough for the two that are traced.
        c.Begin(kDefineFunction2).Str("f").U16(1).U8(3).U16(preloads).U8(parameter).Str("a");
        c.Span("body", "bodyEnd").End().Label("body");
        TraceOf(c, V::Register(1));
        TraceOf(c, V::Register(2)).Label("bodyEnd");
    };
}

TEST(ProtectedLayouts, AParameterInAPreloadedRegisterReadsAsTheParameter)
{
    // Preloaded values fill registers from 1 upwards in a fixed order, this before arguments. With
    // both flags set, this is in register 1 and arguments in register 2.
    constexpr uint16_t kThis = 0x0001;
    constexpr uint16_t kArguments = 0x0004;
    // The two arguments are the texts expected for registers 1 and 2, in that order.
    const auto traces = [](const char* first, const char* second) {
        return std::string("function f(a)\n{\n    trace (") + first + ");\n    trace (" + second +
               ");\n} // End of the function\n";
    };
    // The parameter replaces this in register 1. Register 2 gets neither a preload nor a store, so
    // it reads undefined.
    const std::string overThis = traces("a", "undefined");
    // Register 2 is claimed by both arguments and the parameter; the parameter wins, and this in
    // register 1 is untouched.
    const std::string overArguments = traces("this", "a");
    const std::string apart = traces("this", "a");
    // Even though the parameter takes over the register of this, the preload still uses up its
    // place, so arguments stays in register 2 and does not move.
    const std::string beforeArguments = traces("a", "arguments");
    ExpectSources({
        {"over this", TracesOfRegisters(1, kThis), overThis.c_str()},
        {"over arguments", TracesOfRegisters(2, kThis | kArguments), overArguments.c_str()},
        {"beside this", TracesOfRegisters(2, kThis), apart.c_str()},
        {"over this, arguments after it", TracesOfRegisters(1, kThis | kArguments), beforeArguments.c_str()},
    });
}

} // namespace

} // namespace kvx
