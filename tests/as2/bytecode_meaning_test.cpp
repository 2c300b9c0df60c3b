// Source that means what the bytecode means: each case is an action
// sequence built with the assembler and the source it must print.
#include "decompiler_probe.h"
#include "source_cases.h"

#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::SourceOf;
using V = test::PushValue;

using Case = test::SourceCase;
using test::ExpectSources;

using test::Read;
ActionAsm& Trace(ActionAsm& code, V value) { return code.Push({value}).Op(kTrace); }
// The action copies the top of the stack into the register and leaves it there, so a caller
// follows with the action that uses the value, or with a Pop.
ActionAsm& StoreRegister(ActionAsm& code, uint8_t number) { return code.Begin(kStoreRegister).U8(number).End(); }

// An anonymous DefineFunction2 with `this` in register 1 and the parameters from register 2 on.
template <typename Body>
ActionAsm& Method(ActionAsm& code, const std::string& label, std::initializer_list<const char*> parameters, Body body)
{
    // After the empty name come the parameter count, the register count and the flags; 0x0001 asks
    // for this in the first register. Five registers are 0 to 4, so with parameters numbered from
    // 2 there is room for three.
    code.Begin(kDefineFunction2).Str("").U16(static_cast<uint16_t>(parameters.size())).U8(5).U16(0x0001);
    uint8_t number = 2;
    for (const char* parameter : parameters) code.U8(number++).Str(parameter);
    // Span writes the body's size as the distance between the two labels. Their names begin with
    // label, so several functions can share one assembler if each is given its own.
    code.Span(label + "Body", label + "End").End().Label(label + "Body");
    body(code);
    // An unnamed function leaves its value on the stack, and the caller must emit the action that
    // stores it.
    return code.Label(label + "End");
}

TEST(RegisterFaults, AValueKeptInARegisterIsEvaluatedOnce)
{
    ExpectSources({
        {"an assignment kept in register 0 is printed once, then its name",
         [](ActionAsm& c) {
             // After the store and the assignment, register 0 and o hold the same object. Printing
             // the register as its expression would create a second and third object, so the
             // member writes must name o.
             c.Push({V::Str("o"), V::Int(0), V::Str("Object")}).Op(kNewObject);
             StoreRegister(c, 0).Op(kSetVariable);
             c.Push({V::Register(0), V::Str("x"), V::Int(1)}).Op(kSetMember);
             c.Push({V::Register(0), V::Str("y"), V::Int(2)}).Op(kSetMember);
         },
         "o = new Object();\no.x = 1;\no.y = 2;\n"},
        {"a chained assignment stays one",
         [](ActionAsm& c) {
             // The stack holds a, b and 5. SetVariable takes b and 5, then the register supplies 5
             // again for the a still waiting below.
             c.Push({V::Str("a"), V::Str("b"), V::Int(5)});
             StoreRegister(c, 0).Op(kSetVariable).Push({V::Register(0)}).Op(kSetVariable);
         },
         "a = b = 5;\n"},
        {"an assignment passed as an argument stays one",
         [](ActionAsm& c) {
             c.Push({V::Str("a"), V::Int(1)});
             StoreRegister(c, 0).Op(kSetVariable).Push({V::Register(0), V::Int(1), V::Str("f")});
             c.Op(kCallFunction).Op(kPop);
         },
         "f(a = 1);\n"},
        {"a stored call that a loop's test reads runs once",
         [](ActionAsm& c) {
             c.Push({V::Str("f")});
             Method(c, "f", {}, [](ActionAsm& body) {
                 body.Label("top").Push({V::Int(0), V::Str("q")}).Op(kGetVariable).Push({V::Str("shift")});
                 body.Op(kCallMethod);
                 // The two Nots cancel, so the If leaves the loop when the value equals undefined
                 // and the source needs the opposite test. The call has to stand inside that test
                 // with its assignment: written again in the body, it would shift two elements off
                 // q in a pass.
                 StoreRegister(body, 2).Push({V::Undefined()}).Op(kEquals).Op(kNot).Op(kNot).If("end");
                 body.Push({V::Register(2)}).Op(kTrace).Jump("top").Label("end");
             });
             c.Op(kSetVariable);
         },
         "f = function ()\n{\n    var _loc2;\n    while ((_loc2 = q.shift()) != undefined)\n    {\n        trace (_loc2);\n"
         "    } // end while\n};\n"},
        {"a stored call that an if's test reads runs once",
         [](ActionAsm& c) {
             c.Push({V::Int(0), V::Str("g")}).Op(kCallFunction);
             StoreRegister(c, 1).Push({V::Null()}).Op(kEquals).If("end");
             Trace(c, V::Str("x")).Label("end").Op(kStop);
         },
         "if ((_loc1 = g()) != null)\n{\n    trace (\"x\");\n} // end if\nstop ();\n"},
        {"a stored call assigned on is assigned once",
         [](ActionAsm& c) {
             Read(c, "o").Push({V::Str("m"), V::Int(0), V::Str("g")}).Op(kCallFunction);
             StoreRegister(c, 3).Op(kSetMember);
         },
         "o.m = _loc3 = g();\n"},
        {"a stored literal reads the same twice",
         [](ActionAsm& c) {
             // A literal has no effect to repeat, so here the register's value may be printed
             // twice, unlike the call in the case above.
             Read(c, "o").Push({V::Str("m"), V::Int(4)});
             StoreRegister(c, 3).Op(kSetMember);
         },
         "var _loc3 = 4;\no.m = 4;\n"},
    });
}

TEST(LoopFaults, KeepEveryWayOutOfTheLoop)
{
    ExpectSources({
        {"a do-while at offset 0 keeps its break",
         [](ActionAsm& c) {
             c.Label("top");
             Trace(c, V::Int(1));
             // The If skips the Jump when n is not 5, so reaching the Jump means n == 5: that is
             // the break, and dropping it would leave the test of n > 0 as the sole way out.
             Read(c, "n").Push({V::Int(5)}).Op(kEquals).Op(kNot).If("next").Jump("end").Label("next");
             Read(c, "n").Push({V::Int(0)}).Op(kGreater).If("top").Label("end").Op(kStop);
         },
         "do\n{\n    trace (1);\n    if (n == 5)\n    {\n        break;\n    } // end if\n} while (n > 0);\n"
         "stop ();\n"},
        {"a loop tested at the top and at the bottom leaves at the top when its first test fails",
         [](ActionAsm& c) {
             c.Label("top");
             Read(c, "go").Op(kNot).If("end");
             Trace(c, V::Str("x"));
             Read(c, "stop").Op(kNot).If("top").Jump("end").Label("end").Op(kStop);
         },
         "do\n{\n    if (!go)\n    {\n        break;\n    } // end if\n    trace (\"x\");\n} while (!stop);\nstop ();\n"},
        {"the step of a loop entered at its test runs after an if that ends its body",
         [](ActionAsm& c) {
             // The loop is entered at its test: the Jump passes over the step, so i is first
             // compared at 0 and grows after a pass.
             c.Push({V::Str("i"), V::Int(0)}).Op(kSetVariable);
             Trace(c, V::Str("y")).Jump("test");
             c.Label("step").Push({V::Str("i"), V::Str("i")}).Op(kGetVariable).Op(kIncrement).Op(kSetVariable);
             c.Label("test");
             Read(c, "i").Push({V::Int(3)}).Op(kLess2).Op(kNot).If("end");
             // The label next is the Jump back to the step, so a false a must still reach ++i.
             // Printed inside the if, the step would be skipped and the loop could run forever.
             Read(c, "a").Op(kNot).If("next");
             Trace(c, V::Str("x")).Label("next").Jump("step").Label("end").Op(kStop);
         },
         "i = 0;\ntrace (\"y\");\nwhile (i < 3)\n{\n    if (a)\n    {\n        trace (\"x\");\n    } // end if\n"
         "    ++i;\n} // end while\nstop ();\n"},
    });
}

TEST(EndAction, StopsTheBlockUnlessABranchLeadsPastIt)
{
    ExpectSources({
        {"actions after an End show as p-code that never runs",
         [](ActionAsm& c) { c.Op(kEnd).Begin(kGetUrl).Str("http://x/").Str("").End().Op(kEnd); },
         "// Never run: the actions after the End action\n// \t_getURL 'http://x/' ''\n// \t_end\n"},
        {"an End that a branch leads past does not stop the block",
         [](ActionAsm& c) {
             Read(c, "a").If("past").Op(kEnd).Label("past").Op(kStop);
         },
         "if (!a)\n{\n} // end if\nstop ();\n"},
    });
}

ActionAsm& ReadGlobal(ActionAsm& code, const char* name)
{
    return code.Push({V::Str("_global")}).Op(kGetVariable).Push({V::Str(name)}).Op(kGetMember);
}

// A method of class C as the authoring tool defines it on the prototype in register 2.
template <typename Body>
ActionAsm& ClassMethod(ActionAsm& code, const char* name, std::initializer_list<const char*> parameters, Body body)
{
    // The prototype and the name go below the function value, giving SetMember its three operands.
    // The name doubles as the label, so it must differ within a class.
    code.Push({V::Register(2), V::Str(name)});
    return Method(code, name, parameters, body).Op(kSetMember);
}

// class C as the authoring tool compiles it: the guard, the constructor in
// register 1, the prototype in register 2, `members`, the flags call.
template <typename Members>
void AuthoringToolClass(ActionAsm& code, Members members)
{
    code.ConstantPool({"_global"});
    // The guard skips the whole definition when _global.C already exists; the double Not turns the
    // value into a Boolean without changing its sense.
    ReadGlobal(code, "C").Op(kNot).Op(kNot).If("classEnd");
    code.Push({V::Str("_global")}).Op(kGetVariable).Push({V::Str("C")});
    Method(code, "constructor", {}, [](ActionAsm&) {});
    // The copy in register 1 is needed because SetMember uses up the constructor, whose prototype
    // is read next.
    StoreRegister(code, 1).Op(kSetMember).Push({V::Register(1), V::Str("prototype")}).Op(kGetMember);
    StoreRegister(code, 2).Op(kPop);
    members(code);
    // Arguments are pushed last first: this builds ASSetPropFlags(_global.C.prototype, null, 1).
    // The Pop stands behind classEnd and drops the call's result when the body has run.
    code.Push({V::Int(1), V::Null()});
    ReadGlobal(code, "C").Push({V::Str("prototype")}).Op(kGetMember);
    code.Push({V::Int(3), V::Str("ASSetPropFlags")}).Op(kCallFunction).Label("classEnd").Op(kPop).Op(kEnd);
}

TEST(AccessorFaults, AccessorsKeepTheirBodies)
{
    ExpectSources({
        {"a getter reading another property reads it by name; a setter's own return shows nothing",
         [](ActionAsm& c) {
             AuthoringToolClass(c, [](ActionAsm& members) {
                 ClassMethod(members, "__get__w", {}, [](ActionAsm& body) {
                     body.Push({V::Register(1), V::Str("_w")}).Op(kGetMember).Op(kReturn);
                 });
                 ClassMethod(members, "__get__r", {}, [](ActionAsm& body) {
                     // The call of __get__w on this stands for the property w, so the source shows
                     // w + 1 and no call.
                     body.Push({V::Int(0), V::Register(1), V::Str("__get__w")}).Op(kCallMethod);
                     body.Push({V::Int(1)}).Op(kAdd2).Op(kReturn);
                 });
                 ClassMethod(members, "__set__w", {"v"}, [](ActionAsm& body) {
                     // Inside the function register 2 is the parameter v; the prototype in
                     // register 2 belongs to the code around it. The getter call returned after
                     // the assignment is how this setter hands back its value; as source it would
                     // be an extra return, so it is not printed.
                     body.Push({V::Register(1), V::Str("_w"), V::Register(2)}).Op(kSetMember);
                     body.Push({V::Int(0), V::Register(1), V::Str("__get__w")}).Op(kCallMethod).Op(kReturn).Op(kPop);
                 });
                 ClassMethod(members, "m", {}, [](ActionAsm& body) {
                     body.Push({V::Int(0), V::Register(1), V::Str("moveTo")}).Op(kCallMethod).Op(kPop);
                 });
                 // The properties are made from the accessors; the results stay on the stack.
                 members.Push({V::Register(2), V::Str("__set__w")}).Op(kGetMember);
                 members.Push({V::Register(2), V::Str("__get__w")}).Op(kGetMember);
                 // The call is C.prototype.addProperty("w", getter, setter), pushed last first.
                 // Its result is not popped, and the source must still show nothing for it.
                 members.Push({V::Str("w"), V::Int(3), V::Register(2), V::Str("addProperty")}).Op(kCallMethod);
             });
         },
         "class C\n{\n    var _w;\n    function C()\n    {\n    } // End of the function\n"
         "    function get w()\n    {\n        return (_w);\n    } // End of the function\n"
         "    function get r()\n    {\n        return (w + 1);\n    } // End of the function\n"
         "    function set w(v)\n    {\n        _w = v;\n    } // End of the function\n"
         "    function m()\n    {\n        this.moveTo();\n    } // End of the function\n"
         "} // End of Class\n"},
    });
}

// class C as MTASC compiles it: guarded by its own name, the constructor
// in register 0, the prototype in register 1, `members`, static count = 0.
template <typename Members>
void MtascClass(ActionAsm& code, Members members)
{
    Read(code, "C").Op(kNot).Op(kNot).If("classEnd");
    code.Push({V::Str("_global")}).Op(kGetVariable).Push({V::Str("C")});
    Method(code, "constructor", {}, [](ActionAsm&) {});
    StoreRegister(code, 0).Op(kSetMember).Push({V::Register(0), V::Str("prototype")}).Op(kGetMember);
    StoreRegister(code, 1).Op(kPop);
    members(code);
    code.Push({V::Int(1), V::Null(), V::Register(1), V::Int(3), V::Str("ASSetPropFlags")}).Op(kCallFunction).Op(kPop);
    // A member set on the constructor is static, which is why count prints as a static var.
    code.Push({V::Register(0), V::Str("count"), V::Int(0)}).Op(kSetMember).Label("classEnd").Op(kEnd);
}

TEST(ClassFaults, MtascClassesAreRebuilt)
{
    ExpectSources({
        {"an MTASC class reads as the authoring tool's",
         [](ActionAsm& c) {
             MtascClass(c, [](ActionAsm& members) {
                 // Register 1 here is the prototype, so m is an instance method; in the body that
                 // follows, register 1 is this.
                 members.Push({V::Register(1), V::Str("m")});
                 Method(members, "m", {}, [](ActionAsm& body) {
                     body.Push({V::Register(1), V::Str("_v")}).Op(kGetMember).Op(kTrace);
                 }).Op(kSetMember);
                 members.Push({V::Register(0), V::Str("s")});
                 Method(members, "s", {}, [](ActionAsm&) {}).Op(kSetMember);
                 members.Push({V::Register(1), V::Str("__get__x")});
                 Method(members, "get", {}, [](ActionAsm& body) {
                     body.Push({V::Register(1), V::Str("_v")}).Op(kGetMember).Op(kReturn);
                 }).Op(kSetMember);
                 members.Push({V::Register(1), V::Str("__set__x")});
                 Method(members, "set", {"v"}, [](ActionAsm& body) {
                     body.Push({V::Register(1), V::Str("_v"), V::Register(2)}).Op(kSetMember);
                 }).Op(kSetMember);
                 members.Push({V::Register(1), V::Str("__set__x")}).Op(kGetMember);
                 members.Push({V::Register(1), V::Str("__get__x")}).Op(kGetMember);
                 members.Push({V::Str("x"), V::Int(3), V::Register(1), V::Str("addProperty")}).Op(kCallMethod);
                 members.Op(kPop);
             });
         },
         "class C\n{\n    var _v;\n    function C()\n    {\n    } // End of the function\n"
         "    function m()\n    {\n        trace (_v);\n    } // End of the function\n"
         "    static function s()\n    {\n    } // End of the function\n"
         "    function get x()\n    {\n        return (_v);\n    } // End of the function\n"
         "    function set x(v)\n    {\n        _v = v;\n    } // End of the function\n"
         "    static var count = 0;\n} // End of Class\n"},
        {"the prototype's register read outside a member shows the prototype; its flags call shows nothing",
         [](ActionAsm& c) {
             AuthoringToolClass(c, [](ActionAsm& members) {
                 members.Push({V::Int(1), V::Null(), V::Register(2), V::Int(3), V::Str("ASSetPropFlags")});
                 members.Op(kCallFunction).Op(kPop).Push({V::Register(2)}).Op(kTrace);
             });
         },
         "class C\n{\n    function C()\n    {\n    } // End of the function\n    trace (C.prototype);\n"
         "} // End of Class\n"},
        {"MTASC's main frame shows no marker",
         [](ActionAsm& c) {
             // The marker is stored and popped without being used, so it has no effect to print.
             c.Push({V::Str("MTASC_MAIN")});
             StoreRegister(c, 0).Op(kPop);
             Read(c, "this").Push({V::Int(1)});
             Read(c, "C").Push({V::Str("main")}).Op(kCallMethod).Op(kPop);
         },
         "C.main(this);\n"},
        {"a script that starts by testing a name is no class",
         [](ActionAsm& c) {
             // This opens with the same Read, Not, Not, If as MtascClass, but no constructor
             // follows, so the guard must be printed as an ordinary if.
             Read(c, "x").Op(kNot).Op(kNot).If("end").Push({V::Str("x"), V::Int(1)}).Op(kSetVariable);
             c.Label("end").Op(kStop);
         },
         "if (!x)\n{\n    x = 1;\n} // end if\nstop ();\n"},
    });
}

TEST(SmallerFaults, PrintWhatTheCodeMeans)
{
    ExpectSources({
        {"a conditional expression needs no parentheses around plain values",
         [](ActionAsm& c) {
             // The name y waits below whichever value the branches leave. The If jumps to yes when
             // x is true, so the 1 emitted second is the first choice in the source.
             c.Push({V::Str("y")});
             Read(c, "x").If("yes").Push({V::Int(2)}).Jump("end").Label("yes").Push({V::Int(1)});
             c.Label("end").Op(kSetVariable);
         },
         "y = x ? 1 : 2;\n"},
        {"a do-while ends with a semicolon",
         [](ActionAsm& c) {
             c.Label("top");
             Trace(c, V::Str("x"));
             Read(c, "c").If("top");
         },
         "do\n{\n    trace (\"x\");\n} while (c);\n"},
        {"a catch in a register takes the name of the local its block starts with",
         [](ActionAsm& c) {
             // 0x05 sets the catch bit and the bit for a catch in a register, so the last byte is
             // register 0 instead of a name; the finally size is 0.
             c.Begin(kTry).U8(0x05).Span("try", "catch").Span("catch", "end").U16(0).U8(0).End();
             c.Label("try");
             Trace(c, V::Str("x")).Jump("end");
             // The block copies register 0 into the local e at once. The catch takes that name,
             // the copy is not printed, and both the variable and the register read as e.
             c.Label("catch").Op(kPop).Push({V::Str("e"), V::Register(0)}).Op(kDefineLocal);
             Read(c, "e").Push({V::Register(0)}).Op(kAdd2).Op(kTrace);
             c.Label("end").Op(kStop);
         },
         "try\n{\n    trace (\"x\");\n} // End of try\ncatch (e)\n{\n    trace (e + e);\n} // End of catch\n"
         "stop ();\n"},
        {"a register declared before a for..in is not declared again",
         [](ActionAsm& c) {
             // Storing undefined and popping it is a bare declaration, printed as var _loc2. The
             // for header must then leave out a second var.
             c.Push({V::Undefined()});
             StoreRegister(c, 2).Op(kPop).Push({V::Str("o")}).Op(kEnumerate).Label("top");
             // Enumerate ends its names with a null, so comparing with null is the loop's exit.
             // The name passes through register 0 into register 2, and the source names register 2
             // alone.
             StoreRegister(c, 0).Push({V::Null()}).Op(kEquals).If("end").Push({V::Register(0)});
             StoreRegister(c, 2).Op(kPop).Push({V::Register(2)}).Op(kTrace).Jump("top").Label("end").Op(kStop);
         },
         "var _loc2;\nfor (_loc2 in o)\n{\n    trace (_loc2);\n} // end of for...in\nstop ();\n"},
        {"the end of an if/else says it ends the else",
         [](ActionAsm& c) {
             Read(c, "a").Op(kNot).If("else");
             Trace(c, V::Int(1)).Jump("end").Label("else");
             Trace(c, V::Int(2)).Label("end").Op(kStop);
         },
         "if (a)\n{\n    trace (1);\n}\nelse\n{\n    trace (2);\n} // end else\nstop ();\n"},
        {"ends of nested blocks that meet each say what they end",
         [](ActionAsm& c) {
             // The outer If and the inner Jump share the target end, so two blocks close at one
             // offset and the inner must close first, with its own comment.
             Read(c, "a").Op(kNot).If("end");
             Read(c, "b").Op(kNot).If("else");
             Trace(c, V::Int(1)).Jump("end").Label("else");
             Trace(c, V::Int(2)).Label("end").Op(kStop);
         },
         "if (a)\n{\n    if (b)\n    {\n        trace (1);\n    }\n    else\n    {\n        trace (2);\n"
         "    } // end else\n} // end if\nstop ();\n"},
        {"an else-if chain ends as one",
         [](ActionAsm& c) {
             // The second If ends where the first branch's Jump lands, so nothing follows it in
             // the else and the two can print as one chain.
             Read(c, "a").Op(kNot).If("second");
             Trace(c, V::Int(1)).Jump("end").Label("second");
             Read(c, "b").Op(kNot).If("end");
             Trace(c, V::Int(2)).Label("end").Op(kStop);
         },
         "if (a)\n{\n    trace (1);\n}\nelse if (b)\n{\n    trace (2);\n} // end else if\nstop ();\n"},
    });
}

} // namespace

} // namespace kvx
