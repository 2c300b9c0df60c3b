#include "script/code_formatter.h"
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;
using test::DecompiledMethod;
using test::ExpressionOf;
namespace op = test::op;

using Texts = std::vector<std::string>;

TEST(As3StackHandlers, ConstantsPrintAsSource)
{
    auto pushDouble = [](double value) {
        return [value](AbcAsm& abc, AbcCode& code) { code.Op(op::kPushDouble).U30(abc.Double(value)); };
    };
    // Each row gives a name, a builder and the expected source. The operand of pushbyte is a
    // signed byte, so 0xFF prints as -1 while 127 stays 127. pushshort takes a u30, so -300 goes
    // in as the unsigned number 4294966996 and must come out negative again. An index past the
    // pool prints 0 instead of failing.
    test::ExpectExpressions({
        {"pushbyte 0xFF", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushByte).U8(0xFF); }, "-1"},
        {"pushbyte 127", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushByte).U8(127); }, "127"},
        {"pushshort 300", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushShort).U30(300); }, "300"},
        {"pushshort -300", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushShort).U30(uint32_t(-300)); }, "-300"},
        {"pushint", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushInt).U30(a.Int(-70000)); }, "-70000"},
        {"pushint past the pool", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushInt).U30(99); }, "0"},
        {"pushuint", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushUInt).U30(a.UInt(4000000000u)); }, "4000000000"},
        // Written bare it would compile to pushint or pushdouble.
        {"pushuint in an expression",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushUInt).U30(a.UInt(4000000000u)).Op(op::kGetLocal1).Op(op::kMultiply); },
         "(4000000000 >>> 0) * param1"},
        {"pushuint of an int in the expression",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushUInt).U30(a.UInt(40000u)).Op(op::kGetLocal1).Op(0xAA); },
         "40000 >>> 0 ^ param1"},
        {"pushuint of a short", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushUInt).U30(a.UInt(300u)); }, "300"},
        {"pushdouble 2.0", pushDouble(2.0), "2"},
        {"pushdouble 2.5", pushDouble(2.5), "2.5"},
        {"pushdouble 1e21", pushDouble(1.0e21), "1e+21"},
        {"pushdouble the largest", pushDouble(1.7976931348623157e308), "1.7976931348623157e+308"},
        {"pushdouble pi", pushDouble(3.14159265), "3.14159265"},
        {"pushdouble 0.1", pushDouble(0.1), "0.1"},
        {"pushdouble +inf", pushDouble(std::numeric_limits<double>::infinity()), "Infinity"},
        {"pushdouble -inf", pushDouble(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {"pushdouble NaN", pushDouble(std::nan("")), "NaN"},
        {"pushstring", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushString).U30(a.String("say \"hi\"\n")); },
         R"("say \"hi\"\n")"},
        {"pushnull", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushNull); }, "null"},
        {"pushundefined", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushUndefined); }, "undefined"},
        {"pushtrue", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushTrue); }, "true"},
        // Written bare, a package's name is no value.
        {"pushnamespace", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushNamespace).U30(a.PackageNamespace("my.ns")); },
         "new Namespace(\"my.ns\")"},
        {"pushnamespace AS3",
         [](AbcAsm& a, AbcCode& c) {
             c.Op(op::kPushNamespace).U30(a.Namespace(0x08, "http://adobe.com/AS3/2006/builtin"));
         },
         "AS3"},
        {"getscopeobject",
         [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kGetScopeObject).U8(0); }, "this"},
        {"getscopeobject past the end", [](AbcAsm&, AbcCode& c) { c.Op(op::kGetScopeObject).U8(3); }, "null"},
        {"swap",
         [](AbcAsm&, AbcCode& c) { c.Op(op::kPushByte).U8(5).Op(op::kPushByte).U8(7).Op(op::kSwap).Op(op::kSubtract); },
         "7 - 5"},
        {"dup", [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kDup).Op(op::kMultiply); }, "param2 * param2"},
        {"empty stack", [](AbcAsm&, AbcCode&) {}, "null"},
    });
}

TEST(As3StackHandlers, NamespaceReturnedAsAStringIsConverted)
{
    struct Case {
        const char* returned;
        const char* expected;
    };
    // The pushed value is the same in both rounds and just the declared return type differs. A
    // String return needs the conversion written out, or the source would return a Namespace
    // object.
    for (const Case& c : {Case{"String", "return String(new Namespace(\"my.ns\"))"},
                          Case{"Namespace", "return new Namespace(\"my.ns\")"}}) {
        AbcAsm abc;
        AbcCode code;
        code.Op(op::kPushNamespace).U30(abc.PackageNamespace("my.ns")).Op(op::kReturnValue);
        test::AbcMethod method;
        method.returnType = abc.QName("", c.returned);
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), method).Texts(), Texts{c.expected}) << c.returned;
    }
}

TEST(As3StackHandlers, StringLiteralIsEscapedForHtml)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    AbcAsm abc;
    AbcCode code;
    // The ampersand that escaping the less-than sign brings in must not be escaped a second time,
    // which is why the literal holds both characters.
    code.Op(op::kPushString).U30(abc.String("a<b & c"));
    EXPECT_EQ(ExpressionOf(abc, code), "<span class=\"brown\">\"a&lt;b &amp; c\"</span>");
}

TEST(As3StackHandlers, FirstStoreDeclaresTheLocal)
{
    AbcAsm abc;
    AbcCode code;
    code.Op(op::kPushByte).U8(5).Op(op::kSetLocal3);
    code.Op(op::kPushByte).U8(6).Op(op::kSetLocal3);
    // The kill ends the life of register 3, so the next store declares it again. That store holds
    // an untyped sum where the first held the int 5, and both declarations print * because they
    // share the name _loc_3.
    code.Op(op::kKill).U30(3);
    code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kAdd).Op(op::kSetLocal3);
    code.Op(op::kNewActivation).Op(op::kSetLocal).U30(4);
    test::AbcMethod twoParams;
    twoParams.paramTypes = {0, 0};
    // Declared again after the kill with another type: one name takes one type.
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), twoParams).Texts(),
              (Texts{"var _loc_3:* = 5", "_loc_3 = 6", "var _loc_3:* = param1 + param2"}));
}

TEST(As3StackHandlers, KilledTemporaryOfAnAssignedValueTakesOneType)
{
    // f(a = x >>> 8); f(b = x >> 8): the compiler keeps the unconverted value
    // in a temporary it kills after the use; a and b are declared there.
    AbcAsm abc;
    AbcCode code;
    // Opcode 0xA7 prints as >>> and 0xA6 as >>. Both rounds keep the unconverted value in register
    // 4, once an unsigned and once a signed result, so its two declarations agree on *, while
    // registers 2 and 3 get int from the conversion.
    for (const uint8_t shift : {uint8_t(0xA7), uint8_t(0xA6)}) {
        code.Op(op::kGetLocal1).Op(op::kPushByte).U8(8).Op(shift).Op(op::kDup).Op(op::kSetLocal).U30(4);
        code.Op(op::kConvertI).Op(shift == 0xA7 ? op::kSetLocal2 : op::kSetLocal3).Op(op::kGetLocal).U30(4);
        code.Op(op::kKill).U30(4).Op(op::kPop);
    }
    test::AbcMethod oneParam;
    oneParam.paramTypes = {0};
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), oneParam).Texts(),
              (Texts{"var _loc_4:* = param1 >>> 8", "var _loc_2:int = _loc_4", "var _loc_4:* = param1 >> 8",
                     "var _loc_3:int = _loc_4"}));
}

TEST(As3StackHandlers, TemporaryOfAnAssignmentToADeclaredLocalIsTheAssignment)
{
    // return (t = x >>> 8) with t declared: the value returned is the one
    // before t's conversion, kept in a temporary.
    AbcAsm abc;
    AbcCode code;
    code.Op(op::kPushByte).U8(0).Op(op::kSetLocal2);
    // The dup leaves two copies of the shift: one goes to register 4, the other is converted and
    // stored in register 2. The temporary is read once and killed right after, and the whole folds
    // into one return in which _loc_4 does not appear.
    code.Op(op::kGetLocal1).Op(op::kPushByte).U8(8).Op(0xA7).Op(op::kDup).Op(op::kSetLocal).U30(4);
    code.Op(op::kConvertI).Op(op::kSetLocal2).Op(op::kGetLocal).U30(4).Op(op::kKill).U30(4).Op(op::kReturnValue);
    test::AbcMethod oneParam;
    oneParam.paramTypes = {0};
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), oneParam).Texts(),
              (Texts{"var _loc_2:int", "return _loc_2 = param1 >>> 8"}));
}

TEST(As3StackHandlers, LocalFirstStoredInsideAConditionalIsDeclaredFirst)
{
    // return param1 ? (t = f(), t + 1) : 0: no var inside the expression.
    AbcAsm abc;
    AbcCode code;
    const auto otherwise = code.NewLabel(), end = code.NewLabel();
    // Each side of the branch leaves one value on the stack for the return at end: the incremented
    // local on one side, 0 on the other. That makes it a conditional expression and not an if.
    code.Op(op::kGetLocal1).Branch(op::kIfFalse, otherwise);
    code.Op(op::kFindPropStrict).U30(abc.QName("", "f")).Op(op::kCallProperty).U30(abc.QName("", "f")).U30(0);
    // The store has to stay between the call and the increment, so it becomes the first half of a
    // comma expression. A var is a statement and cannot stand there, so the declaration moves in
    // front of the return.
    code.Op(op::kSetLocal).U30(4).Op(op::kGetLocal).U30(4).Op(op::kIncrement).Branch(op::kJump, end);
    code.Bind(otherwise).Op(op::kPushByte).U8(0);
    code.Bind(end).Op(op::kReturnValue);
    test::AbcMethod oneParam;
    oneParam.paramTypes = {0};
    DecompiledMethod method(abc, code.Finish(), oneParam);
    EXPECT_EQ(test::Rendered(method), (Texts{"var _loc_4:*;", "return param1 ? (_loc_4 = f(), (_loc_4 + 1)) : 0;"}));
}

TEST(As3StackHandlers, ValueReturnedFromAVoidMethodIsAStatement)
{
    AbcAsm abc;
    const uint32_t voidType = abc.QName("", "void");
    AbcCode call;
    // The call may have effects, so it cannot vanish with the unused result: it is written as a
    // statement and a bare return follows. The undefined returned by the second method has no
    // effect and is dropped.
    call.Op(op::kGetLocal1).Op(op::kCallProperty).U30(abc.QName("", "flush")).U30(0).Op(op::kReturnValue);
    EXPECT_EQ(DecompiledMethod(abc, call.Finish(), {.paramTypes = {0}, .returnType = voidType}).Texts(),
              (Texts{"param1.flush()", "return"}));

    AbcAsm other;
    const uint32_t otherVoid = other.QName("", "void");
    EXPECT_EQ(DecompiledMethod(other, {op::kPushUndefined, op::kReturnValue}, {.returnType = otherVoid}).Texts(),
              Texts{"return"});
}

TEST(As3StackHandlers, ChainedStoreReadsTheInnerRegister)
{
    AbcAsm abc;
    AbcCode declared;
    declared.Op(op::kPushByte).U8(1).Op(op::kSetLocal1).Op(op::kPushByte).U8(2).Op(op::kSetLocal2);
    // After the dup the upper copy goes to register 2 and the lower one to register 1, so register
    // 2 is the inner target of the chain. Both were declared above, which leaves plain
    // assignments.
    declared.Op(op::kPushByte).U8(0).Op(op::kDup).Op(op::kSetLocal2).Op(op::kSetLocal1);
    EXPECT_EQ(DecompiledMethod(abc, declared.Finish()).Texts(),
              (Texts{"var _loc_1:int = 1", "var _loc_2:int = 2", "_loc_1 = _loc_2 = 0"}));

    AbcAsm other;
    AbcCode fresh;
    // The same stores with neither register declared yet cannot be a chain, since a var does not
    // nest in an assignment. They become one var list in the order of the stores.
    fresh.Op(op::kPushByte).U8(0).Op(op::kDup).Op(op::kSetLocal2).Op(op::kSetLocal1);
    // One declaration: the compiler numbers the first of a list last.
    EXPECT_EQ(DecompiledMethod(other, fresh.Finish()).Texts(), (Texts{"var _loc_2:int = 0, _loc_1:int = 0"}));
}

TEST(As3StackHandlers, IncrementsStoredBackIntoTheirRegister)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        Texts expected;
    };
    // The place of the dup decides the form: before the step it leaves the old value for the
    // second store, giving param1++, after it the new one, giving ++param1. Conversions around the
    // step (0x74, 0x75, coerce_a) must not hide it. Rows that read the register again after its
    // store check that the step is printed just once.
    const Case cases[] = {
        // The compiler converts the old value of x++ to a number first; ++x steps it as it is.
        {"++x", {op::kGetLocal1, op::kIncrement, op::kSetLocal1}, {"++param1"}},
        {"x++", {op::kGetLocal1, 0x75, op::kIncrement, op::kSetLocal1}, {"param1++"}},
        {"x += 1", {op::kGetLocal1, op::kPushByte, 1, op::kAdd, op::kSetLocal1}, {"param1 += 1"}},
        {"x -= y", {op::kGetLocal1, op::kGetLocal2, op::kSubtract, op::kSetLocal1}, {"param1 -= param2"}},
        {"x = y - x", {op::kGetLocal2, op::kGetLocal1, op::kSubtract, op::kSetLocal1}, {"param1 = param2 - param1"}},
        {"y = x + 1", {op::kGetLocal1, op::kIncrement, op::kSetLocal2}, {"param2 = param1 + 1"}},
        {"y = x - 1", {op::kGetLocal1, op::kPushByte, 1, op::kSubtract, op::kSetLocal2}, {"param2 = param1 - 1"}},
        {"y = x++", {op::kGetLocal1, op::kDup, op::kIncrementI, op::kSetLocal1, op::kSetLocal2, op::kGetLocal1,
                     op::kSetLocal3},
         {"param2 = param1++", "param3 = param1"}},
        {"y = ++x", {op::kGetLocal1, op::kIncrementI, op::kDup, op::kSetLocal1, op::kSetLocal2, op::kGetLocal1,
                     op::kSetLocal3},
         {"param2 = ++param1", "param3 = param1"}},
        {"y = x--", {op::kGetLocal1, op::kDup, op::kDecrement, op::kSetLocal1, op::kSetLocal2},
         {"param2 = param1--"}},
        // The step of x-- - -x is stored once: the read after it is x as it is now.
        {"y = x-- - -x, x a Number",
         {op::kGetLocal1, 0x75, op::kDup, op::kDecrement, op::kSetLocal1, op::kGetLocal1, op::kNegate, op::kSubtract,
          op::kSetLocal2},
         {"param2 = param1-- - (-param1)"}},
        {"y = x-- - -x, x a uint converted back",
         {op::kGetLocal1, 0x75, op::kDup, op::kDecrement, 0x74, op::kSetLocal1, op::kGetLocal1, op::kNegate, op::kSubtract,
          op::kSetLocal2},
         {"param2 = param1-- - (-param1)"}},
        {"y = ++x + x, x a uint converted before its store",
         {op::kGetLocal1, op::kIncrement, 0x74, op::kDup, op::kSetLocal1, op::kGetLocal1, op::kAdd, op::kSetLocal2},
         {"param2 = ++param1 + param1"}},
        {"y = x++ + x, x untyped",
         {op::kGetLocal1, 0x75, op::kDup, op::kIncrement, op::kCoerceA, op::kSetLocal1, op::kGetLocal1, op::kAdd,
          op::kSetLocal2},
         {"param2 = param1++ + param1"}},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        EXPECT_EQ(DecompiledMethod(abc, c.code, test::ThreeParams()).Texts(), c.expected) << c.name;
    }
}

TEST(As3StackHandlers, PopPrintsOnlySideEffects)
{
    AbcAsm abc;
    const std::vector<uint8_t> code = {op::kGetLocal1, op::kTypeOf, op::kPop, op::kPushByte, 4, op::kPop,
                                       op::kGetLocal1, op::kPop};
    EXPECT_EQ(DecompiledMethod(abc, code, test::ThreeParams()).Texts(), Texts{"typeof(param1)"});
}

TEST(As3StackHandlers, LocalIncrementStatements)
{
    AbcAsm abc;
    const std::vector<uint8_t> code = {op::kIncLocal, 2, op::kDecLocal, 2, 0xC2, 1};
    DecompiledMethod method(abc, code, {}, 3);
    EXPECT_EQ(method.Texts(), (Texts{"_loc_2++", "_loc_2--", "_loc_1++"}));
    // All three statements carry the one code 0x92, the decrement and the 0xC2 form included, so
    // the code alone does not tell a step up from a step down.
    for (const auto& statement : method.decompiler().GetStatements()) EXPECT_EQ(statement->code, 0x92);
}

TEST(As3StackHandlers, WithBlockEndsAtItsOwnPopscope)
{
    AbcAsm abc;
    // with (param1) { } where a scope pushed inside is popped first.
    const std::vector<uint8_t> code = {op::kGetLocal1, op::kPushWith, op::kGetLocal2, op::kPushScope,
                                       op::kPopScope,  op::kPopScope, op::kPopScope};
    // The pushwith is at offset 1 and the pushscope at 3. The popscope at 4 closes that inner
    // scope and the one at 5 closes the with. The one at 6 is one more than the code opened and
    // adds no text.
    DecompiledMethod method(abc, code, test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"with (param1)", "// end with"}));
    EXPECT_EQ(method.Kinds(), (std::vector<StatementKind>{SK_WITH, SK_END_WITH}));
    const CSWFStatement& with = *method.decompiler().GetStatements().front();
    EXPECT_EQ(with.endOffset, 5u);
    EXPECT_TRUE(with.children.empty());
}

TEST(As3StackHandlers, ShortCircuitOperatorsJoinAtTheirTarget)
{
    for (const auto& [branch, expected] : {std::pair{op::kIfFalse, "param1 = param2 && param3"},
                                           std::pair{op::kIfTrue, "param1 = param2 || param3"}}) {
        AbcAsm abc;
        AbcCode code;
        const auto end = code.NewLabel();
        // The dup keeps param2 as the result if the branch is taken; otherwise it is popped and
        // param3 takes its place. One value reaches end either way, so iffalse reads as && and
        // iftrue as ||.
        code.Op(op::kGetLocal2).Op(op::kDup).Branch(branch, end).Op(op::kPop).Op(op::kGetLocal3).Bind(end);
        code.Op(op::kSetLocal1);
        // No statement for the branch or the pop.
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(), Texts{expected});
    }
}

TEST(As3StackHandlers, DupAtTheEndOfTheCodeDoesNotPeekPastIt)
{
    AbcAsm abc;
    // dup, then what would be an iffalse cut short.
    DecompiledMethod method(abc, {op::kGetLocal1, op::kDup, op::kIfFalse, 0x01, 0x00}, test::ThreeParams());
    // A branch takes four bytes, the opcode and three of offset, and here the code ends after two
    // of the offset. The cut has to be reported instead of the missing byte being read.
    EXPECT_TRUE(method.decompiler().EndedInsideInstruction());
}

} // namespace

} // namespace kvx
