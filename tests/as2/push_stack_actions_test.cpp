#include "decompiler_probe.h"

#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "util/limits.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <iterator>
#include <limits>
#include <locale>
#include <optional>
#include <string_view>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using test::Texts;
using V = test::PushValue;
using Strings = std::vector<std::string>;

// The texts of the values one Push leaves on the stack.
Strings PushedTexts(std::initializer_list<V> values, int swfVersion = 6)
{
    // Nothing pops the values, so they stay on the operand stack when the code ends and can be
    // read from there.
    DecompilerProbe probe(ActionAsm().Push(values).Bytes(), swfVersion);
    probe.Decompile(true);
    return probe.StackTexts();
}

TEST(Push, ValueTextsByType)
{
    // An unknown type still puts an operand on the stack, with an empty text, so the expected list
    // has one entry and is not empty.
    const std::pair<V, std::string> cases[] = {
        {V::Str("a\"b\n"), "\"a\\\"b\\n\""},
        {V::Str(""), "\"\""},
        {V::Float(1.5f), "1.5"},
        {V::Float(-0.25f), "-0.25"},
        {V::Null(), "null"},
        {V::Undefined(), "undefined"},
        {V::Register(7), "undefined"}, // a register nothing was stored in
        {V::Bool(true), "true"},
        {V::Bool(false), "false"},
        {V::Double(0.5), "0.5"},
        {V::Double(-1234.5678), "-1234.5678"},
        {V::Double(0.73), "0.73"},
        {V::Double(0.123456789), "0.123456789"},
        {V::Double(1.5e-7), "1.5e-7"},
        {V::Double(1e21), "1e+21"},
        {V::Int(-7), "-7"},
        {V::Int(INT32_MIN), "-2147483648"},
        {V::Type(10), ""},
        {V::Type(200), ""},
    };
    // Each value gets a Push of its own, so one misread value cannot shift the ones after it.
    for (const auto& [value, text] : cases) EXPECT_EQ(PushedTexts({value}), Strings({text})) << text;
}

// What a number text of the source means to ActionScript: a decimal
// literal or one of Number's constants, with an optional minus; nothing
// for any other text.
std::optional<double> ActionScriptNumber(std::string_view text)
{
    const bool negative = text.starts_with("-");
    // The sign is taken off first so that it also works in front of a constant, as in
    // -Number.MAX_VALUE; it is put back at the end.
    if (negative) text.remove_prefix(1);
    using Limits = std::numeric_limits<double>;
    const std::pair<std::string_view, double> constants[] = {
        {"Number.MAX_VALUE", Limits::max()},          {"Number.MIN_VALUE", Limits::denorm_min()},
        {"Number.NaN", Limits::quiet_NaN()},          {"Number.POSITIVE_INFINITY", Limits::infinity()},
        {"Number.NEGATIVE_INFINITY", -Limits::infinity()},
    };
    double value = 0;
    const auto found = std::find_if(std::begin(constants), std::end(constants),
                                    [text](const auto& constant) { return constant.first == text; });
    if (found != std::end(constants)) {
        value = found->second;
    } else {
        // from_chars would also accept "inf" and "nan", which are not ActionScript numbers. The
        // character check rejects them, so a double printed that way fails the test.
        if (text.empty() || text.find_first_not_of("0123456789.e+-") != std::string_view::npos) return std::nullopt;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: in "1-2" the characters all pass the check above, but
        // from_chars stops after the 1.
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    }
    // Negation also turns 0 into -0.0 and flips the sign bit of a NaN, which the callers compare.
    return negative ? -value : value;
}

// Every double a Push holds prints as a text that gives back that very
// value, the special ones included.
TEST(Push, DoubleTextsGiveBackTheirValues)
{
    using Limits = std::numeric_limits<double>;
    const double values[] = {Limits::max(), Limits::lowest(), Limits::denorm_min(), -Limits::denorm_min(),
                             Limits::min(), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                             -Limits::quiet_NaN(), Limits::signaling_NaN(), 0.0, -0.0, 1e-20,
                             -2.220446049250313e-16, 3e-16, 0.1, 123456789.125, 1.7976931348623155e308};
    for (const double value : values) {
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        // DoubleBits takes the high word first. Passing the bits keeps the sign and payload of
        // NaNs exactly as listed.
        const Strings texts = PushedTexts({V::DoubleBits(uint32_t(bits >> 32), uint32_t(bits))});
        ASSERT_EQ(texts.size(), 1u);
        const std::optional<double> read = ActionScriptNumber(texts[0]);
        ASSERT_TRUE(read) << texts[0];
        // A NaN never equals itself and its text carries no payload, so being a NaN and having the
        // same sign is what can be compared.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(*read)) << texts[0];
            EXPECT_EQ(std::signbit(*read), std::signbit(value)) << texts[0];
        } else {
            // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
            EXPECT_EQ(std::bit_cast<uint64_t>(*read), bits) << texts[0];
        }
    }
    // Floats have no special texts.
    EXPECT_EQ(PushedTexts({V::Float(std::numeric_limits<float>::infinity())}), Strings({"inf"}));
}

TEST(Push, DoubleValueIsStoredWithTheText)
{
    DecompilerProbe probe(ActionAsm().Push({V::Double(0.5), V::Int(3), V::Bool(true)}).Bytes());
    probe.Decompile(true);
    ASSERT_EQ(probe.operandStack.size(), 3u);
    // The operand keeps the typed value beside its text, with the first value pushed at index 0.
    // Plain literals carry no flags.
    EXPECT_EQ(probe.operandStack[0]->valueType, VT_DOUBLE);
    EXPECT_EQ(probe.operandStack[0]->GetDouble(), 0.5);
    EXPECT_EQ(probe.operandStack[1]->GetInt(), 3);
    EXPECT_EQ(probe.operandStack[2]->GetValueByte(), 1);
    for (const auto& operand : probe.operandStack) EXPECT_EQ(operand->flags, 0);
}

TEST(Push, EmptyPushPushesNothing)
{
    DecompilerProbe probe(ActionAsm().Begin(0x96).End().Op(kPop).Bytes());
    probe.Decompile(true);
    // With no values in the Push, the Pop finds an empty stack and works on a missing operand,
    // which reads null.
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"null;"}));
}

TEST(Push, Swf4NumericStringsBecomeIntegers)
{
    // In SWF 4 a string that reads as an integer loses its quotes but keeps its characters, so "
    // -3" still has its space. "12a" and a lone "+" are not numbers and stay quoted.
    EXPECT_EQ(PushedTexts({V::Str("12"), V::Str(" -3"), V::Str("12a"), V::Str(""), V::Str("+")}, 4),
              Strings({"12", " -3", "\"12a\"", "\"\"", "\"+\""}));
    DecompilerProbe probe(ActionAsm().Push({V::Str("99999999999")}).Bytes(), 4);
    probe.Decompile(true);
    EXPECT_EQ(probe.operandStack[0]->valueType, VT_INTEGER);
    // 99999999999 does not fit 32 bits and is held at the largest integer instead of wrapping.
    EXPECT_EQ(probe.operandStack[0]->GetInt(), INT32_MAX);
    // Only SWF 4 pushed numbers as strings.
    EXPECT_EQ(PushedTexts({V::Str("12")}, 5), Strings({"\"12\""}));
}

TEST(Push, Swf4AddOfNumericStringsAndSwf6Add2KeepsQuotes)
{
    // The older Add is numeric and drops the quotes of its operands, "a" and "b" included. Add2
    // may join strings, so there the quotes must stay or the meaning would change.
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("12"), V::Str("30")}).Op(kAdd).Op(kPop).Bytes(), 4),
              Strings({"12 + 30;"}));
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("a"), V::Str("b")}).Op(kAdd).Op(kPop).Bytes(), 4),
              Strings({"a + b;"}));
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("12"), V::Str("30")}).Op(kAdd2).Op(kPop).Bytes(), 6),
              Strings({"\"12\" + \"30\";"}));
}

TEST(Push, StringsBelowVersion6AreInTheLegacyCodePage)
{
    // "é" in Windows-1252, then the same letter in UTF-8.
    const std::string legacy = "\xE9";
    const std::string utf8 = "\xC3\xA9";
    // Version 5 text is converted, so the single byte comes out as the two UTF-8 bytes; version 6
    // text is taken as UTF-8 already.
    EXPECT_EQ(PushedTexts({V::Str(legacy)}, 5), Strings({"\"" + utf8 + "\""}));
    EXPECT_EQ(PushedTexts({V::Str(utf8)}, 6), Strings({"\"" + utf8 + "\""}));
    // A lone 0xE9 is not valid UTF-8. What version 6 makes of it is left open; it just must not be
    // converted as in version 5.
    EXPECT_NE(PushedTexts({V::Str(legacy)}, 6), PushedTexts({V::Str(legacy)}, 5));
}

TEST(Push, ConstantPoolEntriesByIndex)
{
    ActionAsm code;
    code.Begin(0x88).U16(40).Str("first").Str("sec\"ond").End(); // the count is not used
    // The pool holds two strings, so 2 and 300 are both past its end; 300 also needs an index
    // wider than one byte.
    code.Push({V::Constant(1), V::Constant(0, true), V::Constant(2), V::Constant(300, true)});
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    // An index past the pool is a string like the others.
    EXPECT_EQ(probe.StackTexts(), Strings({"\"sec\\\"ond\"", "\"first\"", "\"NULL\"", "\"NULL\""}));
    for (const auto& operand : probe.operandStack) EXPECT_EQ(operand->valueType, VT_STRING);
    // A later pool replaces the earlier one.
    code.ConstantPool({"other"}).Push({V::Constant(0), V::Constant(1)});
    // The assembler still holds the earlier actions, so the whole code is decoded again. The first
    // four texts must survive the new pool, while index 1, valid before, is now past the end.
    DecompilerProbe replaced(code.Bytes());
    replaced.Decompile(true);
    EXPECT_EQ(replaced.StackTexts(),
              Strings({"\"sec\\\"ond\"", "\"first\"", "\"NULL\"", "\"NULL\"", "\"other\"", "\"NULL\""}));
    // As a name it reads NULL whole.
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Constant(5)}).Op(kGetVariable).Op(kPop).Bytes()), Strings({"NULL;"}));
}

TEST(Push, RepeatedPoolStringsStopAtTheTextBudget)
{
    kvx::ScopedLimit<uint64_t> perByte(kvx::GetLimits().expressionTextPerCodeByte, 1);
    kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().expressionTextBytes, 10000);
    ActionAsm code;
    code.ConstantPool({std::string(1000, 'x')}).Begin(0x96);
    // Each pair is one constant of type 8 with index 0, so 60 bytes of code ask for 30 copies of
    // the 1000-character string.
    for (int i = 0; i < 30; ++i) code.U8(8).U8(0);
    code.End();
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    const Strings texts = probe.StackTexts();
    // The budget shortens texts but removes no operands: the stack keeps its depth, so later
    // actions would still pop the right entries. The first copy is whole and the last is just the
    // marker.
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_EQ(texts.front(), "\"" + std::string(1000, 'x') + "\"");
    EXPECT_EQ(texts.back(), kvx::kCutMarker);
}

TEST(Push, RegisterReadCopiesTheRegister)
{
    DecompilerProbe probe(ActionAsm().Push({V::Register(2), V::Register(2)}).Bytes());
    // The register is filled by hand before decoding, as an earlier store would have done.
    probe.registers[2].text = "counter";
    probe.registers[2].flags = OF_NAMED_REGISTER;
    probe.Decompile(true);
    ASSERT_EQ(probe.operandStack.size(), 2u);
    for (const auto& operand : probe.operandStack) {
        EXPECT_EQ(operand->text, "counter");
        EXPECT_EQ(operand->valueType, VT_REGISTER);
        EXPECT_EQ(operand->GetInt(), 2);
        EXPECT_EQ(operand->flags, OF_NAMED_REGISTER);
    }
    // The two reads must be separate objects, or a later action that marks or rewrites one operand
    // would change the other as well.
    EXPECT_NE(probe.operandStack[0].get(), probe.operandStack[1].get());
}

TEST(Push, HtmlModeEscapesMovieTextAndColoursKeywords)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    // At the push the keywords are already coloured but the string is merely escaped; strings get
    // their colour when an expression is built from them, as the next check shows.
    EXPECT_EQ(PushedTexts({V::Str("<a&b>"), V::Null(), V::Bool(true)}),
              Strings({"\"&lt;a&amp;b&gt;\"", "<span class=\"blue\">null</span>", "<span class=\"blue\">true</span>"}));
    EXPECT_EQ(DecodeTexts(ActionAsm().Push({V::Str("12"), V::Str("30")}).Op(kAdd2).Op(kPop).Bytes()),
              Strings({"<span class=\"brown\">\"12\"</span> + <span class=\"brown\">\"30\"</span>;"}));
}

// Number texts must not follow the user's locale. scripts/setup generates
// this locale; ctest also runs these tests with LC_ALL set to it.
class NumberTextsInGermanLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied into a string because the next setlocale call may overwrite what the
        // returned pointer refers to.
        previous_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 is missing";
        // The C and C++ libraries keep separate locales, and number formatting may go through
        // either, so both are switched.
        previousGlobal_ = std::locale::global(std::locale("de_DE.UTF-8"));
    }
    void TearDown() override
    {
        // Setting a named global C++ locale also sets the C locale, so the C locale is restored
        // last to have the final word.
        std::locale::global(previousGlobal_);
        std::setlocale(LC_ALL, previous_.c_str());
    }

private:
    std::string previous_;
    // Default construction copies the global locale of that moment, so TearDown puts back the
    // right one even if SetUp stopped at its assertion.
    std::locale previousGlobal_;
};

TEST_F(NumberTextsInGermanLocale, PushedNumbersUseAPointAndNoGrouping)
{
    EXPECT_EQ(PushedTexts({V::Double(0.5), V::Float(2.25f), V::Double(1234567.5), V::Int(1234567)}),
              Strings({"0.5", "2.25", "1234567.5", "1234567"}));
}

TEST(Pop, RegisterAndPrototypeValuesEmitNothing)
{
    // Discarding a register read has no effect worth a statement, whereas a popped call, as in the
    // last check, must stay in the source.
    EXPECT_TRUE(DecodeTexts(ActionAsm().Push({V::Register(1)}).Op(kPop).Bytes()).empty());
    // SWF 4 strings unquoted by Add give a text ending in "prototype".
    EXPECT_TRUE(DecodeTexts(ActionAsm().Push({V::Str("a"), V::Str("prototype")}).Op(kAdd).Op(kPop).Bytes(), 4).empty());
    EXPECT_EQ(DecodeTexts(ActionAsm().Op(0x34).Op(kPop).Bytes()), Strings({"getTimer();"}));
}

TEST(Pop, StatementTakesTheActionOffsetAndTheNextAsTarget)
{
    const std::vector<uint8_t> code = ActionAsm().Push({V::Int(5)}).Op(kPop).Bytes();
    CSWFActionDecompiler real(code.data(), static_cast<uint32_t>(code.size()), 6);
    real.Decompile(true);
    const CSWFStatement& pop = *real.GetStatements().front();
    // The Push takes 3 header bytes and 5 for the integer, so Pop (0x17) is at offset 8 and the
    // next action would start at 9.
    EXPECT_EQ(std::tie(pop.kind, pop.code, pop.offset, pop.target), std::make_tuple(SK_PLAIN, uint16_t{0x17}, 8u, 9u));
    EXPECT_TRUE(pop.children.empty());
}

TEST(StackActions, DupCopiesAndSwapExchanges)
{
    DecompilerProbe probe(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kDup).Op(kSwap).Bytes());
    probe.Decompile(true);
    // Swap exchanges the two equal copies here, so this list shows just the Dup; the next probe
    // shows the exchange with different values.
    EXPECT_EQ(probe.StackTexts(), Strings({"1", "2", "2"}));
    DecompilerProbe swapped(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kSwap).Bytes());
    swapped.Decompile(true);
    EXPECT_EQ(swapped.StackTexts(), Strings({"2", "1"}));
    // On an empty stack Swap gets two missing operands.
    DecompilerProbe empty(ActionAsm().Op(kSwap).Bytes());
    empty.Decompile(true);
    // The missing operands are pushed back in exchange, so the stack goes from empty to two
    // entries.
    EXPECT_EQ(empty.StackTexts(), Strings({"null", "null"}));
}

TEST(StackActions, EnumerateMarksTheTopOperand)
{
    DecompilerProbe probe(ActionAsm().Push({V::Str("obj"), V::Str("other")}).Op(0x46).Bytes());
    probe.Decompile(true);
    // The top string becomes a name and loses its quotes, because this Enumerate takes the name of
    // the object. The operand below keeps its text and flags.
    EXPECT_EQ(probe.StackTexts(), Strings({"\"obj\"", "other"}));
    EXPECT_EQ(probe.operandStack.back()->flags, OF_ENUMERATION);
    EXPECT_EQ(probe.operandStack.front()->flags, 0);

    // An expression becomes eval(...), once.
    DecompilerProbe expression(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(0x47).Op(0x46).Op(0x46).Bytes());
    expression.Decompile(true);
    EXPECT_EQ(expression.StackTexts(), Strings({"eval(1 + 2)"}));

    DecompilerProbe second(ActionAsm().Push({V::Str("o")}).Op(0x55).Bytes());
    second.Decompile(true);
    // 0x55 enumerates the value on the stack and not a variable of that name, so the quotes stay
    // and just the flag is set.
    EXPECT_EQ(second.StackTexts(), Strings({"\"o\""}));
    EXPECT_EQ(second.operandStack.back()->flags, OF_ENUMERATION);
    // On an empty stack the mark goes to an operand the stack never holds.
    DecompilerProbe empty(ActionAsm().Op(0x46).Op(0x55).Bytes());
    empty.Decompile(true);
    EXPECT_TRUE(empty.operandStack.empty());
}

TEST(StackActions, CastShowsTypeAndObject)
{
    // The type is pushed first and the object last, so the lower operand 1 goes into the first
    // parentheses and the top one into the second.
    DecompilerProbe probe(ActionAsm().Push({V::Int(1), V::Str("o")}).Op(0x2B).Bytes());
    probe.Decompile(true);
    EXPECT_EQ(probe.StackTexts(), Strings({"(1)(\"o\")"}));
    EXPECT_EQ(probe.operandStack.back()->flags, OF_NAME);
    EXPECT_EQ(probe.operandStack.back()->valueType, VT_OBJECT);
}

} // namespace

} // namespace kvx
