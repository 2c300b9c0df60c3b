// Layouts no compiler of the fixture movies wrote but a hand-written or
// obfuscated movie holds: each must still print source that means what
// its bytecode means.
#include "source_cases.h"

#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::ExpectSources;
using test::Read;
using test::TraceOf;
using V = test::PushValue;

// name = name + 1, the way a Flash 5 compiler writes name++.
ActionAsm& IncrementVariable(ActionAsm& code, const char* name)
{
    // The name goes down first and stays below the value, where SetVariable expects it. Read then
    // puts the current value on top for Increment.
    code.Push({V::Str(name)});
    return Read(code, name).Op(kIncrement).Op(kSetVariable);
}

TEST(HandWrittenLayouts, UnaryMinusNeverJoinsIntoADecrement)
{
    // Two minus signs in a row would read as a decrement, so a negation whose operand begins with
    // a minus has to keep its parentheses.
    ExpectSources({
        {"minus a negated variable",
         [](ActionAsm& c) {
             // Both zeros are pushed before b: the inner Subtract makes -b from the second, the
             // outer one negates that with the first.
             c.Push({V::Str("x"), V::Int(0), V::Int(0)});
             Read(c, "b").Op(kSubtract).Op(kSubtract).Op(kSetVariable);
         },
         "x = -(-b);\n"},
        {"minus a product that starts with a negation",
         [](ActionAsm& c) {
             // The operand is a product here, which would need no parentheses after a minus. It
             // gets them because its text starts with the minus of -b.
             c.Push({V::Str("x"), V::Int(0), V::Int(0)});
             Read(c, "b").Op(kSubtract);
             Read(c, "c").Op(kMultiply).Op(kSubtract).Op(kSetVariable);
         },
         "x = -(-b * c);\n"},
        {"minus a negative number",
         [](ActionAsm& c) { c.Push({V::Str("x"), V::Int(0), V::Int(-1)}).Op(kSubtract).Op(kSetVariable); },
         "x = -(-1);\n"},
    });
}

TEST(HandWrittenLayouts, AMethodWithoutANameIsTheObjectItself)
{
    ExpectSources({
        {"new with an undefined method name",
         [](ActionAsm& c) {
             // From the bottom up the stack holds the variable to set, the argument count 0, the
             // object k and the method name. An undefined name leaves k itself as the constructor.
             c.Push({V::Str("x"), V::Int(0)});
             Read(c, "k").Push({V::Undefined()}).Op(kNewMethod).Op(kSetVariable);
         },
         "x = new k();\n"},
        {"new with an empty method name",
         [](ActionAsm& c) {
             c.Push({V::Str("x"), V::Int(0)});
             Read(c, "k").Push({V::Str("")}).Op(kNewMethod).Op(kSetVariable);
         },
         "x = new k();\n"},
        {"new of what a call returns",
         [](ActionAsm& c) {
             // The first 0 is the argument count of new, the second that of the call to f. The
             // parentheses around f() matter: new f()() would construct f and then call the
             // result.
             c.Push({V::Str("x"), V::Int(0), V::Int(0), V::Str("f")}).Op(kCallFunction);
             c.Push({V::Undefined()}).Op(kNewMethod).Op(kSetVariable);
         },
         "x = new (f())();\n"},
        {"a call with an empty method name",
         [](ActionAsm& c) {
             // The argument 7 is pushed before its count of 1 and must still reach k when the
             // method name is empty.
             c.Push({V::Int(7), V::Int(1)});
             Read(c, "k").Push({V::Str("")}).Op(kCallMethod).Op(kPop);
         },
         "k(7);\n"},
        {"a call with an undefined method name",
         [](ActionAsm& c) {
             c.Push({V::Int(0)});
             Read(c, "k").Push({V::Undefined()}).Op(kCallMethod).Op(kPop);
         },
         "k();\n"},
    });
}

TEST(HandWrittenLayouts, ALoopWithoutAConditionStays)
{
    ExpectSources({
        {"a loop left by a break",
         [](ActionAsm& c) {
             // The label comes after the first assignment, so that statement stays outside the
             // loop.
             c.Push({V::Str("i"), V::Int(0)}).Op(kSetVariable).Label("top");
             IncrementVariable(c, "i");
             // When i is not above 9 the If skips the jump to the end; otherwise that jump leaves
             // the loop. The source turns the test round and prints the jump as a break inside it.
             Read(c, "i").Push({V::Int(9)}).Op(kGreater).Op(kNot).If("next").Jump("end");
             c.Label("next").Jump("top").Label("end").Op(kStop);
         },
         "i = 0;\nwhile (true)\n{\n    ++i;\n    if (i > 9)\n    {\n        break;\n    } // end if\n"
         "} // end while\nstop ();\n"},
        {"a bare backward jump at offset 0",
         [](ActionAsm& c) {
             // The loop starts at the first byte and nothing follows its jump, so there is no
             // statement before or after it to mark its bounds.
             c.Label("top");
             IncrementVariable(c, "i").Jump("top");
         },
         "while (true)\n{\n    ++i;\n} // end while\n"},
    });
}

// switch (x) with the labels in `order` ("1", "2" or "default"), each body
// tracing its label and breaking but the last, which falls to the end.
std::function<void(ActionAsm&)> SwitchWithLabels(std::vector<std::string> order)
{
    // The order is captured by value because the builder runs after this function has returned.
    return [order](ActionAsm& c) {
        for (const std::string& label : order) {
            // The default label has no comparison; it is reached through the jump that follows the
            // tests.
            if (label == "default") continue;
            Read(c, "x").Push({V::Int(std::stoi(label))}).Op(kStrictEquals).If("case" + label);
        }
        // Taken when no comparison matched. The order must contain "default", or this label is
        // never placed.
        c.Jump("casedefault");
        // The bodies lie in the order of the labels, so default may come first or in the middle
        // while its jump still stands after all the tests.
        for (size_t i = 0; i < order.size(); ++i) {
            c.Label("case" + order[i]);
            TraceOf(c, V::Str(order[i]));
            // The last body runs straight into the end label, which is why the expected source has
            // no break there.
            if (i + 1 < order.size()) c.Jump("end");
        }
        c.Label("end").Op(kStop);
    };
}

TEST(HandWrittenLayouts, ASwitchKeepsEachBodyWithItsLabel)
{
    // Expected text of one body. The space after the closing brace is part of the printed source.
    auto body = [](const std::string& label, bool last) {
        return "    {\n        trace (\"" + label + "\");\n" + (last ? "" : "        break;\n") + "    } \n";
    };
    auto heading = [](const std::string& label) {
        return label == "default" ? std::string("    default:\n") : "    case " + label + ":\n";
    };
    const std::vector<std::vector<std::string>> orders = {
        {"default", "1"}, {"1", "default", "2"}, {"default", "1", "2"}, {"1", "2", "default"}};
    // For {"default", "1"} the source must show default with a break first, then case 1 without
    // one. Sorting the labels or moving default to the end would fail here.
    for (const auto& order : orders) {
        std::string source = "switch (x)\n{\n";
        for (size_t i = 0; i < order.size(); ++i) source += heading(order[i]) + body(order[i], i + 1 == order.size());
        source += "} // End of switch\nstop ();\n";
        // The case holds plain pointers into order and source, which both live until the call
        // returns.
        ExpectSources({{order.front().c_str(), SwitchWithLabels(order), source.c_str()}});
    }
}

TEST(HandWrittenLayouts, NamesThatAreNoIdentifiersAreEvaluated)
{
    // Only a name that can stand as source is printed bare, as the dotted path a.b is. With a
    // colon, slash, minus or space in it, a read goes through eval and a store through set,
    // because a-b = 2 would not name the variable.
    ExpectSources({
        {"a read with a colon path", [](ActionAsm& c) { c.Push({V::Str("x")}); Read(c, "mc:v").Op(kSetVariable); },
         "x = eval(\"mc:v\");\n"},
        {"a store with a colon path",
         [](ActionAsm& c) { c.Push({V::Str("_root:score"), V::Int(5)}).Op(kSetVariable); },
         "set(\"_root:score\", 5);\n"},
        {"a store with a slash path", [](ActionAsm& c) { c.Push({V::Str("/:v"), V::Int(1)}).Op(kSetVariable); },
         "set(\"/:v\", 1);\n"},
        {"a store with a minus", [](ActionAsm& c) { c.Push({V::Str("a-b"), V::Int(2)}).Op(kSetVariable); },
         "set(\"a-b\", 2);\n"},
        {"a store with a space", [](ActionAsm& c) { c.Push({V::Str("my var2"), V::Int(3)}).Op(kSetVariable); },
         "set(\"my var2\", 3);\n"},
        {"a dotted path stays", [](ActionAsm& c) { c.Push({V::Str("a.b"), V::Int(3)}).Op(kSetVariable); },
         "a.b = 3;\n"},
    });
}

TEST(HandWrittenLayouts, ADoWhileKeepsTheWhileLoopItBeginsWith)
{
    auto build = [](bool withBreak, bool atStart) {
        // The flags are captured by value, since the returned builder outlives the parameters of
        // build.
        return [=](ActionAsm& c) {
            // The play moves both loops away from offset 0, so the same layout is tested with a
            // statement in front of it.
            if (!atStart) c.Op(kPlay);
            // Both labels are the same offset: the do and the while inside it begin at one action.
            // The jump to inner and the If to top then share a target and must still give two
            // loops, the while within the do.
            c.Label("top").Label("inner");
            Read(c, "a").Op(kNot).If("innerEnd");
            TraceOf(c, V::Int(1));
            if (withBreak) Read(c, "b").If("end");
            c.Jump("inner").Label("innerEnd");
            // This backward If carries the condition of the outer loop, and the inner loop ends
            // just before it.
            Read(c, "c").If("top").Label("end").Op(kStop);
        };
    };
    const char* plain = "do\n{\n    while (a)\n    {\n        trace (1);\n    } // end while\n} while (c);\nstop ();\n";
    const char* withBreak = "do\n{\n    while (a)\n    {\n        trace (1);\n        if (b)\n        {\n"
                            "            break;\n        } // end if\n    } // end while\n} while (c);\nstop ();\n";
    // Kept in a named string because the case below holds only a pointer to its characters.
    const std::string playFirst = std::string("play ();\n") + plain;
    ExpectSources({
        {"at offset 0", build(false, true), plain},
        {"after another action", build(false, false), playFirst.c_str()},
        {"with a break in the inner loop", build(true, true), withBreak},
    });
}

TEST(HandWrittenLayouts, AnIfThatJumpsBackToTheLoopTestStaysInTheLoop)
{
    ExpectSources({
        {"the false branch jumps to the test",
         [](ActionAsm& c) {
             c.Label("top");
             Read(c, "a").Op(kNot).If("end");
             // When x is false this If goes straight back to the loop test. It is a backward
             // branch, yet it must not open a second loop: the source shows it as an if around the
             // assignment.
             Read(c, "x").Op(kNot).If("top");
             // The name f lies at the bottom for SetVariable; above it are the argument count 0
             // and the function name g, which the call replaces with its result.
             c.Push({V::Str("f"), V::Int(0), V::Str("g")}).Op(kCallFunction).Op(kSetVariable);
             c.Jump("top").Label("end").Op(kStop);
         },
         "while (a)\n{\n    if (x)\n    {\n        f = g();\n    } // end if\n} // end while\nstop ();\n"},
    });
}

TEST(HandWrittenLayouts, ABreakEndingATryWithOnlyAFinallyStays)
{
    ExpectSources({
        {"try with a finally and no catch",
         [](ActionAsm& c) {
             // The loop surrounds the whole try, so the jump to "end" inside the try block leaves
             // the loop as well.
             c.Label("top");
             Read(c, "go").Op(kNot).If("end");
             // Flags: a finally block, the caught value named.
             c.Begin(kTry).U8(2).Span("try", "tryEnd").U16(0).Span("tryEnd", "finallyEnd").Str("e").End();
             c.Label("try");
             // The jump out of the loop is the last action of the try block, the place where a
             // jump over a catch block would stand. The catch size is 0 here, so the jump must be
             // kept and printed as a break.
             Read(c, "i").Push({V::Int(1)}).Op(kEquals).Op(kNot).If("tryEnd").Jump("end");
             c.Label("tryEnd");
             // The finally block ends at its label, and the jump to the top after it closes the
             // while and belongs to neither block.
             TraceOf(c, V::Str("f")).Label("finallyEnd").Jump("top").Label("end").Op(kStop);
         },
         "while (go)\n{\n    try\n    {\n        if (i == 1)\n        {\n            break;\n        } // end if\n"
         "    } // End of try\n    finally\n    {\n        trace (\"f\");\n    } // End of finally\n} // end while\n"
         "stop ();\n"},
    });
}

} // namespace

} // namespace kvx
