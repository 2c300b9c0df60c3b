#include "decompiler_probe.h"

#include "as2/action_segment.h"
#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "util/limits.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <random>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using test::Texts;
using V = test::PushValue;
using Strings = std::vector<std::string>;

// DefineFunction name(parameters) whose body runs from here to Label(label + ".end").
ActionAsm& DefineFunction(ActionAsm& code, const std::string& label, std::string_view name,
                          std::initializer_list<std::string_view> parameters)
{
    // The body size is written as the span between two labels that do not exist yet, so the caller
    // has to place label + ".end" after the body. The chain returns the same ActionAsm, ready for
    // the first body action.
    code.Begin(kDefineFunction).Str(name).U16(static_cast<uint16_t>(parameters.size()));
    for (std::string_view parameter : parameters) code.Str(parameter);
    return code.Span(label, label + ".end").End().Label(label);
}

// A DefineFunction2 parameter names the register its argument arrives in: {3, "x"} makes register
// 3 read as x inside the body.
struct RegisterParameter {
    uint8_t number;
    std::string_view name;
};

ActionAsm& DefineFunction2(ActionAsm& code, const std::string& label, std::string_view name, uint16_t flags,
                           std::initializer_list<RegisterParameter> parameters)
{
    // Unlike DefineFunction, this header has a register count and the flags between the parameter
    // count and the list. The register count is 4 for every caller here.
    code.Begin(kDefineFunction2).Str(name).U16(static_cast<uint16_t>(parameters.size())).U8(4).U16(flags);
    for (const RegisterParameter& parameter : parameters) code.U8(parameter.number).Str(parameter.name);
    return code.Span(label, label + ".end").End().Label(label);
}

// How many bytes of the decompiler's copy of the code differ from the code
// outside the body [bodyStart, bodyStart + size).
size_t ChangedOutsideBody(const DecompilerProbe& probe, const std::vector<uint8_t>& code, uint32_t bodyStart,
                          uint16_t size)
{
    size_t changed = 0;
    // The body is a half-open range that may reach past the end of the code, so the loop is
    // bounded by the code and not by the body. The probe's copy must be at least as long as the
    // input.
    for (size_t i = 0; i < code.size(); ++i)
        if ((i < bodyStart || i >= bodyStart + size) && probe.codeBytes[i] != code[i]) ++changed;
    return changed;
}

std::string Source(const std::vector<uint8_t>& code) { return test::SourceOf(code, 1, 7); }

TEST(FunctionActions, NamedFunctionWithItsBody)
{
    ActionAsm code;
    DefineFunction(code, "f", "f", {"a", "b"}).Push({V::Str("a")}).Op(kGetVariable).Op(kTrace).Label("f.end");
    code.Op(kStop);
    EXPECT_EQ(Source(code.Bytes()), "function f(a, b)\r\n{\r\n    trace (a);\r\n} // End of the function\r\nstop ();\r\n");

    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    // The head is the first statement; the body and the closing line follow it in the same flat
    // list.
    const CSWFStatement& head = *probe.GetStatements().front();
    EXPECT_EQ(std::tie(head.kind, head.code), std::make_tuple(SK_FUNCTION, uint16_t{kDefineFunction}));
    // Both containers are filled only while a function is open, so they must be empty once its end
    // has been passed.
    EXPECT_TRUE(probe.FunctionNameSet.empty());
    EXPECT_TRUE(probe.FunctionStack.empty());
}

TEST(FunctionActions, AnonymousFunctionsAreNumberedLiterals)
{
    ActionAsm code;
    // The variable name is pushed before the definition, so SetVariable finds the name below and
    // the function value on top.
    code.Push({V::Str("g")});
    DefineFunction(code, "g", "", {"a"}).Push({V::Str("a")}).Op(kGetVariable).Op(kTrace).Label("g.end");
    code.Op(kSetVariable).Push({V::Str("h")});
    DefineFunction(code, "h", "", {}).Label("h.end");
    code.Op(kSetVariable);

    // In the raw texts a literal is a marked placeholder with a number. The same placeholder opens
    // the body and stands again in the assignment, which is how the two are matched: 0 for g, 1
    // for h.
    EXPECT_EQ(DecodeTexts(code.Bytes()),
              Strings({"@%@function (a)@%@0@%@", "trace (a);", "// End of the function",
                       "g = @%@function (a)@%@0@%@;", "@%@function ()@%@1@%@", "// End of the function",
                       "h = @%@function ()@%@1@%@;"}));
    // The printed source moves each body into the assignment that holds its placeholder, and the
    // closing line turns into "};".
    EXPECT_EQ(Source(code.Bytes()),
              "g = function (a)\r\n{\r\n    trace (a);\r\n};\r\nh = function ()\r\n{\r\n};\r\n");

    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    const CSWFStatement& opening = *probe.GetStatements().front();
    EXPECT_EQ(opening.kind, SK_FUNCTION_LITERAL);
    ASSERT_EQ(probe.GetFunctionLiterals().openings.size(), 2u);
    // The number in a placeholder is the index into openings, and the entry points at the very
    // statement in the list, not at a copy.
    EXPECT_EQ(probe.GetFunctionLiterals().openings[0], &opening);
}

TEST(FunctionActions, DefineFunction2NamesItsRegisters)
{
    ActionAsm code;
    code.Push({V::Int(0)}).Begin(0x87).U8(1).End().Op(kPop); // register 1 is _loc1 out here
    // Inside the body register 1 reads as this, register 2 as arguments and register 3 as the
    // parameter x. The names end with the body: the trace after f.end reads register 1 as _loc1
    // again.
    DefineFunction2(code, "f", "f", 0x0005 | 0x0002, {{3, "x"}});
    code.Push({V::Register(1)}).Op(kTrace).Push({V::Register(2)}).Op(kTrace).Push({V::Register(3)}).Op(kTrace);
    code.Label("f.end").Push({V::Register(1)}).Op(kTrace);
    EXPECT_EQ(DecodeTexts(code.Bytes()), Strings({"var _loc1 = 0;", "function f(x)", "trace (this);",
                                                  "trace (arguments);", "trace (x);", "// End of the function",
                                                  "trace (_loc1);"}));

    ActionAsm all;
    // These flags fill registers 1 to 6 in a fixed order, from this to _global. Register 7 is
    // given nothing and reads as undefined.
    DefineFunction2(all, "f", "f", 0x01D5, {});
    for (uint8_t r = 1; r <= 7; ++r) all.Push({V::Register(r)}).Op(kTrace);
    all.Label("f.end").Op(kStop);
    EXPECT_EQ(DecodeTexts(all.Bytes()),
              Strings({"function f()", "trace (this);", "trace (arguments);", "trace (super);", "trace (_root);",
                       "trace (_parent);", "trace (_global);", "trace (undefined);", "// End of the function",
                       "stop ();"}));
}

// push r1 r2 saves the registers; the pairs before the final push r0 and
// return restore them.
void AppendPreparedEnd(ActionAsm& code)
{
    // Register 0 is set first and read last, so the return value survives the restores in between.
    // Register 2 is restored before register 1 because the last one saved lies on top of the
    // stack.
    code.Raw({0x96, 0x01, 0x00, 0x03, 0x87, 0x01, 0x00, 0x00, 0x17});
    code.Raw({0x87, 0x01, 0x00, 0x02, 0x17, 0x87, 0x01, 0x00, 0x01, 0x17});
    code.Raw({0x96, 0x02, 0x00, 0x04, 0x00, 0x3E});
}

TEST(FunctionActions, RegisterSaveAndRestoreAreHidden)
{
    ActionAsm code;
    // The Push that saves registers 1 and 2 opens the body, and AppendPreparedEnd supplies the
    // matching restores. None of it may show: only the assignment and the bare return are printed.
    DefineFunction(code, "f", "f", {}).Raw({0x96, 0x04, 0x00, 0x04, 0x01, 0x04, 0x02});
    code.Push({V::Str("x"), V::Int(1)}).Op(kSetVariable);
    AppendPreparedEnd(code);
    code.Label("f.end").Op(kStop);
    EXPECT_EQ(Source(code.Bytes()),
              "function f()\r\n{\r\n    x = 1;\r\n    return;\r\n} // End of the function\r\nstop ();\r\n");

    // Only the Push keeps a value that is not a saved register.
    ActionAsm mixed;
    // This Push carries register 1 and the number 5. The 5 is needed by the trace, so the Push
    // cannot be dropped whole, while the restore of register 1 after it still disappears.
    DefineFunction(mixed, "f", "f", {}).Raw({0x96, 0x07, 0x00, 0x04, 0x01, 0x07, 0x05, 0x00, 0x00, 0x00});
    mixed.Op(kTrace).Raw({0x87, 0x01, 0x00, 0x01, 0x17}).Label("f.end").Op(kStop);
    EXPECT_EQ(Source(mixed.Bytes()), "function f()\r\n{\r\n    trace (5);\r\n} // End of the function\r\nstop ();\r\n");
}

// Bodies of 5 to 9 bytes that start with a Push of three registers, which
// runs past the shorter ones: the bytes outside a body never change.
TEST(FunctionActions, BodyPreparationWritesOnlyInsideTheBody)
{
    // Nine bytes, 3 of header and 6 of registers, so declared sizes 5 to 8 end inside the Push and
    // size 9 ends right behind it.
    const std::vector<uint8_t> savingPush = {0x96, 0x06, 0x00, 0x04, 0x01, 0x04, 0x02, 0x04, 0x03};
    for (uint16_t size = 5; size <= 9; ++size) {
        ActionAsm code;
        // The size is written as a plain number instead of a span, so that it can disagree with
        // the actions that follow.
        code.Begin(kDefineFunction).Str("f").U16(0).U16(size).End();
        const uint32_t bodyStart = code.Here();
        for (uint8_t byte : savingPush) code.Raw({byte});
        // These actions look like the restore and return of a prepared body but lie outside the
        // declared one at every size tested, so they have to stay untouched.
        code.Raw({0x87, 0x01, 0x00, 0x01, 0x17, 0x96, 0x02, 0x00, 0x04, 0x00, 0x3E, kStop});
        const std::vector<uint8_t> before = code.Bytes();
        DecompilerProbe probe(before);
        probe.Decompile(true);
        EXPECT_EQ(ChangedOutsideBody(probe, before, bodyStart, size), 0u) << size;
    }
}

TEST(FunctionActions, RandomBodiesStayInsideThemselves)
{
    // The fixed seed repeats the same bodies on each run with the same standard library, so the
    // round number printed on failure is enough to find the case again.
    std::mt19937 random(20240617);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        // Sizes run from 0 to 39 and are drawn independently of the bytes that follow, so a body
        // may be empty, end inside an action or reach past the end of the code.
        const uint16_t size = static_cast<uint16_t>(random() % 40);
        ActionAsm code;
        code.Raw({0x9B, 0x04, 0x00, 0x00, 0x00, 0x00}).Raw({static_cast<uint8_t>(size), 0x00});
        const uint32_t bodyStart = code.Here();
        // Mostly register pushes and the restore and return patterns.
        std::vector<uint8_t> tail = {0x96, static_cast<uint8_t>(random() % 12), 0x00, 0x04, 0x01, 0x04, 0x02};
        // About a third of these bytes are forced to 0x04, the type byte of a register in a Push,
        // and the rest are random.
        for (int i = 0; i < 20; ++i) tail.push_back(random() % 3 ? static_cast<uint8_t>(byte(random)) : 0x04);
        const uint8_t ending[] = {0x96, 0x01, 0x00, 0x03, 0x87, 0x01, 0x00, 0x00, 0x17, 0x96, 0x02, 0x00, 0x04, 0x00, 0x3E};
        tail.insert(tail.end(), std::begin(ending), std::end(ending));
        // The 42 bytes are cut to a random length from 0 to 41, so the return pattern may be whole
        // but for its last byte, broken off or absent.
        tail.resize(random() % tail.size());
        for (uint8_t b : tail) code.Raw({b});
        const std::vector<uint8_t> before = code.Bytes();
        DecompilerProbe probe(before);
        probe.Decompile(true);
        ASSERT_EQ(ChangedOutsideBody(probe, before, bodyStart, size), 0u) << round;
    }
}

TEST(FunctionActions, ReturnForms)
{
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Int(5)}).Op(kReturn).Bytes()), Strings({"return (5);"}));
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Undefined()}).Op(kReturn).Bytes()), Strings({"return;"}));
    // With nothing on the stack the value reads as null and is printed, whereas an explicit
    // undefined gives a bare return.
    EXPECT_EQ(DecodeTexts(ActionAsm().Op(kReturn).Bytes()), Strings({"return (null);"}));
}

TEST(CallActions, CallsAndConstructions)
{
    auto callMethod = [](V object, V name) {
        // The order on the stack is arguments, count, object, method name. The arguments are
        // pushed last to first, so pushing 2 and then 1 prints (1, 2).
        return std::move(ActionAsm().Push({V::Int(2), V::Int(1), V::Int(2), object}).Op(kGetVariable).Push({name})
                             .Op(kCallMethod).Op(kPop));
    };
    ActionAsm ofExpression;
    // The object is a sum here, so it needs parentheses before the dot: (a + 1).m().
    ofExpression.Push({V::Int(0), V::Str("a")}).Op(kGetVariable).Push({V::Int(1)}).Op(kAdd2);
    ofExpression.Push({V::Str("m")}).Op(kCallMethod).Op(kPop);
    ActionAsm evalName;
    // A function name that is computed and not a plain string can only be called through eval.
    evalName.Push({V::Int(0), V::Str("a"), V::Str("b")}).Op(kAdd2).Op(kCallFunction).Op(kPop);

    // An undefined or null method name calls the object itself, and a name that is no identifier
    // goes into brackets. A count of -5 takes no arguments, and with an empty stack even the
    // callee reads as null.
    const std::pair<ActionAsm, Strings> cases[] = {
        {std::move(ActionAsm().Push({V::Str("s"), V::Int(1), V::Int(2), V::Str("f")}).Op(kCallFunction).Op(kPop)),
         {"f(1, \"s\");"}},
        {std::move(evalName), {"eval(\"a\" + \"b\")();"}},
        {callMethod(V::Str("obj"), V::Str("m")), {"obj.m(1, 2);"}},
        {callMethod(V::Str("obj"), V::Undefined()), {"obj(1, 2);"}},
        {callMethod(V::Str("obj"), V::Null()), {"obj(1, 2);"}},
        {callMethod(V::Str("obj"), V::Str("a b")), {"obj[\"a b\"](1, 2);"}},
        {std::move(ofExpression), {"(a + 1).m();"}},
        {std::move(ActionAsm().Push({V::Int(0), V::Str("Date")}).Op(kNewObject).Op(kPop)), {"new Date();"}},
        {std::move(ActionAsm().Push({V::Str("x"), V::Int(1), V::Str("Point")}).Op(kNewObject).Op(kPop)),
         {"new Point(\"x\");"}},
        {std::move(ActionAsm().Push({V::Int(7), V::Int(1), V::Str("a")}).Op(kGetVariable).Push({V::Str("B")})
                       .Op(kNewMethod).Op(kPop)),
         {"new a.B(7);"}},
        {std::move(ActionAsm().Push({V::Int(-5), V::Str("f")}).Op(kCallFunction).Op(kPop)), {"f();"}},
        {std::move(ActionAsm().Op(kCallMethod).Op(kPop)), {"null();"}},
    };
    for (const auto& [code, texts] : cases) EXPECT_EQ(DecodeTexts(code.Bytes()), texts) << texts.front();

    // Without the Pop the call stays on the stack as an operand, so its flag can be checked.
    DecompilerProbe probe(ActionAsm().Push({V::Int(0), V::Str("f")}).Op(kCallFunction).Bytes());
    probe.Decompile(true);
    ASSERT_EQ(probe.operandStack.size(), 1u);
    EXPECT_EQ(probe.operandStack[0]->flags, OF_SIDE_EFFECT);
}

TEST(CallActions, HugeArgumentCountsAreCapped)
{
    for (const uint8_t call : {kCallFunction, kNewObject}) {
        DecompilerProbe probe(ActionAsm().Push({V::Int(INT32_MAX), V::Str("f")}).Op(call).Bytes());
        probe.Decompile(true);
        ASSERT_EQ(probe.operandStack.size(), 1u);
        const std::string& text = probe.operandStack[0]->text;
        size_t nulls = 0;
        // The callee f contains no "null", so each hit is one missing argument and the total must
        // equal the element cap.
        for (size_t pos = text.find("null"); pos != std::string::npos; pos = text.find("null", pos + 1)) ++nulls;
        EXPECT_EQ(nulls, kvx::GetLimits().scriptElementCount.load());
    }
}

// Missing arguments come as one run of "null"s, whatever their count, with
// the separators and the cut of an item-by-item list; a block of such calls
// spends the text budget and its later calls keep only the short head.
TEST(CallActions, MissingArgumentRunsReadAsTheirNulls)
{
    // The cap stays lowered to the end of the test; the short lists below are far under it and
    // print whole.
    kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().expressionTextBytes, 8000);
    auto nulls = [](size_t count) {
        std::string list;
        for (size_t i = 0; i < count; ++i) list += i == 0 ? "null" : ", null";
        return list;
    };
    // Two present arguments before (pop order) and after (source order) the missing ones.
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Int(2), V::Int(1), V::Int(5), V::Str("f")}).Op(kCallFunction)
                              .Op(kPop).Bytes()),
              Strings({"f(1, 2, null, null, null);"}));
    // InitArray pops its elements in source order, so the missing ones come at the end.
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Int(2), V::Int(1), V::Int(4)}).Op(kInitArray).Op(kPop).Bytes()),
              Strings({"[1, 2, null, null];"}));
    // A count of 3 means three pairs, or six operands, and only one is present. The pairs are
    // popped last to first and the value before its name, so the 7 becomes the value of the last
    // pair and the other five read null.
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Int(7), V::Int(3)}).Op(kInitObject).Op(kPop).Bytes()),
              Strings({"{null: null, null: null, null: 7};"}));

    ActionAsm code;
    // Each round pushes only the count, the object and the name, so all 65,536 arguments are
    // missing. The Pop turns each call into a statement.
    for (int i = 0; i < 12; ++i) code.Push({V::Int(65536), V::Str("o"), V::Str("m")}).Op(kCallMethod).Op(kPop);
    const Strings texts = DecodeTexts(code.Bytes());
    ASSERT_EQ(texts.size(), 12u);
    const std::string cut = kvx::kCutMarker;
    const std::string call = "\"o\".m(" + nulls(65536) + ")";
    // The first call still has budget and is cut at the cap of 8000; the last comes after the
    // budget is spent and keeps 4096 bytes. The semicolon is added to the cut text, so it follows
    // the marker. Where between the two calls the change falls is left open.
    EXPECT_EQ(texts.front(), call.substr(0, 8000) + cut + ";");
    EXPECT_EQ(texts.back(), call.substr(0, 4096) + cut + ";");
}

} // namespace

} // namespace kvx
