// ActionScript 2 classes: recognition in the member handlers, Extends and
// Implements, and the class rebuild, on class blocks as the compiler writes them.
#include "decompiler_probe.h"

#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecompilerProbe;
using test::SourceOf;
using V = test::PushValue;

// Assembles ActionScript 2 class blocks action by action, decodes them and checks the source text
// and the class record that come out. The helpers work in a fixed order: ClassHead writes the
// package and class guards and the constructor, the test adds members, and ClassTail closes the
// guard that ClassHead opened. Outside the method bodies register 1 holds the constructor and
// register 2 the prototype, which a test must store itself before it writes members or calls
// ClassTail; inside a body register 1 is `this`. Tests that need no package write a shorter guard
// directly under _global.
constexpr uint16_t kPreloadThis = 0x0001;

// Each name becomes a push and a GetMember of its own, so {"a", "b"} leaves _global.a.b on the
// stack. An empty path leaves _global itself, ready to be the object of a later SetMember.
ActionAsm& Global(ActionAsm& code, std::initializer_list<const char*> path)
{
    code.Push({V::Str("_global")}).Op(kGetVariable);
    for (const char* name : path) code.Push({V::Str(name)}).Op(kGetMember);
    return code;
}

// A function literal with its parameters in registers 2 and on; `body` writes its code.
template <typename Body>
ActionAsm& Function2(ActionAsm& code, const std::string& label, std::initializer_list<const char*> parameters,
                     uint16_t flags, Body body)
{
    // The empty name makes this a literal whose value stays on the stack. It declares 4 registers,
    // numbered 0 to 3, and parameters start at 2, so no more than two of them fit.
    code.Begin(kDefineFunction2).Str("").U16(static_cast<uint16_t>(parameters.size())).U8(4).U16(flags);
    uint8_t number = 2;
    for (const char* parameter : parameters) code.U8(number++).Str(parameter);
    // The body size is the last header field and spans two labels made from `label`, so each
    // literal in one block needs a prefix of its own.
    code.Span(label + "Body", label + "End").End().Label(label + "Body");
    body(code);
    return code.Label(label + "End");
}

void NoBody(ActionAsm&) {}

// The guard of package a and a.b, then of a.b.C, the constructor stored in register 1.
ActionAsm& ClassHead(ActionAsm& code)
{
    code.ConstantPool({"_global"});
    // Two Nots keep the truth of the value: the jump is taken when _global.a already exists and
    // skips its creation, otherwise a is made as a new Object.
    Global(code, {"a"}).Op(kNot).Op(kNot).If("a");
    // NewObject takes the class name from the top, then the argument count 0, and leaves the
    // object as the value SetMember stores under _global and "a".
    Global(code, {}).Push({V::Str("a"), V::Int(0), V::Str("Object")}).Op(kNewObject).Op(kSetMember);
    code.Label("a").Op(kPop);
    Global(code, {"a", "b"}).Op(kNot).Op(kNot).If("ab");
    Global(code, {"a"}).Push({V::Str("b"), V::Int(0), V::Str("Object")}).Op(kNewObject).Op(kSetMember);
    code.Label("ab").Op(kPop);
    // ClassTail writes the label classEnd, so a block begun here has to be finished there.
    Global(code, {"a", "b", "C"}).Op(kNot).Op(kNot).If("classEnd");
    code.Push({V::Str("a")}).Op(kGetVariable).Push({V::Str("b")}).Op(kGetMember).Push({V::Str("C")});
    Function2(code, "constructor", {}, kPreloadThis, NoBody);
    // StoreRegister copies the top of the stack without removing it, so the constructor is still
    // there for SetMember to assign to a.b.C.
    return code.Begin(kStoreRegister).U8(1).End().Op(kSetMember);
}

ActionAsm& ClassTail(ActionAsm& code)
{
    // Arguments are pushed last first, so this calls ASSetPropFlags(register 2, null, 1), with 3
    // as the argument count. Register 2 must already hold the prototype, and the result stays on
    // the stack until the Pop after the label.
    code.Push({V::Int(1), V::Null(), V::Register(2), V::Int(3), V::Str("ASSetPropFlags")}).Op(kCallFunction);
    return code.Label("classEnd").Op(kPop).Op(kEnd);
}

// class a.b.C extends D implements E: members read, assigned, methods,
// an accessor pair, a static variable read and one assigned.
std::vector<uint8_t> FullClass()
{
    ActionAsm code;
    ClassHead(code);
    // Extends gives the constructor a new prototype object, so the prototype is read into register
    // 2 afterwards; read earlier, register 2 would hold the replaced one.
    code.Push({V::Register(1)}).Push({V::Str("D")}).Op(kGetVariable).Op(kExtends);
    code.Push({V::Register(1), V::Str("prototype")}).Op(kGetMember).Begin(kStoreRegister).U8(2).End().Op(kPop);
    // Implements takes the class from the top, then the count, then that many interfaces, so E has
    // to be pushed first.
    Global(code, {"E"}).Push({V::Int(1), V::Register(1)}).Op(kImplements);
    code.Push({V::Register(2), V::Str("m1")});
    Function2(code, "m1", {}, kPreloadThis, [](ActionAsm& body) {
        // The member z is read through `this` and assigned nowhere in the block, so this read is
        // the one sign that the class has it.
        body.Push({V::Register(1), V::Str("z")}).Op(kGetMember).Op(kTrace);
        // The static is reached by the full class path a.b.C, which tells counter apart from an
        // instance member.
        body.Push({V::Str("a")}).Op(kGetVariable).Push({V::Str("b")}).Op(kGetMember).Push({V::Str("C")});
        body.Op(kGetMember).Push({V::Str("counter")}).Op(kGetMember).Op(kTrace);
    }).Op(kSetMember);
    code.Push({V::Register(2), V::Str("__get__x")});
    Function2(code, "get", {}, kPreloadThis, [](ActionAsm& body) {
        body.Push({V::Register(1), V::Str("_x")}).Op(kGetMember).Op(kReturn);
    }).Op(kSetMember);
    code.Push({V::Register(2), V::Str("__set__x")});
    Function2(code, "set", {"v"}, kPreloadThis, [](ActionAsm& body) {
        body.Push({V::Register(1), V::Str("_x"), V::Register(2)}).Op(kSetMember);
    }).Op(kSetMember);
    // An assignment on register 1, the constructor, makes a static variable; the one after it, on
    // register 2, the prototype, makes an instance variable.
    code.Push({V::Register(1), V::Str("count"), V::Int(0)}).Op(kSetMember);
    code.Push({V::Register(2), V::Str("y"), V::Int(5)}).Op(kSetMember);
    return ClassTail(code).Bytes();
}

TEST(ClassRebuild, FullClassReadsAsItsSource)
{
    const std::vector<uint8_t> code = FullClass();
    // Members without a value in the class block are declared first: z and _x from the uses of
    // `this` in the bodies, counter from the class path. The variables count and y appear where
    // they are assigned, with their values.
    EXPECT_EQ(SourceOf(code), "class a.b.C extends D implements E\r\n{\r\n"
                              "    var z, _x;\r\n"
                              "    static var counter;\r\n"
                              "    function C()\r\n    {\r\n    } // End of the function\r\n"
                              "    function m1()\r\n    {\r\n        trace (z);\r\n        trace (a.b.C.counter);\r\n"
                              "    } // End of the function\r\n"
                              "    function get x()\r\n    {\r\n        return (_x);\r\n    } // End of the function\r\n"
                              "    function set x(v)\r\n    {\r\n        _x = v;\r\n    } // End of the function\r\n"
                              "    static var count = 0;\r\n"
                              "    var y = 5;\r\n"
                              "} // End of Class\r\n");
    CSWFActionSegment segment(code.data(), static_cast<uint32_t>(code.size()), 7, ASK_INIT_CLIP, 0, nullptr, 0, 0, 1);
    segment.GetDecompiledText(1, 0, 4);
    EXPECT_EQ(segment.GetClassFlag(), 1);
    EXPECT_EQ(segment.GetClassPath(), "a.b.C");
    DecompilerProbe probe(code);
    probe.Decompile(true);
    // The name x is listed once although it has both a getter and a setter.
    EXPECT_EQ(probe.ClassRecord.AccessorNames, std::vector<std::string>{"x"});
    EXPECT_EQ(probe.ClassRecord.AssignedInstanceMembers, std::vector<std::string>{"y"});
    EXPECT_EQ(probe.ClassRecord.AssignedStaticMembers, std::vector<std::string>{"count"});
}

TEST(ClassRebuild, ALongMemberListIsDeclaredOverSeveralLines)
{
    ActionAsm code;
    ClassHead(code);
    code.Push({V::Register(1), V::Str("prototype")}).Op(kGetMember).Begin(kStoreRegister).U8(2).End().Op(kPop);
    code.Push({V::Register(2), V::Str("m")});
    Function2(code, "m", {}, kPreloadThis, [](ActionAsm& body) {
        // The 40 names take 310 characters and their separators 78 more, far past the 120 allowed
        // for one line, so the list has to be split.
        for (int i = 0; i < 40; ++i)
            body.Push({V::Register(1), V::Str("member" + std::to_string(i))}).Op(kGetMember).Op(kTrace);
    }).Op(kSetMember);
    const std::string source = SourceOf(ClassTail(code).Bytes());

    std::string names;
    size_t lines = 0;
    // Strips the eight characters of "    var " from each declaration and joins the rest with
    // commas, so the split lines form one list again. The measured length includes the indent but
    // not the semicolon.
    for (size_t at = source.find("    var "); at != std::string::npos; at = source.find("    var ", at + 1)) {
        const size_t end = source.find(";\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 120u) << "a line of declarations stays readable";
        names += (names.empty() ? "" : ", ") + source.substr(at + 8, end - at - 8);
        ++lines;
    }
    EXPECT_GT(lines, 1u);
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += (i ? ", member" : "member") + std::to_string(i);
    EXPECT_EQ(names, expected) << "every member declared once, in order";
}

// The guard reads _global.B as the fifth action: after a constant pool.
TEST(ClassRecognition, GuardAfterTheConstantPoolOnly)
{
    // With the pool the block starts pool, Push, GetVariable, Push, GetMember, which makes the
    // read of B the fifth action. Without the pool it is the fourth, and the same guard must
    // decode as ordinary code.
    for (const bool pool : {true, false}) {
        ActionAsm code;
        if (pool) code.ConstantPool({"_global"});
        Global(code, {"B"}).Op(kNot).Op(kNot).If("end");
        Global(code, {}).Push({V::Str("B")});
        Function2(code, "ctor", {"p"}, 0, NoBody).Op(kSetMember);
        code.Push({V::Int(1), V::Null(), V::Str("B"), V::Int(3), V::Str("ASSetPropFlags")}).Op(kCallFunction);
        code.Label("end").Op(kPop).Op(kEnd);
        DecompilerProbe probe(code.Bytes());
        probe.Decompile(true);
        EXPECT_EQ(probe.GetClassMode(), pool ? 1 : 0);
        EXPECT_EQ(probe.GetClassPath(), pool ? "B" : "");
        if (pool) {
            EXPECT_NE(SourceOf(code.Bytes()).find("class B\r\n{\r\n    function B(p)\r\n"), std::string::npos)
                << SourceOf(code.Bytes());
        } else {
            EXPECT_EQ(SourceOf(code.Bytes()).find("class"), std::string::npos);
        }
    }
}

TEST(ClassRecognition, AccessorsOnThePrototypeAndOnTheConstructor)
{
    // The object that receives __get__x decides the form: register 2, the prototype, gives a plain
    // accessor, and register 1, the constructor, a static one.
    for (const int reg : {2, 1}) {
        ActionAsm code;
        ClassHead(code);
        code.Push({V::Register(1), V::Str("prototype")}).Op(kGetMember).Begin(kStoreRegister).U8(2).End().Op(kPop);
        code.Push({V::Register(static_cast<uint8_t>(reg)), V::Str("__get__x")});
        Function2(code, "get", {}, kPreloadThis, NoBody).Op(kSetMember);
        const std::string source = SourceOf(ClassTail(code).Bytes());
        EXPECT_NE(source.find(reg == 2 ? "\r\n    function get x()\r\n" : "\r\n    static function get x()\r\n"),
                  std::string::npos)
            << source;
    }
}

TEST(ClassRecognition, InterfaceIsAConstructorFollowedByPopAndEnd)
{
    ActionAsm code;
    code.ConstantPool({"_global"});
    Global(code, {"I"}).Op(kNot).Op(kNot).If("end");
    Global(code, {}).Push({V::Str("I")});
    // Pop and End stand inside the guard right after the assignment, with no ASSetPropFlags call
    // between, and the guard jumps past them to a second End.
    Function2(code, "ctor", {}, 0, NoBody).Op(kSetMember).Op(kPop).Op(kEnd).Label("end").Op(kEnd);
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(false);
    ASSERT_FALSE(probe.GetStatements().empty());
    EXPECT_NE(SourceOf(code.Bytes()).find("interface I\r\n"), std::string::npos) << SourceOf(code.Bytes());
}

// _global.I = function () {} under its guard (the literal also stored in
// register 1 when `stored`), then the guard's end and `tail`.
std::vector<uint8_t> LoneConstructor(bool stored, const std::function<void(ActionAsm&)>& tail)
{
    ActionAsm code;
    code.ConstantPool({"_global"});
    Global(code, {"I"}).Op(kNot).Op(kNot).If("end");
    Global(code, {}).Push({V::Str("I")});
    Function2(code, "ctor", {}, 0, NoBody);
    if (stored) code.Begin(kStoreRegister).U8(1).End();
    // The label directly follows the assignment, so `tail` decides what the guard jumps to; an
    // empty tail makes the target the end of the code.
    code.Op(kSetMember).Label("end");
    tail(code);
    return code.Bytes();
}

// The first and last cases share the same tail and differ just in the StoreRegister, which is
// enough to turn the interface into a class whose empty constructor is printed.
TEST(ClassRecognition, AnEmptyConstructorAloneIsAnInterface)
{
    const std::string anInterface = "interface I\r\n{\r\n} // End of Class\r\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        std::string source;
    };
    for (const Case& c : {
             Case{"the guard ends at the End", LoneConstructor(false, [](ActionAsm& a) { a.Op(kEnd); }), anInterface},
             Case{"the guard ends with the block", LoneConstructor(false, [](ActionAsm&) {}), anInterface},
             Case{"a Pop ends the guard", LoneConstructor(false, [](ActionAsm& a) { a.Op(kPop).Op(kEnd); }), anInterface},
             Case{"a constructor kept in a register is a class's",
                  LoneConstructor(true, [](ActionAsm& a) { a.Op(kEnd); }), "class I\r\n{\r\n    function I()\r\n    {\r\n    } // End of the function\r\n} // End of Class\r\n"},
         }) {
        EXPECT_EQ(SourceOf(c.code), c.source) << c.name;
    }
}

TEST(ClassRecognition, ImplementsTakesInterfacesBelowTheCount)
{
    struct Case {
        int32_t count;
        std::vector<std::string> names;
    };
    // The last pushed comes first; a count past the stack (2^31 as the
    // unsigned 32-bit value) takes what is there.
    for (const Case& c : {Case{1, {"IBar"}}, Case{2, {"IBar", "a.IFoo"}}, Case{INT32_MIN, {"IBar", "a.IFoo"}},
                          Case{0, {}}}) {
        ActionAsm code;
        // From the bottom the stack holds a.IFoo, IBar, the count and C. A count of 1 takes IBar
        // and leaves a.IFoo behind; a count of 2 takes both.
        Global(code, {"a", "IFoo"}).Push({V::Str("IBar")}).Op(kGetVariable);
        code.Push({V::Int(c.count), V::Str("C")}).Op(kGetVariable).Op(kImplements);
        DecompilerProbe probe(code.Bytes());
        probe.Decompile(true);
        EXPECT_EQ(probe.ClassRecord.ImplementsNames, c.names) << c.count;
        // The flag is set even for a count of 0, when the list of names stays empty.
        EXPECT_EQ(probe.ClassRecord.HasImplements, 1);
        // Outside a class the action is written out as well.
        EXPECT_EQ(probe.GetStatements().size(), 1u);
    }
}

TEST(ClassRecognition, MembersOfThePrototypeRegister)
{
    ActionAsm code;
    ClassHead(code);
    code.Push({V::Register(1), V::Str("prototype")}).Op(kGetMember).Begin(kStoreRegister).U8(2).End().Op(kPop);
    code.Push({V::Register(2), V::Str("x"), V::Int(5)}).Op(kSetMember);
    code.Push({V::Register(2), V::Str("m")});
    Function2(code, "m", {"y"}, kPreloadThis, [](ActionAsm& body) {
        body.Push({V::Register(1), V::Str("x")}).Op(kGetMember).Op(kTrace);
        // The method's parameter is also called y, so the member has to keep `this.`: a bare y
        // would name the parameter. The member x has no such clash and is shortened.
        body.Push({V::Register(1), V::Str("y")}).Op(kGetMember).Op(kTrace);
        // "default" is a keyword: it keeps the bracket form.
        body.Push({V::Str("this")}).Op(kGetVariable).Push({V::Str("default"), V::Int(1)}).Op(kSetMember);
    }).Op(kSetMember);
    const std::vector<uint8_t> bytes = ClassTail(code).Bytes();
    DecompilerProbe probe(bytes);
    probe.Decompile(true);
    EXPECT_EQ(probe.ClassRecord.AssignedInstanceMembers, std::vector<std::string>{"x"});
    const std::string source = SourceOf(bytes);
    for (const char* line : {"\r\n    var x = 5;\r\n", "\r\n        trace (x);\r\n", "\r\n        trace (this.y);\r\n",
                             "\r\n        this[\"default\"] = 1;\r\n"})
        EXPECT_NE(source.find(line), std::string::npos) << line << source;
}

TEST(ClassRebuild, ScriptWithoutAClassIsLeftAlone)
{
    ActionAsm code;
    // The jump skips the body when _global.B exists, so the two Nots read as `if (!_global.B)`.
    // The guard looks like a class guard, but its body is a play action and assigns no
    // constructor.
    Global(code, {"B"}).Op(kNot).Op(kNot).If("end").Op(0x06).Label("end").Op(kEnd);
    EXPECT_EQ(SourceOf(code.Bytes()), "if (!_global.B)\r\n{\r\n    play ();\r\n} // end if\r\n");
}

} // namespace

} // namespace kvx
