// Handlers of the actions that push values and rearrange the operand stack.
#include "as2/action_decompiler.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/limits.h"
#include "util/number_text.h"
#include "as2/action_codes.h"

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace kvx {

namespace {

// The number's text in source: the constants of Number where the value is
// one of them (every NaN, whatever its payload, is Number.NaN), else the
// shortest text that reads back to the value.
std::string DoubleText(double value)
{
    using Limits = std::numeric_limits<double>;
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "Number.NaN";
    if (std::isinf(value)) return value > 0 ? "Number.POSITIVE_INFINITY" : "Number.NEGATIVE_INFINITY";
    if (std::fabs(value) == Limits::max()) return sign + "Number.MAX_VALUE";
    if (std::fabs(value) == Limits::denorm_min()) return sign + "Number.MIN_VALUE";
    return kvx::FormatActionScriptNumber(value);
}

// The whole text as a base-10 integer (leading white space and a sign
// allowed), saturated to 32 bits.
bool ReadWholeInteger(std::string_view text, int32_t& value)
{
    size_t pos = text.find_first_not_of(" \t\n\v\f\r");
    if (pos == std::string_view::npos) return false;
    if (text[pos] == '+' || text[pos] == '-') ++pos;
    if (pos == text.size() || text.find_first_not_of("0123456789", pos) != std::string_view::npos) return false;
    value = kvx::ParseLeadingInt(text);
    return true;
}

std::string StringLiteralText(const std::string& text)
{
    return CCodeFormatter::GetInstance()->EscapeHtml(CSWFActionDecompiler::EscapeString(text, true));
}

} // namespace

std::unique_ptr<CSWFOperand> CSWFActionDecompiler::ReadPushValue(const std::vector<std::string>& pool)
{
    const uint8_t type = ReadU8();
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = static_cast<OperandValueType>(type);
    switch (type) {
    case VT_STRING: {
        const std::string text = ReadString();
        int32_t number = 0;
        // SWF 4 had no number type in Push: numbers came as strings.
        if (swfVersion == 4 && ReadWholeInteger(text, number)) {
            operand->valueType = VT_INTEGER;
            operand->SetInt(number);
            operand->text = text;
        } else {
            operand->text = StringLiteralText(text);
        }
        break;
    }
    case VT_FLOAT: {
        const float value = std::bit_cast<float>(ReadU32());
        operand->SetFloat(value);
        // The non-finite floats keep the text they always had.
        operand->text = std::isfinite(value) ? kvx::FormatActionScriptNumber(value) : kvx::FormatFixed(value);
        break;
    }
    case VT_NULL: operand->text = kvx::Keyword("null"); break;
    case VT_UNDEFINED: operand->text = kvx::Keyword("undefined"); break;
    case VT_REGISTER: {
        const uint8_t number = ReadU8();
        operand = CopyOperand(registers[number]);
        operand->valueType = VT_REGISTER;
        operand->value = number;
        // An assignment kept as the register's value is evaluated where
        // it is read first; later reads read the name it was stored under.
        if (IsAssignedValue(registers[number])) {
            const std::unique_ptr<CSWFOperand> name = std::move(registers[number].child2);
            registers[number].Assign(*name);
            registers[number].flags &= static_cast<uint16_t>(~OF_UNDECLARED);
            registers[number].valueType = VT_REGISTER;
        }
        break;
    }
    case VT_BOOLEAN: {
        const bool value = ReadU8() != 0;
        operand->SetBool(value);
        operand->text = kvx::Keyword(value ? "true" : "false");
        break;
    }
    case VT_DOUBLE: {
        // High word first: the player's own order for Push doubles.
        const uint32_t high = ReadU32();
        const uint32_t low = ReadU32();
        const double value = std::bit_cast<double>(uint64_t{high} << 32 | low);
        operand->SetDouble(value);
        operand->text = DoubleText(value);
        break;
    }
    case VT_INTEGER: {
        const auto value = static_cast<int32_t>(ReadU32());
        operand->SetInt(value);
        operand->text = kvx::FormatInt(value);
        break;
    }
    case VT_CONSTANT8:
    case VT_CONSTANT16: {
        const uint32_t index = type == VT_CONSTANT8 ? ReadU8() : ReadU16();
        operand->valueType = VT_STRING;
        // Two bytes can push a pool string of 64 KiB again, so each
        // copy counts against the run's text budget. An index past the
        // pool's end is still a string, quoted like every string: it
        // reads NULL as a name too.
        if (index >= pool.size())
            operand->text = StringLiteralText("NULL");
        else if (kvx::SpendExpressionTextBudget(pool[index].size()))
            operand->text = StringLiteralText(pool[index]);
        else
            operand->text = kvx::Comment(kvx::kCutMarker);
        break;
    }
    default: break; // an unknown type keeps an empty text
    }
    return operand;
}

void CSWFActionDecompiler::ActionPush()
{
    const uint64_t payloadEnd = uint64_t{pc} + ActionLength;
    while (pc < payloadEnd) PushOperand(ReadPushValue(constantPool));
}

void CSWFActionDecompiler::ActionConstantPool()
{
    const uint64_t payloadEnd = uint64_t{pc} + ActionLength;
    constantPool.clear();
    // The entry count is not trusted: the strings run to the end of the payload.
    pc += 2;
    while (pc < payloadEnd && pc < codeLength) constantPool.push_back(ReadString());
}

void CSWFActionDecompiler::ActionPop()
{
    const bool missing = operandStack.size() <= StackFloor();
    const std::unique_ptr<CSWFOperand> operand = PopOperand();
    // The compilers pop nothing at the head of a catch (the caught value is
    // in its register) and after a return: no line shows it.
    const StatementList& statements = statementProgram.Statements();
    if (missing && !statements.empty() &&
        (statements.back()->kind == SK_CATCH || statements.back()->code == kActionReturn))
        return;
    // Register reads and class set-ups leave values that no source line shows.
    if (operand->valueType == VT_REGISTER || operand->text.ends_with("prototype") ||
        (operand->flags & OF_CLASS_SETUP))
        return;
    // The marker MTASC puts at the start of its main frame.
    if (operand->IsPlainValue() && operand->valueType == VT_STRING && operand->GetUnquotedText() == "MTASC_MAIN") return;
    // The operand goes: its text, up to the expression cap, moves into the statement.
    std::string text = std::move(operand->text);
    text += ';';
    AddStatement(SK_PLAIN, kActionPop, ActionStart, std::move(text), pc);
}

// Dup starts the compiled forms of a && b (Dup, Not, If end, Pop, b) and
// a || b (Dup, If end, Pop, b): the left operand stays on the stack and the
// loop joins it with b at the If's target.
void CSWFActionDecompiler::ActionPushDuplicate()
{
    const uint64_t next = pc;
    auto at = [this, next](uint32_t i) { return ByteAt(next + i); };
    if (next + 7 <= codeLength && at(0) == kActionNot && at(1) == kActionIf && at(6) == kActionPop) {
        PendingLogicalOperators.push_back(OP_LOGICAL_AND);
        PendingLogicalTargets.push_back(pc + 6 + (at(4) | at(5) << 8));
        ActionCounter += 3;
        PcAdjustment = 7;
    } else if (next + 6 <= codeLength && at(0) == kActionIf && at(5) == kActionPop) {
        PendingLogicalOperators.push_back(OP_LOGICAL_OR);
        PendingLogicalTargets.push_back(pc + 5 + (at(3) | at(4) << 8));
        ActionCounter += 2;
        PcAdjustment = 6;
    } else {
        PushOperand(CopyOperand(*PeekOperand()));
    }
}

void CSWFActionDecompiler::ActionStackSwap()
{
    std::unique_ptr<CSWFOperand> top = PopOperand();
    std::unique_ptr<CSWFOperand> below = PopOperand();
    PushOperand(std::move(top));
    PushOperand(std::move(below));
}

void CSWFActionDecompiler::ActionEnumerate()
{
    CSWFOperand* object = PeekOperand();
    // Only literals, names and expressions change; any other text would be
    // copied onto itself, which repeated on a long text costs for nothing.
    if (object->IsPlainValue() || object->IsName() || object->IsExpression()) {
        object->MakeName();
        kvx::CapExpressionText(object->text);
    }
    object->flags = OF_ENUMERATION;
}

void CSWFActionDecompiler::ActionEnumerate2() { PeekOperand()->flags = OF_ENUMERATION; }

void CSWFActionDecompiler::ActionCastOp()
{
    const std::unique_ptr<CSWFOperand> object = PopOperand();
    const std::unique_ptr<CSWFOperand> type = PopOperand();
    auto cast = std::make_unique<CSWFOperand>();
    cast->valueType = VT_OBJECT;
    cast->flags = OF_NAME;
    std::string text;
    kvx::AppendCapped(text, "(");
    kvx::AppendCapped(text, kvx::InsertedText(*type));
    kvx::AppendCapped(text, ")(");
    kvx::AppendCapped(text, kvx::InsertedText(*object));
    kvx::AppendCapped(text, ")");
    kvx::CapExpressionText(text);
    cast->text = std::move(text);
    PushOperand(std::move(cast));
}

} // namespace kvx
