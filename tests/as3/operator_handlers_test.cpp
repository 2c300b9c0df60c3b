#include "script/code_formatter.h"
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;
using test::DecompiledMethod;
using test::ExpressionOf;
namespace op = test::op;

// Each element is written as one raw byte, so operands have to be spelled out in their encoded
// form. The pool is new and empty of names, which limits this helper to code that needs no strings
// or multinames.
std::string Expression(const std::vector<uint8_t>& bytes)
{
    AbcAsm abc;
    AbcCode code;
    for (uint8_t b : bytes) code.U8(b);
    return ExpressionOf(abc, code);
}

TEST(As3OperatorHandlers, PrecedenceAndNormalisation)
{
    // Register 0 holds this, so registers 1 to 3 are the parameters and print as param1 to param3.
    constexpr uint8_t a = op::kGetLocal1, b = op::kGetLocal2, c = op::kGetLocal3;
    struct Case {
        std::vector<uint8_t> code;
        const char* expected;
    };
    // Parentheses appear only where the tree needs them: a, b, c, multiply, subtract leaves param2
    // * param3 on top and prints without any, while a, b, subtract, c, multiply needs them. A
    // constant on the left of == or < changes sides and the comparison turns round, so 1 < a + b
    // reads a + b > 1, but === keeps its order. Zero minus x becomes -x, while x minus zero stays.
    // The byte 0xFF is pushed signed, as -1. Operators on an empty stack print null for what is
    // missing.
    const Case cases[] = {
        {{a, b, c, op::kMultiply, op::kSubtract}, "param1 - param2 * param3"},
        {{a, b, op::kSubtract, c, op::kMultiply}, "(param1 - param2) * param3"},
        {{a, b, c, op::kSubtract, op::kSubtract}, "param1 - (param2 - param3)"},
        {{op::kPushByte, 0, a, op::kSubtract}, "-param1"},
        {{a, op::kPushByte, 0, op::kSubtract}, "param1 - 0"},
        // !(a < b) holds where a >= b does not: NaN.
        {{a, b, op::kLessThan, op::kNot}, "!(param1 < param2)"},
        {{a, b, op::kEquals, op::kNot}, "param1 != param2"},
        {{a, op::kNot, op::kNot}, "param1"},
        {{a, op::kNot}, "!param1"},
        {{a, b, op::kAdd, op::kNot}, "!(param1 + param2)"},
        {{a, op::kNegate}, "-param1"},
        // A minus before a minus keeps them apart: - --x is no ---x.
        {{b, 0xC3, 1, a, op::kNegate, op::kSubtract}, "param2 - (-(--param1))"},
        {{op::kPushByte, 0, a, op::kSubtract, op::kNegate}, "-(-param1)"},
        {{op::kPushByte, 0xFF, op::kNegate}, "-(-1)"},
        {{a, op::kNegate, op::kNegate}, "-(-param1)"},
        {{a, 0x97}, "~param1"},
        {{a, op::kTypeOf}, "typeof(param1)"},
        {{a, b, op::kAdd, op::kPushByte, 1, op::kAdd}, "param1 + param2 + 1"},
        {{a, b, op::kAdd, op::kIncrement}, "param1 + param2 + 1"},
        {{a, b, op::kAdd, op::kDecrement}, "param1 + param2 - 1"},
        {{a, op::kIncrement, b, op::kMultiply}, "(param1 + 1) * param2"},
        {{op::kPushByte, 1, a, b, op::kAdd, op::kStrictEquals}, "1 === param1 + param2"},
        {{op::kPushByte, 1, a, b, op::kAdd, op::kEquals}, "param1 + param2 == 1"},
        {{op::kPushByte, 1, a, b, op::kAdd, op::kLessThan}, "param1 + param2 > 1"},
        // A chain of sums read again by the nodes above it.
        {{op::kPushByte, 1, a, b, op::kAdd, c, op::kAdd, op::kLessThan, op::kNot}, "!(param1 + param2 + param3 > 1)"},
        {{c, a, b, op::kAdd, a, op::kAdd, op::kSubtract}, "param3 - (param1 + param2 + param1)"},
        {{a, b, op::kAdd, c, op::kAdd, op::kIncrement}, "param1 + param2 + param3 + 1"},
        {{a, b, c, op::kAdd, op::kAdd, a, op::kAdd}, "param1 + (param2 + param3) + param1"},
        {{a, b, 0x87}, "param1 as param2"},
        {{a, b, 0xB3}, "param1 is param2"},
        {{a, b, 0xB4}, "param1 in param2"},
        {{a, b, 0xB1}, "param1 instanceof param2"},
        {{a, b, 0xA7}, "param1 >>> param2"},
        {{a, b, 0xA9, c, 0xA8}, "(param1 | param2) & param3"},
        {{a, b, 0xC7}, "param1 * param2"},
        {{op::kMultiply}, "null * null"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expression(c.code), c.expected) << c.expected;
}

TEST(As3OperatorHandlers, ComparisonOperatorsAreEscapedForHtml)
{
    // HTML mode holds to the end of this test, so the expected texts below are all escaped.
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    EXPECT_EQ(Expression({op::kGetLocal1, op::kGetLocal2, op::kLessThan}), "param1 &lt; param2");
    EXPECT_EQ(Expression({op::kGetLocal1, op::kGetLocal2, 0xA8}), "param1 &amp; param2");
    // Names from the movie too.
    AbcAsm abc;
    AbcCode is;
    // Here the whole type is a single type name in the pool. The "<" in its namespace a<b is
    // escaped like the brackets around the parameter.
    is.Op(op::kGetLocal1).Op(op::kIsType).U30(abc.TypeName(abc.QName("", "Vector"), abc.QName("a<b", "T")));
    EXPECT_EQ(ExpressionOf(abc, is), "param1 is Vector.&lt;a&lt;b::T&gt;");
    AbcCode apply;
    // The same kind of text by another route: the base and its parameter are pushed as values, and
    // applytype with a count of 1 joins them.
    apply.Op(op::kGetLex).U30(abc.QName("", "Vector")).Op(op::kGetLex).U30(abc.QName("", "int"));
    apply.Op(op::kApplyType).U30(1);
    EXPECT_EQ(ExpressionOf(abc, apply), "Vector.&lt;int&gt;");
}

TEST(As3OperatorHandlers, TypeOperandsComeFromThePool)
{
    AbcAsm abc;
    AbcCode is;
    // The type is the instruction's own multiname index, so the stack holds just the value being
    // tested.
    is.Op(op::kGetLocal1).Op(op::kIsType).U30(abc.QName("flash.display", "Sprite"));
    EXPECT_EQ(ExpressionOf(abc, is), "param1 is flash.display::Sprite");

    AbcAsm other;
    AbcCode as;
    // 0x86 is astype, which also takes its type from the pool; a parameterised type prints with
    // its namespace.
    as.Op(op::kGetLocal1).Op(0x86).U30(other.TypeName(other.QName("__AS3__.vec", "Vector"), other.QName("", "int")));
    EXPECT_EQ(ExpressionOf(other, as), "param1 as __AS3__.vec::Vector.<int>");
}

TEST(As3OperatorHandlers, ConversionsRetypeWithoutChangingText)
{
    AbcAsm abc;
    AbcCode code;
    // The conversion shows only in the declared type: "5" stays a string literal, while the local
    // becomes an int. The same holds below for null coerced to ui::Widget, and for 3 stored as a
    // Number (0x75) and as a String (0x85).
    code.Op(op::kPushString).U30(abc.String("5")).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
    code.Op(op::kPushNull).Op(op::kCoerce).U30(abc.QName("ui", "Widget")).Op(op::kSetLocal).U30(5);
    code.Op(op::kPushByte).U8(3).Op(0x75).Op(op::kSetLocal).U30(6);
    code.Op(op::kPushByte).U8(3).Op(0x85).Op(op::kSetLocal).U30(7);
    code.Op(op::kConvertI);  // on an empty stack: nothing to print
    EXPECT_EQ(DecompiledMethod(abc, code.Finish()).Texts(),
              (std::vector<std::string>{"var _loc_4:int = \"5\"", "var _loc_5:ui::Widget = null",
                                        "var _loc_6:Number = 3", "var _loc_7:String = 3"}));
}

// A value converted to one type and then to another was converted by the
// source (the compilers add one conversion, for the store or the return):
// strict mode needs both written, where it refuses String to Number.
TEST(As3OperatorHandlers, ConversionsTheSourceWroteAreCalls)
{
    struct Case {
        std::vector<uint8_t> conversions;
        const char* expected;
    };
    // The codes are convert_s (0x70), convert_i (0x73), convert_d (0x75), convert_b (0x76) and
    // convert_o (0x77). In the second row param1 goes to Number, then String, then int, so the
    // calls nest with the first conversion innermost. A single conversion or a repeated one prints
    // no call.
    const Case cases[] = {
        {{0x70, 0x75}, "return Number(String(param1))"},
        {{0x75, 0x70, 0x73}, "return int(String(Number(param1)))"},
        {{0x73, 0x76}, "return Boolean(int(param1))"},
        {{0x70}, "return param1"},
        // The compiler's own conversion alone, or the same one twice.
        {{0x75}, "return param1"},
        {{0x73, 0x73}, "return param1"},
        // An object conversion has no call of its type's name to write.
        {{0x77, 0x75}, "return param1"},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcCode code;
        code.Op(op::kGetLocal1);
        for (const uint8_t conversion : c.conversions) code.Op(conversion);
        code.Op(op::kReturnValue);
        test::AbcMethod returnsNumber = test::ThreeParams();
        // Returning Number makes a lone convert_d the conversion the return itself calls for, so
        // the row with just 0x75 prints plain param1.
        returnsNumber.returnType = abc.QName("", "Number");
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), returnsNumber).Texts(), (std::vector<std::string>{c.expected}))
            << c.expected;
    }
}

// +x: a number conversion where no store, return of a Number or step needs one.
TEST(As3OperatorHandlers, UnaryPlusOfAValueThatIsNoNumberIsKept)
{
    constexpr uint8_t kConvertD = 0x75;
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        // With the return type left as *, nothing in the signature accounts for a conversion, so
        // the plus has to be written.
        uint32_t returnType;  // 0: *, 1: Number
        const char* expected;
    };
    // The plus goes where the value is already a number, as with a product or the literal 3, and
    // where a store or step accounts for the conversion. A sum keeps it, since adding may also
    // join strings. In the conditional, iffalse ends at offset 5 and skips 6 bytes to getlocal2 at
    // 11; the jump ends at 11 and skips 1 byte to returnvalue at 12, where both sides meet.
    const Case cases[] = {
        {"added", {op::kGetLocal1, kConvertD, op::kPushByte, 1, op::kAdd, op::kReturnValue}, 0,
         "return (+param1 + 1)"},
        {"returned as *", {op::kGetLocal1, kConvertD, op::kReturnValue}, 0, "return +param1"},
        {"returned as Number", {op::kGetLocal1, kConvertD, op::kReturnValue}, 1, "return param1"},
        {"stored", {op::kGetLocal1, kConvertD, op::kSetLocal2}, 0, "param2 = param1"},
        {"of a product", {op::kGetLocal1, op::kGetLocal2, op::kMultiply, kConvertD, op::kPushByte, 1, op::kAdd,
                          op::kReturnValue}, 0, "return param1 * param2 + 1"},
        {"of an int", {op::kPushByte, 3, kConvertD, op::kGetLocal1, op::kAdd, op::kReturnValue}, 0,
         "return 3 + param1"},
        {"a string", {op::kPushString, 1, kConvertD, op::kReturnValue}, 0, "return Number(\"3\")"},
        {"a sum", {op::kGetLocal1, op::kGetLocal2, op::kAdd, kConvertD, op::kReturnValue}, 0,
         "return +(param1 + param2)"},
        {"a side of c ? a : b", {op::kGetLocal3, op::kIfFalse, 6, 0, 0, op::kGetLocal1, kConvertD, op::kJump, 1, 0, 0,
                                 op::kGetLocal2, op::kReturnValue}, 0, "return param3 ? param1 : param2"},
        {"stepped", {op::kGetLocal1, kConvertD, op::kIncrement, op::kSetLocal1}, 0, "param1++"},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcCode code;
        for (const uint8_t byte : c.code) code.U8(byte);
        // The string case pushes index 1, fixed in its bytes, so "3" must be the first string
        // added. It has to come before the QName below, which adds a string of its own.
        abc.String("3");
        test::AbcMethod method = test::ThreeParams();
        if (c.returnType) method.returnType = abc.QName("", "Number");
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), method).Texts(), (std::vector<std::string>{c.expected}))
            << c.name;
    }
}

// A String or Boolean stored into a number: the compiler's convert_d
// stands for a conversion strict mode only takes as a call.
TEST(As3OperatorHandlers, AStringOrBooleanStoredAsANumberIsConvertedByACall)
{
    constexpr uint8_t kConvertD = 0x75, kCoerceS = 0x85, kCallProperty = 0x46;
    struct Case {
        const char* name;
        // Pushes exactly one value; the loop below adds the conversion and the store into param2.
        std::function<void(AbcAsm&, AbcCode&)> value;
        std::vector<std::string> expected;
    };
    // Calls a one-argument method on param1 after coerce_s has made it a String. The receiver's
    // type is what lets substring be known to return a String, so its result gets a Number call,
    // while indexOf gets none. The inner lambda copies the method pointer because it is run after
    // this one has returned.
    const auto callOnString = [](const char* method) {
        return [method](AbcAsm& abc, AbcCode& code) {
            code.Op(op::kGetLocal1).Op(kCoerceS).Op(op::kGetLocal3);
            code.Op(kCallProperty).U30(abc.QName("", method)).U30(1);
        };
    };
    // A call is written where the value is known to be a String or Boolean: a literal, a
    // comparison, a negation. A sum of untyped parameters might already be a number, so it is
    // stored as it is.
    const Case cases[] = {
        {"a string literal", [](AbcAsm& abc, AbcCode& code) { code.Op(op::kPushString).U30(abc.String("3")); },
         {"param2 = Number(\"3\")"}},
        {"a String method's String", callOnString("substring"), {"param2 = Number(param1.substring(param3))"}},
        {"another method's value", callOnString("indexOf"), {"param2 = param1.indexOf(param3)"}},
        {"a comparison", [](AbcAsm&, AbcCode& code) { code.Op(op::kGetLocal1).Op(op::kGetLocal3).Op(op::kLessThan); },
         {"param2 = Number(param1 < param3)"}},
        {"a negation", [](AbcAsm&, AbcCode& code) { code.Op(op::kGetLocal1).Op(op::kNot); }, {"param2 = Number(!param1)"}},
        {"a sum", [](AbcAsm&, AbcCode& code) { code.Op(op::kGetLocal1).Op(op::kGetLocal3).Op(op::kAdd); },
         {"param2 = param1 + param3"}},
        {"a String method's String on the copy a declaring store kept",
         [](AbcAsm& abc, AbcCode& code) {
             // The dup leaves a copy on the stack while setlocal declares _loc_4. The call is then
             // made on that copy, which prints as _loc_4 and must still count as a String for the
             // Number call to appear.
             code.Op(op::kGetLocal1).Op(kCoerceS).Op(op::kDup).Op(op::kSetLocal).U30(4).Op(op::kGetLocal3);
             code.Op(kCallProperty).U30(abc.QName("", "substring")).U30(1);
         },
         {"var _loc_4:String = param1", "param2 = Number(_loc_4.substring(param3))"}},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcCode code;
        c.value(abc, code);
        // The convert_d comes right before the store, as a compiler emits it for a target that is
        // a Number.
        code.Op(kConvertD).Op(op::kSetLocal2);
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(), c.expected) << c.name;
    }
}

// An operator's result has one type whatever its operands: the compilers
// store it into a local of that type without a coercion.
TEST(As3OperatorHandlers, ALocalTakesTheTypeOfTheOperatorStoredIntoIt)
{
    constexpr uint8_t a = op::kGetLocal1, b = op::kGetLocal2;
    struct Case {
        std::vector<uint8_t> code;
        const char* expected;
    };
    // Comparisons, in, is, instanceof and ! give Boolean, & and ~ give int, and >>> gives uint
    // because its result is unsigned. The operands are untyped parameters, so the declared type
    // can only come from the operator.
    const Case cases[] = {
        {{a, b, 0xB4}, "var _loc_4:Boolean = param1 in param2"},
        {{a, b, op::kLessThan}, "var _loc_4:Boolean = param1 < param2"},
        {{a, op::kNot}, "var _loc_4:Boolean = !param1"},
        {{a, b, 0xB3}, "var _loc_4:Boolean = param1 is param2"},
        {{a, b, 0xB1}, "var _loc_4:Boolean = param1 instanceof param2"},
        {{a, b, 0xA8}, "var _loc_4:int = param1 & param2"},
        {{a, 0x97}, "var _loc_4:int = ~param1"},
        {{a, b, 0xA7}, "var _loc_4:uint = param1 >>> param2"},
        // A sum's type depends on its operands.
        {{a, b, op::kAdd}, "var _loc_4:* = param1 + param2"},
        // NaN first thing is the default the compiler gives a Number local.
        {{op::kPushNaN}, "var _loc_4:Number"},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcCode code;
        for (const uint8_t b : c.code) code.U8(b);
        // Register 4 is the first one after this and the three parameters, so the store is a
        // declaration. No coercion comes before it that could supply the type.
        code.Op(op::kSetLocal).U30(4);
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(), (std::vector<std::string>{c.expected}))
            << c.expected;
    }
}

// What new makes has its class's type; a later value of another known type,
// stored without a coercion too, makes the local untyped.
TEST(As3OperatorHandlers, ALocalTypedFromItsFirstValueWidensForAnotherType)
{
    AbcAsm abc;
    AbcCode code;
    const uint32_t widget = abc.QName("ui", "Widget");
    // findpropstrict pushes the object that constructprop looks the class up on; the 0 is the
    // argument count. The store has no coerce, so the type ui::Widget comes from the construction
    // alone.
    code.Op(op::kFindPropStrict).U30(widget).Op(op::kConstructProp).U30(widget).U30(0).Op(op::kSetLocal).U30(4);
    // Null fits a class type, so local 4 stays a ui::Widget.
    code.Op(op::kPushNull).Op(op::kSetLocal).U30(4);
    code.Op(op::kPushByte).U8(1).Op(op::kSetLocal).U30(5);
    // A second int agrees with the first, so local 5 keeps its type.
    code.Op(op::kPushByte).U8(2).Op(op::kSetLocal).U30(5);
    code.Op(op::kPushByte).U8(1).Op(op::kSetLocal).U30(6);
    // A String after an int widens local 6. The expected text has the * at the declaration, one
    // statement earlier, so a declared type is not final until the later stores have been seen.
    code.Op(op::kPushString).U30(abc.String("one")).Op(op::kSetLocal).U30(6);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish()).Texts(),
              (std::vector<std::string>{"var _loc_4:ui::Widget = new ui::Widget()", "_loc_4 = null", "var _loc_5:int = 1",
                                        "_loc_5 = 2", "var _loc_6:* = 1", "_loc_6 = \"one\""}));
}

} // namespace

} // namespace kvx
