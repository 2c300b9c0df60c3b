#include "decompiler_probe.h"

#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "util/limits.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using V = test::PushValue;
using Strings = std::vector<std::string>;

// One script and the texts of the statements it must give, in order; an empty list means that it
// gives no statement.
struct MemberCase {
    const char* what;
    ActionAsm code;
    Strings texts;
};

// The array is taken by reference so that its length is deduced. A failing case prints its name
// and the loop goes on to the next one.
template <size_t N>
void ExpectTexts(const MemberCase (&cases)[N])
{
    for (const MemberCase& c : cases) EXPECT_EQ(DecodeTexts(c.code.Bytes()), c.texts) << c.what;
}

// Stores the top of the stack in a register and leaves it there, which is why many callers add a
// Pop. The script is taken by value and handed back, so a caller that moves its own script in must
// assign the result to it again.
ActionAsm StoreRegister(ActionAsm code, uint8_t number)
{
    return std::move(code.Begin(0x87).U8(number).End());
}

// The variable x read: Push "x", GetVariable.
using test::Read;

TEST(VariableActions, AssignmentForms)
{
    // The read turns "x" into the value of x, so the target's name is known at run time alone and
    // the text needs set() instead of an assignment.
    ActionAsm setOfName;
    Read(setOfName, "x").Push({V::Str("y")}).Op(kSetVariable);
    ActionAsm setOfNames;
    Read(Read(setOfNames, "x"), "y").Op(kSetVariable);
    ActionAsm increment;
    Read(increment.Push({V::Str("x")}), "x").Op(kIncrement).Op(kSetVariable);
    // y = x++: the old x stays on the stack under the increment.
    ActionAsm postIncrement;
    // Before the first SetVariable the stack holds "y", the old x, "x" and x + 1. That action
    // takes the upper two, and the second one pairs "y" with the old x, which makes the increment
    // a postfix one.
    Read(postIncrement.Push({V::Str("y")}), "x").Push({V::Str("x")});
    Read(postIncrement, "x").Op(kIncrement).Op(kSetVariable).Op(kSetVariable);
    ActionAsm sum;
    Read(sum.Push({V::Str("x")}), "a").Push({V::Int(1)}).Op(kAdd2).Op(kSetVariable);

    // With nothing on the stack, SetVariable still gives a statement, with null for both the name
    // and the value.
    const MemberCase cases[] = {
        {"literal", std::move(ActionAsm().Push({V::Str("x"), V::Int(1)}).Op(kSetVariable)), {"x = 1;"}},
        {"string", std::move(ActionAsm().Push({V::Str("x"), V::Str("s")}).Op(kSetVariable)), {"x = \"s\";"}},
        {"computed name", std::move(setOfName), {"set(x, \"y\");"}},
        {"computed name of names", std::move(setOfNames), {"set(x, y);"}},
        {"increment", std::move(increment), {"x++;"}},
        {"increment as a value", std::move(postIncrement), {"y = x++;"}},
        {"expression", std::move(sum), {"x = a + 1;"}},
        {"missing operands", std::move(ActionAsm().Op(kSetVariable)), {"null = null;"}},
        {"var", std::move(ActionAsm().Push({V::Str("x"), V::Int(5)}).Op(kDefineLocal)), {"var x = 5;"}},
        {"var without value", std::move(ActionAsm().Push({V::Str("x")}).Op(kDefineLocal2)), {"var x;"}},
    };
    ExpectTexts(cases);

    // A var without a value comes from DefineLocal2, yet its statement carries the code of
    // DefineLocal, so code that looks for declarations has one code to test.
    DecompilerProbe probe(ActionAsm().Push({V::Str("x")}).Op(kDefineLocal2).Bytes());
    probe.Decompile(true);
    EXPECT_EQ(probe.GetStatements().front()->code, kDefineLocal);
}

TEST(VariableActions, AssignmentUsedAsAValue)
{
    // a = 1 kept in register 0, stored, and read back.
    auto assignment = [] {
        // The value goes to register 0 while it is still on the stack; SetVariable then uses it
        // up, and the register is what a later action reads as the result of the assignment.
        return StoreRegister(std::move(ActionAsm().Push({V::Str("a"), V::Int(1)})), 0).Op(kSetVariable);
    };
    ActionAsm alone = assignment();
    alone.Push({V::Register(0)}).Op(kPop);
    ActionAsm argument = assignment();
    // The call takes the function name, the argument count and then the argument, so register 0 is
    // pushed first to be the argument of f.
    argument.Push({V::Register(0), V::Int(1), V::Str("f")}).Op(kCallFunction).Op(kPop);
    ActionAsm chained;
    // "x" waits under the inner assignment until the last SetVariable pairs it with register 0,
    // which stands for a = 1.
    chained.Push({V::Str("x")});
    chained = StoreRegister(std::move(chained.Push({V::Str("a"), V::Int(1)})), 0);
    chained.Op(kSetVariable).Push({V::Register(0)}).Op(kSetVariable);
    ActionAsm increment;
    // The store comes after the increment, so the register holds the new value and the text is
    // ++x. In the postfix form the old value is what stays on the stack.
    Read(increment.Push({V::Str("x")}), "x").Op(kIncrement);
    increment = StoreRegister(std::move(increment), 0);
    increment.Op(kSetVariable).Push({V::Register(0)}).Op(kPop);
    // No read of register 0 follows: the assignment is not lost.
    ActionAsm unread = assignment();
    unread.Op(0x07);

    // An assignment read from the register and then dropped is printed in parentheses; as an
    // argument or on the right of another assignment it has none. When the register is not read,
    // it stays a plain statement.
    const MemberCase cases[] = {
        {"statement", std::move(alone), {"(a = 1);"}},
        {"argument", std::move(argument), {"f(a = 1);"}},
        {"chained", std::move(chained), {"x = a = 1;"}},
        {"increment", std::move(increment), {"(++x);"}},
        {"unread", std::move(unread), {"a = 1;", "stop ();"}},
    };
    ExpectTexts(cases);

    // The statement made by the Pop must still be the assignment itself, with its code and its two
    // children, name and value, not a wrapper around it.
    DecompilerProbe probe(cases[0].code.Bytes());
    probe.Decompile(true);
    ASSERT_EQ(probe.GetStatements().size(), 1u);
    const CSWFStatement& statement = *probe.GetStatements().front();
    EXPECT_EQ(statement.code, kSetVariable);
    ASSERT_EQ(statement.children.size(), 2u);
    // Read once, register 0 holds the name the value was stored under.
    EXPECT_EQ(probe.registers[0].operatorCode, OP_NONE);
    EXPECT_EQ(probe.registers[0].text, "a");
    EXPECT_EQ(probe.registers[0].valueType, VT_REGISTER);
}

TEST(VariableActions, GetVariableNames)
{
    // Pop turns the value that was read into a statement, so that there is a text to compare.
    auto read = [](V name) { return std::move(ActionAsm().Push({name}).Op(kGetVariable).Op(kPop)); };
    // A name that can't be written as an identifier goes through eval(). A path or a leading digit
    // keeps its quotes, while "true" is printed as the bare word; the version variable has a
    // function of its own.
    const MemberCase cases[] = {
        {"name", read(V::Str("x")), {"x;"}},
        {"version", read(V::Str("/:$version")), {"getVersion();"}},
        {"slash path", read(V::Str("/:x")), {"eval(\"/:x\");"}},
        {"digit", read(V::Str("1a")), {"eval(\"1a\");"}},
        {"true", read(V::Str("true")), {"eval(true);"}},
    };
    ExpectTexts(cases);
    ActionAsm twice;
    // The second GetVariable takes the value of x as a name, so the argument of eval is the
    // variable x and not the string "x".
    Read(twice, "x").Op(kGetVariable).Op(kPop);
    EXPECT_EQ(DecodeTexts(twice.Bytes()), Strings({"eval(x);"}));
}

TEST(VariableActions, RegisterLocals)
{
    // Register 2 is stored twice: the first store declares _loc2, the second must be a plain
    // assignment without var.
    ActionAsm first;
    Read(first, "a").Push({V::Int(1)}).Op(kAdd2);
    first = StoreRegister(std::move(first), 2);
    first.Op(kPop);
    Read(first, "b");
    first = StoreRegister(std::move(first), 2);
    first.Op(kPop);
    // A first store of undefined is a bare declaration. The second has to spell the value out,
    // since a repeated "var _loc1;" would not set the variable back to undefined.
    ActionAsm undefinedTwice = StoreRegister(std::move(ActionAsm().Push({V::Undefined()})), 1);
    undefinedTwice.Op(kPop).Push({V::Undefined()});
    undefinedTwice = StoreRegister(std::move(undefinedTwice), 1);
    undefinedTwice.Op(kPop);
    // y = _loc1++ with register 1 named before.
    ActionAsm postIncrement = StoreRegister(std::move(ActionAsm().Push({V::Int(0)})), 1);
    // Register 1 is pushed twice: the upper copy is incremented, stored and popped, and the lower
    // one keeps the old value for y. Hence y = _loc1++.
    postIncrement.Op(kPop).Push({V::Str("y"), V::Register(1), V::Register(1)}).Op(kIncrement);
    postIncrement = StoreRegister(std::move(postIncrement), 1);
    postIncrement.Op(kPop).Op(kSetVariable);
    // Here no copy of the old value stays on the stack, so the increment stands as a statement of
    // its own, in prefix form.
    ActionAsm increment = StoreRegister(std::move(ActionAsm().Push({V::Int(0)})), 1);
    increment.Op(kPop).Push({V::Register(1)}).Op(kIncrement);
    increment = StoreRegister(std::move(increment), 1);
    increment.Op(kPop);

    const MemberCase cases[] = {
        {"declare then assign", std::move(first), {"var _loc2 = a + 1;", "_loc2 = b;"}},
        {"undefined", std::move(undefinedTwice), {"var _loc1;", "_loc1 = undefined;"}},
        {"increment as a value", std::move(postIncrement), {"var _loc1 = 0;", "y = _loc1++;"}},
        {"increment", std::move(increment), {"var _loc1 = 0;", "++_loc1;"}},
        {"register 0 is scratch", StoreRegister(std::move(ActionAsm().Push({V::Int(3)})), 0), {}},
    };
    ExpectTexts(cases);

    // A stored value that is read on is the assignment, evaluated once where it is read.
    ActionAsm read = StoreRegister(std::move(ActionAsm().Push({V::Int(0)})), 3);
    read.Op(kPop).Push({V::Str("x"), V::Register(3), V::Int(1)}).Op(kAdd2);
    // No Pop follows this store, so the sum stays on the stack and SetVariable uses it for x.
    // Printing the store as a separate statement too would evaluate the addition twice.
    read = StoreRegister(std::move(read), 3);
    read.Op(kSetVariable);
    EXPECT_EQ(DecodeTexts(read.Bytes()), Strings({"var _loc3 = 0;", "x = _loc3 = _loc3 + 1;"}));
}

TEST(MemberActions, MemberPaths)
{
    // Builds a read of one member of obj. The name decides the form: an identifier gets a dot, a
    // number plain brackets, and a string with a blank quoted brackets.
    auto member = [](V name) {
        ActionAsm code;
        Read(code, "obj").Push({name}).Op(kGetMember).Op(kPop);
        return code;
    };
    ActionAsm chain;
    Read(chain, "a").Push({V::Str("b")}).Op(kGetMember).Push({V::Str("c")}).Op(kGetMember).Op(kPop);
    ActionAsm ofExpression;
    // A member access binds tighter than +, so the sum needs parentheses; without them the text
    // would read b from 1. The product around it needs none.
    Read(ofExpression, "a").Push({V::Int(1)}).Op(kAdd2).Push({V::Str("b")}).Op(kGetMember);
    ofExpression.Push({V::Int(2)}).Op(0x0C).Op(kPop);
    ActionAsm set;
    // SetMember takes three operands, pushed in the order object, member name, value.
    Read(set, "obj").Push({V::Str("m"), V::Str("v")}).Op(kSetMember);
    ActionAsm setIndex;
    Read(setIndex, "obj").Push({V::Int(0), V::Int(5)}).Op(kSetMember);
    ActionAsm remove;
    Read(remove, "obj").Push({V::Str("m")}).Op(kDelete).Op(kPop);

    const MemberCase cases[] = {
        {"identifier", member(V::Str("a")), {"obj.a;"}},
        {"index", member(V::Int(0)), {"obj[0];"}},
        {"blank", member(V::Str("a b")), {"obj[\"a b\"];"}},
        {"chain", std::move(chain), {"a.b.c;"}},
        {"object expression", std::move(ofExpression), {"(a + 1).b * 2;"}},
        {"store", std::move(set), {"obj.m = \"v\";"}},
        {"store by index", std::move(setIndex), {"obj[0] = 5;"}},
        {"delete", std::move(remove), {"delete obj.m;"}},
        {"delete a variable", std::move(ActionAsm().Push({V::Str("x")}).Op(kDelete2).Op(kPop)), {"delete x;"}},
    };
    ExpectTexts(cases);

    // A member store gives a statement with the code of SetVariable, so code that looks for
    // assignments finds both kinds under one code.
    DecompilerProbe probe(ActionAsm().Push({V::Str("obj"), V::Str("m"), V::Int(1)}).Op(kSetMember).Bytes());
    probe.Decompile(true);
    EXPECT_EQ(probe.GetStatements().front()->code, kSetVariable);
}

TEST(MemberActions, ArrayAndObjectLiterals)
{
    // The count is on top and the elements follow downwards, so the array's first element is the
    // one pushed last; object pairs print in the order they were pushed. A missing element becomes
    // null, and a count of -3 gives an empty object. In the short object 2 is the count and 1 the
    // value of the pair taken first, which prints last; its name and the other pair are null.
    const MemberCase cases[] = {
        {"array", std::move(ActionAsm().Push({V::Str("s"), V::Int(2), V::Int(1), V::Int(3)}).Op(kInitArray).Op(kPop)),
         {"[1, 2, \"s\"];"}},
        {"empty array", std::move(ActionAsm().Push({V::Int(0)}).Op(kInitArray).Op(kPop)), {"[];"}},
        {"short array", std::move(ActionAsm().Push({V::Int(7), V::Int(2)}).Op(kInitArray).Op(kPop)), {"[7, null];"}},
        {"object in source order",
         std::move(ActionAsm().Push({V::Str("a"), V::Int(1), V::Str("b"), V::Str("s"), V::Int(2)}).Op(kInitObject).Op(kPop)),
         {"{a: 1, b: \"s\"};"}},
        {"empty object", std::move(ActionAsm().Push({V::Int(-3)}).Op(kInitObject).Op(kPop)), {"{};"}},
        {"short object", std::move(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kInitObject).Op(kPop)),
         {"{null: null, null: 1};"}},
    };
    ExpectTexts(cases);

    // In HTML mode the string value gets its colour span, while the property name b, also pushed
    // as a string, stays plain.
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("b"), V::Str("s"), V::Int(1)}).Op(kInitObject).Op(kPop).Bytes()),
              Strings({"{b: <span class=\"brown\">\"s\"</span>};"}));
}

TEST(MemberActions, HugeLiteralCountsAreCapped)
{
    // The stack holds nothing but the count, so every element that gets built is null. Without a
    // cap, a script of a few bytes would ask for 2147483647 elements.
    for (const uint8_t init : {kInitArray, kInitObject}) {
        DecompilerProbe probe(ActionAsm().Push({V::Int(INT32_MAX)}).Op(init).Bytes());
        probe.Decompile(true);
        // No Pop follows, so the literal is still on the operand stack and is read from there.
        ASSERT_EQ(probe.operandStack.size(), 1u);
        const std::string& text = probe.operandStack[0]->text;
        size_t nulls = 0;
        for (size_t pos = text.find("null"); pos != std::string::npos; pos = text.find("null", pos + 1)) ++nulls;
        // An array element adds one null, an object pair two, its name and its value. Counting
        // them shows how many elements were built.
        const size_t perElement = init == kInitArray ? 1 : 2;
        EXPECT_EQ(nulls, perElement * kvx::GetLimits().scriptElementCount.load()) << int{init};
        // The closing bracket shows that the literal is finished at the cap and not cut off in the
        // middle.
        EXPECT_TRUE(text.ends_with(init == kInitArray ? "]" : "}"));
    }
}

TEST(VariableActions, HtmlModeKeepsTheForms)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("/:$version")}).Op(kGetVariable).Op(kPop).Bytes()),
              Strings({"getVersion();"}));
    // No Pop is needed here, because the register store makes the declaration statement itself.
    EXPECT_EQ(DecodeTexts(StoreRegister(std::move(ActionAsm().Push({V::Undefined()})), 1).Bytes()),
              Strings({"<span class=\"blue\">var</span> _loc1;"}));
    // Undefined as a variable name reads as the keyword undefined, not as eval(undefined).
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Undefined()}).Op(kGetVariable).Op(kPop).Bytes()),
              Strings({"<span class=\"blue\">undefined</span>;"}));
}

} // namespace

} // namespace kvx
