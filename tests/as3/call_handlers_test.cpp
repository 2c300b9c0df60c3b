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
namespace op = test::op;

using Texts = std::vector<std::string>;
using Push = std::function<void(AbcAsm&, AbcCode&)>;
// What an XML literal's braces compile to.
constexpr uint8_t kEscapeXmlElement = 0x71, kEscapeXmlAttribute = 0x72;
using test::ExpectExpressions;

// getlex name, then the pushes, then construct with their count.
Push Construct(const char* name, std::vector<Push> arguments)
{
    // The argument list is copied into the lambda, but of name only the pointer is kept, so the
    // characters must outlive the emitter; string literals do.
    return [name, arguments](AbcAsm& a, AbcCode& c) {
        c.Op(op::kGetLex).U30(a.QName("", name));
        // An argument may take several instructions, as the joined XML texts below do, but must
        // leave exactly one value on the stack, because construct is told the number of arguments
        // and not of instructions. Construct("Foo", {Byte(1), Byte(2)}) gives getlex Foo, pushbyte
        // 1, pushbyte 2, construct 2, hence new Foo(1, 2).
        for (const Push& argument : arguments) argument(a, c);
        c.Op(op::kConstruct).U30(uint32_t(arguments.size()));
    };
}

Push String(const char* text)
{
    // The text enters the pool when the emitter runs, because the pool belongs to the AbcAsm
    // passed in then.
    return [text](AbcAsm& a, AbcCode& c) { c.Op(op::kPushString).U30(a.String(text)); };
}

Push Byte(uint8_t value)
{
    // pushbyte extends the sign of its operand: Byte(7) pushes 7, but Byte(0xFF) pushes -1, which
    // the test of number receivers relies on.
    return [value](AbcAsm&, AbcCode& c) { c.Op(op::kPushByte).U8(value); };
}

Push Local(uint8_t getLocalN)
{
    // Takes the opcode itself, such as op::kGetLocal2, and not a register number: these short
    // forms have their register built in and no operand follows.
    return [getLocalN](AbcAsm&, AbcCode& c) { c.Op(getLocalN); };
}

TEST(As3CallHandlers, CallsPrintTheirReceiverNameAndArguments)
{
    ExpectExpressions({
        {"callproperty on this",
         [](AbcAsm& a, AbcCode& c) {
             // The receiver goes on the stack first, then the arguments from left to right; the
             // count in callproperty leaves the receiver out, so this, param2 and 2 are three
             // values for a count of 2.
             c.Op(op::kGetLocal0).Op(op::kGetLocal2).Op(op::kPushByte).U8(2);
             c.Op(op::kCallProperty).U30(a.QName("", "f")).U30(2);
         },
         "this.f(param2, 2)"},
        {"callproperty on the scope chain",
         [](AbcAsm& a, AbcCode& c) {
             // findpropstrict and callproperty must name the same property: the object found for
             // trace then is just the scope lookup a bare name stands for, and no receiver is
             // printed.
             const uint32_t trace = a.QName("", "trace");
             c.Op(op::kFindPropStrict).U30(trace).Op(op::kPushString).U30(a.String("hi"));
             c.Op(op::kCallProperty).U30(trace).U30(1);
         },
         "trace(\"hi\")"},
        {"callproplex",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kCallPropLex).U30(a.QName("", "g")).U30(0); },
         "param2.g()"},
        {"callsuper",
         [](AbcAsm& a, AbcCode& c) {
             // callsuper has this as its receiver on the stack too, but it prints as super; the
             // two values after it are the arguments.
             c.Op(op::kGetLocal0).Op(op::kGetLocal2).Op(op::kGetLocal3);
             c.Op(op::kCallSuper).U30(a.QName("", "draw")).U30(2);
         },
         "super.draw(param2, param3)"},
        {"call of a function value",
         [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kPushByte).U8(1).Op(op::kCall).U30(1); },
         "param3.param2(1)"},
        {"call of a property read through a copy of its object",
         [](AbcAsm& a, AbcCode& c) {
             // This multiname holds a namespace set and no name: getproperty takes the name from
             // the stack, here param2, which is why the result is table[param2] and not a dotted
             // name.
             const uint32_t late = a.Multiname(0x1B, {a.NamespaceSet({a.PackageNamespace("")})});
             // The copy made by dup survives getproperty, so the stack then holds table and below
             // the top nothing else but that: table, table[param2].
             c.Op(op::kGetLex).U30(a.QName("", "table")).Op(op::kDup).Op(op::kGetLocal2).Op(op::kGetProperty).U30(late);
             // call wants the function below its receiver, so swap turns table, table[param2] into
             // table[param2], table. As the receiver is the object the property was read from, it
             // is not printed a second time.
             c.Op(op::kSwap).Op(op::kPushByte).U8(1).Op(op::kCall).U30(1);
         },
         "table[param2](1)"},
        {"call without receiver",
         [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kPushNull).Op(op::kPushByte).U8(1).Op(op::kCall).U30(1); },
         "param2(1)"},
        {"callmethod of a method no trait binds",
         [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kCallMethod).U30(7).U30(0); },
         "param2._method7()"},
    });
}

// Without the parentheses the dot after 255 would be read as a decimal point, and in
// -1.toString(16) the minus would not belong to the receiver.
TEST(As3CallHandlers, NumberLiteralReceiversKeepTheirParentheses)
{
    // Expects its receiver on the stack already; it adds the argument 16 and the call, so each
    // case differs just in how it pushes the number.
    const auto toString = [](AbcAsm& a, AbcCode& c) {
        c.Op(op::kPushByte).U8(16).Op(op::kCallProperty).U30(a.QName("", "toString")).U30(1);
    };
    ExpectExpressions({
        {"a short", [&](AbcAsm& a, AbcCode& c) { c.Op(op::kPushShort).U30(255); toString(a, c); },
         "(255).toString(16)"},
        {"a negative byte", [&](AbcAsm& a, AbcCode& c) { Byte(0xFF)(a, c); toString(a, c); },
         "(-1).toString(16)"},
        {"the call negated", [&](AbcAsm& a, AbcCode& c) {
             c.Op(op::kPushShort).U30(255);
             toString(a, c);
             // negate works on the result of the call, so its minus stands outside the
             // parentheses: -(255).toString(16), against (-1).toString(16) where the minus is part
             // of the literal.
             c.Op(op::kNegate);
         }, "-(255).toString(16)"},
        {"a property of a literal", [](AbcAsm& a, AbcCode& c) {
             // A plain property read has the same trouble with the dot as a call.
             c.Op(op::kPushByte).U8(7).Op(op::kGetProperty).U30(a.QName("", "constructor"));
         }, "(7).constructor"},
    });
}

// A compiler folds 16 | 2 written as literals: options of sort and sortOn
// joined by | were Array's constants.
TEST(As3CallHandlers, JoinedSortOptionsAreArraysConstants)
{
    // Array's options are single bits: CASEINSENSITIVE 1, DESCENDING 2, UNIQUESORT 4,
    // RETURNINDEXEDARRAY 8 and NUMERIC 16. The cases below join them with this opcode instead of
    // pushing a sum such as 18.
    constexpr uint8_t kBitOr = 0xA9;
    // Returns an emitter that expects receiver and arguments on the stack; count must equal the
    // number of arguments the case has pushed.
    const auto call = [](const char* method, uint32_t count) {
        return [method, count](AbcAsm& a, AbcCode& c) { c.Op(op::kCallProperty).U30(a.QName("", method)).U30(count); };
    };
    ExpectExpressions({
        {"sortOn with two options", [&](AbcAsm& a, AbcCode& c) {
             c.Op(op::kGetLocal1);
             String("age")(a, c);
             // bitor leaves one value, so sortOn still gets two arguments: the field name and 16 |
             // 2, read as Array.NUMERIC | Array.DESCENDING.
             c.Op(op::kPushByte).U8(16).Op(op::kPushByte).U8(2).Op(kBitOr);
             call("sortOn", 2)(a, c);
         }, "param1.sortOn(\"age\", Array.NUMERIC | Array.DESCENDING)"},
        {"sort with three", [&](AbcAsm& a, AbcCode& c) {
             c.Op(op::kGetLocal1).Op(op::kPushByte).U8(1).Op(op::kPushByte).U8(4).Op(kBitOr);
             // The third option is joined to the result of the first join, (1 | 4) | 8, so the
             // constants have to be found through nested operations; the order of the operands is
             // kept.
             c.Op(op::kPushByte).U8(8).Op(kBitOr);
             call("sort", 1)(a, c);
         }, "param1.sort(Array.CASEINSENSITIVE | Array.UNIQUESORT | Array.RETURNINDEXEDARRAY)"},
        {"options per field in an array", [&](AbcAsm& a, AbcCode& c) {
             c.Op(op::kGetLocal1).Op(op::kGetLocal2);
             // The rule reaches into an array passed as the options, element by element: the
             // joined 16 | 2 gets names, while the lone 1 beside it stays a number.
             c.Op(op::kPushByte).U8(16).Op(op::kPushByte).U8(2).Op(kBitOr).Op(op::kPushByte).U8(1);
             c.Op(op::kNewArray).U30(2);
             call("sortOn", 2)(a, c);
         }, "param1.sortOn(param2, [Array.NUMERIC | Array.DESCENDING, 1])"},
        {"one option stays a number", [&](AbcAsm& a, AbcCode& c) {
             // A single 16 may have been written as a number just as well as by its name, so
             // nothing is replaced.
             c.Op(op::kGetLocal1).Op(op::kPushByte).U8(16);
             call("sort", 1)(a, c);
         }, "param1.sort(16)"},
        {"another method's flags", [&](AbcAsm& a, AbcCode& c) {
             // The same 16 | 2 given to a method other than sort and sortOn keeps its numbers,
             // since there it need not mean Array's options.
             c.Op(op::kGetLocal1).Op(op::kPushByte).U8(16).Op(op::kPushByte).U8(2).Op(kBitOr);
             call("mask", 1)(a, c);
         }, "param1.mask(16 | 2)"},
        {"a bit no option has", [&](AbcAsm& a, AbcCode& c) {
             // 32 is no option, so the join as a whole stays numeric, including the 16 that has a
             // name by itself.
             c.Op(op::kGetLocal1).Op(op::kPushByte).U8(16).Op(op::kPushByte).U8(32).Op(kBitOr);
             call("sort", 1)(a, c);
         }, "param1.sort(16 | 32)"},
    });
}

TEST(As3CallHandlers, PropertyCalledOnTheLocalItIsReadFromIsAMethodCall)
{
    // o.run() with o kept in a temporary for the receiver: not o.o.run(), and the
    // temporary that only carries the receiver reads as it.
    AbcAsm abc;
    AbcCode code;
    // Register 4 is the first one after this and the three parameters. dup leaves one param1 for
    // setlocal and one for getproperty, so the stack now holds just the function run.
    code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kSetLocal).U30(4).Op(op::kGetProperty).U30(abc.QName("", "run"));
    // The receiver is read back from register 4, which must be recognised as param1 for the call
    // to become param1.run(). Neither the store nor kill 4 may leave a statement, as the expected
    // list has the return alone.
    code.Op(op::kGetLocal).U30(4).Op(op::kCall).U30(0).Op(op::kKill).U30(4).Op(op::kReturnValue);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              (Texts{"return param1.run()"}));
}

TEST(As3CallHandlers, CallMethodAndCallStaticNameTheTraitOfTheMethod)
{
    AbcAsm abc;
    // The method comes first because both the trait that names it and the two call instructions
    // need its index.
    const uint32_t run = abc.AddMethod({});
    // This trait is what gives the index a name. Without one, callmethod falls back to a text with
    // the number, as in param2._method7() above.
    abc.AddScript(abc.AddMethod({}), {test::AbcTrait::Method(1, abc.QName("", "run"), run)});
    AbcCode code;
    // The stack is receiver param2, then param3 as the single argument; setlocal1 turns the call's
    // result into an assignment to param1.
    code.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kCallMethod).U30(run).U30(1).Op(op::kSetLocal1);
    // pop discards the result, which makes the call a statement of its own.
    code.Op(op::kGetLocal0).Op(op::kCallStatic).U30(run).U30(0).Op(op::kPop);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              (Texts{"param1 = param2.run(param3)", "this.run()"}));
}

TEST(As3CallHandlers, NewExpressions)
{
    // Leaves the class to construct, param2 as param3, on the stack. An as expression needs
    // parentheses after new, and the pair () is then written even with no argument.
    const Push asClass = [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kAsTypeLate); };
    // Leaves the result of this.f() as the thing to construct. Written bare, new this.f()(param2)
    // would construct this.f and call what comes of it, hence new (this.f())(param2).
    const Push call = [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal0).Op(op::kCallProperty).U30(a.QName("", "f")).U30(0); };
    ExpectExpressions({
        {"construct without arguments", Construct("Foo", {}), "new Foo"},
        {"construct with arguments", Construct("Foo", {Byte(1), Byte(2)}), "new Foo(1, 2)"},
        {"construct of an expression",
         [&](AbcAsm& a, AbcCode& c) { asClass(a, c); c.Op(op::kConstruct).U30(0); }, "new (param2 as param3)()"},
        {"construct of a call result",
         [&](AbcAsm& a, AbcCode& c) { call(a, c); c.Op(op::kGetLocal2).Op(op::kConstruct).U30(1); },
         "new (this.f())(param2)"},
        {"constructprop",
         [](AbcAsm& a, AbcCode& c) {
             // constructprop names the class again after findpropstrict has found the object that
             // holds it, so both take the same index.
             const uint32_t point = a.QName("", "Point");
             c.Op(op::kFindPropStrict).U30(point).Op(op::kPushByte).U8(1).Op(op::kPushByte).U8(2);
             c.Op(op::kConstructProp).U30(point).U30(2);
         },
         "new Point(1, 2)"},
        {"constructprop without arguments",
         [](AbcAsm& a, AbcCode& c) {
             const uint32_t list = a.QName("", "List");
             // Zero arguments still print as (), while construct with zero arguments, in the first
             // case of this table, prints new Foo without them: the two instructions keep distinct
             // texts.
             c.Op(op::kFindPropStrict).U30(list).Op(op::kConstructProp).U30(list).U30(0);
         },
         "new List()"},
        {"XML literal", Construct("XML", {String("<a b=\"1\">x</a>")}), "<a b=\"1\">x</a>"},
        {"XML literal over CR LF lines", Construct("XML", {String("<a>\r\n<b/>\r\n</a>")}), "<a>\r\n<b/>\r\n</a>"},
        // The compiler keeps the literal's line breaks as the source has them:
        // new XML("…") would compile to another construction.
        {"XML literal over LF lines", Construct("XML", {String("<a>\n<b/></a>")}), "<a>\n<b/></a>"},
        {"XML literal over CR lines", Construct("XML", {String("<a><b/>\r</a>")}), "<a><b/>\r</a>"},
        {"XML literal over mixed line ends", Construct("XML", {String("<a>\r\n<b/>\n\r</a>")}),
         "<a>\r\n<b/>\n\r</a>"},
        // A literal would read a brace as a value.
        {"XML of a text with braces", Construct("XML", {String("<a>{x}</a>")}), "new XML(\"<a>{x}</a>\")"},
        {"XML literal with braces in a CDATA section, a comment and an instruction",
         Construct("XML", {String("<a><![CDATA[{x}]]><!--}--><?p {?></a>")}), "<a><![CDATA[{x}]]><!--}--><?p {?></a>"},
        {"XML of a text with a brace after a CDATA section", Construct("XML", {String("<a><![CDATA[x]]>{</a>")}),
         "new XML(\"<a><![CDATA[x]]>{</a>\")"},
        {"XML literal in the white space of its lines", Construct("XML", {String("\r\n\t<a/>\r\n")}),
         "\r\n\t<a/>\r\n"},
        {"XML of a text that is no markup", Construct("XML", {String("a>")}), "new XML(\"a>\")"},
        {"XMLList literal", Construct("XMLList", {String("<a/><b/>")}), "<><a/><b/></>"},
        {"XMLList literal with its values joined unescaped",
         Construct("XMLList", {[](AbcAsm& a, AbcCode& c) {
                       // The stack code builds ((("<a>" + param2) + "</a><b>") + (param1 +
                       // param3)) + "</b>". An XMLList argument joined like this is read as a
                       // literal, its constant parts as markup and the values between them in
                       // braces.
                       c.Op(op::kPushString).U30(a.String("<a>")).Op(op::kGetLocal2).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("</a><b>")).Op(op::kAdd);
                       // The inner add runs first, so param1 + param3 is one operand of the outer
                       // join and ends up inside one pair of braces instead of as two values.
                       c.Op(op::kGetLocal1).Op(op::kGetLocal3).Op(op::kAdd).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("</b>")).Op(op::kAdd);
                   }}),
         "<><a>{param2}</a><b>{param1 + param3}</b></>"},
        {"XMLList literal with its values joined unescaped over LF lines",
         Construct("XMLList", {[](AbcAsm& a, AbcCode& c) {
                       c.Op(op::kPushString).U30(a.String("<a>")).Op(op::kGetLocal2).Op(op::kAdd);
                       // The line feed lies in a constant part and comes out unchanged between the
                       // elements.
                       c.Op(op::kPushString).U30(a.String("</a>\n<b/>")).Op(op::kAdd);
                   }}),
         "<><a>{param2}</a>\n<b/></>"},
        {"XML of a value joined unescaped",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       // The same shape as the XMLList cases, but for XML: a value in braces would
                       // have passed through an escape instruction, so this join without one is
                       // kept as a constructor call.
                       c.Op(op::kPushString).U30(a.String("<a>")).Op(op::kGetLocal2).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("</a>")).Op(op::kAdd);
                   }}),
         "new XML(\"<a>\" + param2 + \"</a>\")"},
        {"XMLList of literals joined", Construct("XMLList", {[](AbcAsm& a, AbcCode& c) {
                       // Two constants and no value between them: braces would have nothing to
                       // hold, so the addition is kept as written.
                       c.Op(op::kPushString).U30(a.String("<a>")).Op(op::kPushString).U30(a.String("</a>")).Op(op::kAdd);
                   }}),
         "new XMLList(\"<a>\" + \"</a>\")"},
        {"XML of a variable", Construct("XML", {Local(op::kGetLocal2)}), "new XML(param2)"},
        {"XML of an expression",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       // The element is not closed and the value is not escaped, so the argument
                       // stays an ordinary expression.
                       c.Op(op::kPushString).U30(a.String("<a>")).Op(op::kGetLocal2).Op(op::kAdd);
                   }}),
         "new XML(\"<a>\" + param2)"},
        {"XML literal with escaped values, the attribute's quotes inside the literals",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       // Here the attribute's quotes are part of the constants around the value,
                       // <p key=" before and "> after it. Both are dropped in the text, as
                       // key={param2} has none.
                       c.Op(op::kPushString).U30(a.String("<p key=\"")).Op(op::kGetLocal2).Op(kEscapeXmlAttribute).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("\">")).Op(op::kAdd);
                       // The value between the tags takes the element escape, the one in the
                       // attribute the attribute escape; both turn into plain braces.
                       c.Op(op::kGetLocal3).Op(kEscapeXmlElement).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("</p>")).Op(op::kAdd);
                   }}),
         "<p key={param2}>{param3}</p>"},
        {"XML literal with an attribute quoted around its escape",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       c.Op(op::kPushString).U30(a.String("<p key="));
                       // swap puts the opening quote below the escaped value, so the next add
                       // gives quote + value; the closing quote is added after it.
                       c.Op(op::kGetLocal2).Op(kEscapeXmlAttribute).Op(op::kPushString).U30(a.String("\"")).Op(op::kSwap);
                       // The last add joins the finished quoted value to <p key= from below. The
                       // quotes thus form a nested sum of their own and must be dropped as in the
                       // case before.
                       c.Op(op::kAdd).Op(op::kPushString).U30(a.String("\"")).Op(op::kAdd).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("/>")).Op(op::kAdd);
                   }}),
         "<p key={param2}/>"},
        {"XML literal with a quoted attribute and an escaped expression",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       c.Op(op::kPushString).U30(a.String("<item index="));
                       c.Op(op::kGetLocal2).Op(kEscapeXmlAttribute).Op(op::kPushString).U30(a.String("\"")).Op(op::kSwap);
                       c.Op(op::kAdd).Op(op::kPushString).U30(a.String("\"")).Op(op::kAdd).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String(">")).Op(op::kAdd);
                       // The sum is computed before the escape, so the escape covers param1 +
                       // param2 as a whole and the braces hold the full expression.
                       c.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kAdd).Op(kEscapeXmlElement).Op(op::kAdd);
                       c.Op(op::kPushString).U30(a.String("</item>")).Op(op::kAdd);
                   }}),
         "<item index={param2}>{param1 + param2}</item>"},
        {"XML literal with an escaped value over LF lines, which it keeps",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       // One constant has a bare line feed and the next a carriage return with it;
                       // each keeps its own ending.
                       c.Op(op::kPushString).U30(a.String("<feed>\n  <title>")).Op(op::kGetLocal2).Op(kEscapeXmlElement);
                       c.Op(op::kAdd).Op(op::kPushString).U30(a.String("</title>\r\n</feed>")).Op(op::kAdd);
                   }}),
         "<feed>\n  <title>{param2}</title>\r\n</feed>"},
        {"XML literal with a brace beside its escaped value",
         Construct("XML", {[](AbcAsm& a, AbcCode& c) {
                       // The constant ends in a brace of its own. In a literal it would open a
                       // value, so the text falls back to the constructor form.
                       c.Op(op::kPushString).U30(a.String("<a>{")).Op(op::kGetLocal2).Op(kEscapeXmlElement);
                       c.Op(op::kAdd).Op(op::kPushString).U30(a.String("</a>")).Op(op::kAdd);
                   }}),
         "new XML(\"<a>{\" + param2 + \"</a>\")"},
        {"XMLList literal with escaped values",
         Construct("XMLList", {[](AbcAsm& a, AbcCode& c) {
                       // With escape instructions the list reads as a literal too, just as it does
                       // without them above.
                       c.Op(op::kPushString).U30(a.String("<a>")).Op(op::kGetLocal2).Op(kEscapeXmlElement);
                       c.Op(op::kAdd).Op(op::kPushString).U30(a.String("</a><b/>")).Op(op::kAdd);
                   }}),
         "<><a>{param2}</a><b/></>"},
        {"XML without arguments", Construct("XML", {}), "new XML"},
        {"regular expression", Construct("RegExp", {String("a+b"), String("g")}), "/a+b/g"},
        {"regular expression without flags", Construct("RegExp", {String("\\d\"")}), "/\\d\"/"},
        {"regular expression with control characters", Construct("RegExp", {String("[\t\n\b]")}),
         "/[\\t\\n\\x08]/"},
        {"RegExp of a variable", Construct("RegExp", {Local(op::kGetLocal2), String("g")}),
         "new RegExp(param2, \"g\")"},
        {"newclass",
         [](AbcAsm& a, AbcCode& c) {
             // Both initialisers are given methods without bodies; the case needs the class's
             // index and name alone.
             test::AbcClass widget;
             widget.name = a.QName("", "Widget");
             widget.instanceInit = a.AddMethod({});
             widget.classInit = a.AddMethod({});
             c.Op(op::kGetLex).U30(a.QName("", "Object")).Op(op::kNewClass).U30(a.AddClass(widget));
         },
         "new Widget()"},
    });
}

TEST(As3CallHandlers, ObjectAndArrayLiterals)
{
    ExpectExpressions({
        {"object", [](AbcAsm& a, AbcCode& c) {
             // newobject counts pairs: 2 stands for the four values "a", 1, "b" and param2.
             String("a")(a, c);
             Byte(1)(a, c);
             String("b")(a, c);
             c.Op(op::kGetLocal2).Op(op::kNewObject).U30(2);
         }, "{a:1, b:param2}"},
        {"object with keys that are not names", [](AbcAsm& a, AbcCode& c) {
             // A space, a brace and a leading digit each make a key that is no identifier, so it
             // keeps its quotes; a and b above lose theirs.
             String("a b")(a, c);
             Byte(1)(a, c);
             String("{")(a, c);
             Byte(2)(a, c);
             String("1x")(a, c);
             Byte(3)(a, c);
             c.Op(op::kNewObject).U30(3);
         }, "{\"a b\":1, \"{\":2, \"1x\":3}"},
        {"object with keys that are reserved words", [](AbcAsm& a, AbcCode& c) {
             // null, void and default are reserved and have to be quoted to be keys. each has a
             // meaning just after for, so it can stand bare.
             String("null")(a, c);
             Byte(1)(a, c);
             String("void")(a, c);
             Byte(2)(a, c);
             String("default")(a, c);
             Byte(3)(a, c);
             String("each")(a, c);
             Byte(4)(a, c);
             c.Op(op::kNewObject).U30(4);
         }, "{\"null\":1, \"void\":2, \"default\":3, each:4}"},
        {"empty object", [](AbcAsm&, AbcCode& c) { c.Op(op::kNewObject).U30(0); }, "{}"},
        {"array", [](AbcAsm&, AbcCode& c) {
             // newarray counts single values, unlike newobject with its pairs.
             c.Op(op::kPushByte).U8(1).Op(op::kGetLocal2).Op(op::kPushByte).U8(3).Op(op::kNewArray).U30(3);
         }, "[1, param2, 3]"},
        {"empty array", [](AbcAsm&, AbcCode& c) { c.Op(op::kNewArray).U30(0); }, "[]"},
        {"nested", [](AbcAsm& a, AbcCode& c) {
             String("list")(a, c);
             // Built from the inside out: the empty array becomes the value of list, that pair the
             // object, and the object the one element of the outer array.
             c.Op(op::kNewArray).U30(0).Op(op::kNewObject).U30(1).Op(op::kNewArray).U30(1);
         }, "[{list:[]}]"},
    });
}

TEST(As3CallHandlers, ObjectLiteralKeepsItsKeysAndValuesInOrder)
{
    AbcAsm abc;
    AbcCode code;
    code.Op(op::kPushString).U30(abc.String("a")).Op(op::kPushByte).U8(1);
    code.Op(op::kPushString).U30(abc.String("b")).Op(op::kPushByte).U8(2).Op(op::kNewObject).U30(2);
    code.Op(op::kSetLocal1);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    const CSWFOperand& literal = *method.decompiler().GetStatements().back()->children.back();
    Texts elements;
    // Keys and values lie in one flat list, key before value. The key keeps its quotes here;
    // dropping them is left to the printed form, {a:1, b:2}.
    for (const auto& element : literal.arguments) elements.push_back(element->text);
    EXPECT_EQ(elements, (Texts{"\"a\"", "1", "\"b\"", "2"}));
    EXPECT_EQ(literal.flags, 0);
}

TEST(As3CallHandlers, SuperConstructorAndNestedFunctions)
{
    AbcAsm abc;
    // The first method added has index 0, the number inside the expected function marker.
    const uint32_t nested = abc.AddMethod({});
    const uint32_t itself = nested + 1;  // the method the body is decompiled as
    AbcCode code;
    // A super() without arguments at the very start is what a compiler adds by itself, so it must
    // leave no statement.
    code.Op(op::kGetLocal0).Op(op::kConstructSuper).U30(0);
    // This one has arguments and has to be shown; the stack is this, then param1 and 2.
    code.Op(op::kGetLocal0).Op(op::kGetLocal1).Op(op::kPushByte).U8(2).Op(op::kConstructSuper).U30(2);
    code.Op(op::kNewFunction).U30(nested).Op(op::kSetLocal2);
    // A body that creates itself would nest without end if it were expanded, so the value comes
    // out empty; index 999 below names no method and ends the same way.
    code.Op(op::kNewFunction).U30(itself).Op(op::kSetLocal2);
    code.Op(op::kNewFunction).U30(999).Op(op::kSetLocal2);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"super(param1, 2)", "param2 = @%@function ()@%@0@%@", "param2 = ", "param2 = "}));
    // The front statement is the constructsuper with arguments, which shows that the bare one
    // before it was left out and not merely printed as nothing.
    EXPECT_EQ(method.decompiler().GetStatements().front()->code, 0x49);
}

// Field initialisers run before the super constructor: super() keeps its place after them.
TEST(As3CallHandlers, SuperConstructorAfterFieldInitialisersIsShown)
{
    AbcAsm abc;
    const uint32_t items = abc.QName("", "items");
    AbcCode code;
    code.Op(op::kGetLocal0).Op(op::kPushByte).U8(1).Op(op::kSetProperty).U30(items);
    // The same argument-less call that is dropped at the start of a body is printed here, because
    // a statement stands before it and leaving it out would lose the order.
    code.Op(op::kGetLocal0).Op(op::kConstructSuper).U30(0).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"this.items = 1", "super()", "return"}));
}

TEST(As3CallHandlers, LiteralsInHtmlMode)
{
    // The mode applies while this object lives, so it has to be declared before the texts are
    // made.
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    ExpectExpressions({
        {"XML literal: angle brackets escaped, no quotes", Construct("XML", {String("<a/>")}), "&lt;a/&gt;"},
        {"XML literal with a brace in a CDATA section", Construct("XML", {String("<a><![CDATA[{]]></a>")}),
         "&lt;a&gt;&lt;![CDATA[{]]&gt;&lt;/a&gt;"},
        {"regular expression in the string colour", Construct("RegExp", {String("a<b"), String("i")}),
         "<span class=\"brown\">/a&lt;b/i</span>"},
        {"new", Construct("Foo", {Byte(1)}), "<span class=\"blue\">new</span> Foo(1)"},
    });
}

// Counts are the file's: an instruction that claims a billion values on an
// empty stack takes only what is there.
TEST(As3CallHandlers, HugeCountsOnAnEmptyStackStayBounded)
{
    AbcAsm abc;
    const uint32_t f = abc.QName("", "f");
    AbcCode code;
    // No value was pushed, so the receiver is missing too and reads as null. The pop after each
    // call empties the stack again for the next instruction.
    code.Op(op::kCallProperty).U30(f).U30(0x3FFFFFFF).Op(op::kPop);
    code.Op(op::kConstructProp).U30(f).U30(0x3FFFFFFF).Op(op::kPop);
    code.Op(op::kConstruct).U30(0x3FFFFFFF).Op(op::kPop);
    code.Op(op::kCall).U30(0x3FFFFFFF).Op(op::kPop);
    code.Op(op::kApplyType).U30(0x3FFFFFFF).Op(op::kSetLocal2);
    code.Op(op::kConstructSuper).U30(0x3FFFFFFF);
    // One value is there, so the array gets that one element in spite of its count.
    code.Op(op::kGetLocal1).Op(op::kNewArray).U30(0x3FFFFFFF).Op(op::kSetLocal2);
    // One value makes no key and value pair, hence the empty object.
    code.Op(op::kGetLocal1).Op(op::kNewObject).U30(0x3FFFFFFF).Op(op::kSetLocal2);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              (Texts{"null.f()", "new null.f()", "new null()", "null()", "param2 = null", "super()",
                     "param2 = [param1]", "param2 = {}"}));
}

} // namespace

namespace {

// new <int>[...] as compilers build it: new Vector.<int>(n), then dup and a
// store of each element at its index.
TEST(As3ConstructionHandlers, VectorLiteralsKeepTheirElements)
{
    // length is the number given to the constructor, stored the number of elements set afterwards;
    // the expected text depends on how far the two agree.
    struct Case {
        int length;
        int stored;
        const char* text;
    };
    // With 2 of 2 stored the literal is complete. With 1 of 3 the remaining 3 - 1 = 2 elements
    // follow as a new vector joined by concat, which keeps the length at 3. With none stored the
    // plain construction stays.
    for (const Case& c : {Case{2, 2, "param2 = new <int>[7, param1]"},
                          Case{3, 1, "param2 = new <int>[7].concat(new __AS3__.vec::Vector.<int>(2))"},
                          Case{1, 0, "param2 = new __AS3__.vec::Vector.<int>(1)"}}) {
        AbcAsm abc;
        const uint32_t element = abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})});
        AbcCode code;
        code.Op(op::kGetLex).U30(abc.QName("__AS3__.vec", "Vector")).Op(op::kGetLex).U30(abc.QName("", "int"));
        // applytype with one type turns Vector and int into Vector.<int>; construct then takes the
        // length as its single argument.
        code.Op(op::kApplyType).U30(1).Op(op::kPushByte).U8(uint8_t(c.length)).Op(op::kConstruct).U30(1);
        for (int i = 0; i < c.stored; ++i) {
            // setproperty uses up the vector, the index and the value, so dup keeps a copy of the
            // vector below them for the next round and for the final store.
            code.Op(op::kDup).Op(op::kPushByte).U8(uint8_t(i));
            if (i == 0) code.Op(op::kPushByte).U8(7);
            else code.Op(op::kGetLocal1);
            code.Op(op::kSetProperty).U30(element);
        }
        code.Op(op::kSetLocal2);
        EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(), Texts{c.text}) << c.text;
    }
}

} // namespace

// A function value called with the method's own receiver (how some compilers
// call a local or a parameter) is no member of this; a literal called where
// it is made keeps its parentheses, and the closure compilers wrap around a
// named function expression gives back the named literal.
TEST(As3CallHandlers, FunctionValuesCalledWithTheMethodsReceiver)
{
    AbcAsm abc;
    const uint32_t literal = abc.AddMethod({});
    const uint32_t named = abc.AddMethod({});
    AbcCode wrapper;
    // The function is put on the stack twice: one copy goes into the activation's slot, the other
    // is left for the return.
    wrapper.Op(op::kNewActivation).Op(op::kPushScope).Op(op::kNewFunction).U30(named).Op(op::kDup);
    // With findproperty the stack is function, function, scope object; swap puts the object below
    // the copy as setslot wants it, and the first function remains as the result.
    wrapper.Op(op::kFindProperty).U30(abc.QName("", "down")).Op(op::kSwap).Op(op::kSetSlot).U30(1).Op(op::kReturnValue);
    test::AbcBody body;
    body.method = abc.AddMethod({});
    body.code = wrapper.Finish();
    abc.AddBody(body);
    AbcCode code;
    // The receiver on the stack is this, yet the text must be param1(param2) and not
    // this.param1(param2), as param1 is a register.
    code.Op(op::kGetLocal1).Op(op::kGetLocal0).Op(op::kGetLocal2).Op(op::kCall).U30(1).Op(op::kPop);
    // A literal called at once needs parentheses, since a statement may not begin with a function
    // expression.
    code.Op(op::kNewFunction).U30(literal).Op(op::kGetLocal0).Op(op::kPushByte).U8(9).Op(op::kCall).U30(1).Op(op::kPop);
    // Calling the wrapper does nothing but hand back the function named down, so the text shows
    // that literal with its method index and no call.
    code.Op(op::kNewFunction).U30(body.method).Op(op::kGetLocal0).Op(op::kCall).U30(0).Op(op::kSetLocal3);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(),
              (Texts{"param1(param2)", "(@%@function ()@%@" + std::to_string(literal) + "@%@)(9)",
                     "param3 = @%@down@%@" + std::to_string(named) + "@%@"}));
}

// Older compilers put a named function expression's name in scope through a
// with on an object of its own: the value is the named literal, with no with.
TEST(As3CallHandlers, NamedFunctionExpressionInAWithOfItsOwn)
{
    AbcAsm abc;
    const uint32_t named = abc.AddMethod({});
    const uint32_t listen = abc.QName("", "listen"), once = abc.QName("", "once");
    AbcCode code;
    // this becomes scope 0. param1 stays on the stack below all that follows, as the receiver of
    // listen at the end.
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kGetLocal1);
    // The empty object pushed by pushwith becomes scope 1; the function is then made and doubled
    // for the store and for the argument.
    code.Op(op::kNewObject).U30(0).Op(op::kPushWith).Op(op::kNewFunction).U30(named).Op(op::kDup);
    // getscopeobject 1 fetches the with object, and swap puts it below the function for the store
    // under the name once. After popscope the stack holds param1 and the function, ready for the
    // call.
    code.Op(op::kGetScopeObject).U8(1).Op(op::kSwap).Op(op::kSetProperty).U30(once).Op(op::kPopScope);
    code.Op(op::kCallPropVoid).U30(listen).U30(1).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"param1.listen(@%@once@%@" + std::to_string(named) + "@%@)", "return"}));
}

} // namespace kvx
