// Handlers of the actions that push values and rearrange the operand stack.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/handler_steps.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/limits.h"
#include "util/number_text.h"
#include "util/string_util.h"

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
    return CCodeFormatter::GetInstance()->EscapeHtml(EscapeStringLiteral(text, true));
}

} // namespace

std::unique_ptr<CSWFOperand> as2::ReadPushValue(ActionContext& cx, const std::vector<std::string>& pool)
{
    const uint8_t type = cx.ReadU8();
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = static_cast<OperandValueType>(type);
    switch (type) {
    case VT_STRING: {
        const std::string text = cx.ReadString();
        int32_t number = 0;
        // SWF 4 had no number type in Push: numbers came as strings.
        if (cx.swfVersion == 4 && ReadWholeInteger(text, number)) {
            operand->valueType = VT_INTEGER;
            operand->SetInt(number);
            operand->text = text;
        } else {
            operand->text = StringLiteralText(text);
        }
        break;
    }
    case VT_FLOAT: {
        const float value = std::bit_cast<float>(cx.ReadU32());
        operand->SetFloat(value);
        // The non-finite floats keep the text they always had.
        operand->text = std::isfinite(value) ? kvx::FormatActionScriptNumber(value) : kvx::FormatFixed(value);
        break;
    }
    case VT_NULL: operand->text = kvx::Keyword("null"); break;
    case VT_UNDEFINED: operand->text = kvx::Keyword("undefined"); break;
    case VT_REGISTER: {
        const uint8_t number = cx.ReadU8();
        operand = cx.CopyOperand(cx.registers[number]);
        // A register nothing stored to holds undefined. One stored further
        // on may be read again after the store (a loop): it reads as the
        // local the store declares, which holds undefined until then.
        if (operand->text.empty())
            operand->text = number != 0 && cx.CodeStoresRegister(number) ? "_loc" + kvx::FormatInt(number)
                                                                          : kvx::Keyword("undefined");
        operand->valueType = VT_REGISTER;
        operand->value = number;
        // An assignment kept as the register's value is evaluated where
        // it is read first; later reads read the name it was stored under.
        if (IsAssignedValue(cx.registers[number])) {
            const std::unique_ptr<CSWFOperand> name = std::move(cx.registers[number].child2);
            cx.registers[number].Assign(*name);
            cx.registers[number].flags &= static_cast<uint16_t>(~OF_UNDECLARED);
            cx.registers[number].valueType = VT_REGISTER;
        }
        break;
    }
    case VT_BOOLEAN: {
        const bool value = cx.ReadU8() != 0;
        operand->SetBool(value);
        operand->text = kvx::Keyword(value ? "true" : "false");
        break;
    }
    case VT_DOUBLE: {
        // High word first: the player's own order for Push doubles.
        const uint32_t high = cx.ReadU32();
        const uint32_t low = cx.ReadU32();
        const double value = std::bit_cast<double>(uint64_t{high} << 32 | low);
        operand->SetDouble(value);
        operand->text = DoubleText(value);
        break;
    }
    case VT_INTEGER: {
        const auto value = static_cast<int32_t>(cx.ReadU32());
        operand->SetInt(value);
        operand->text = kvx::FormatInt(value);
        break;
    }
    case VT_CONSTANT8:
    case VT_CONSTANT16: {
        const uint32_t index = type == VT_CONSTANT8 ? cx.ReadU8() : cx.ReadU16();
        operand->valueType = VT_STRING;
        if (cx.constantPoolsDisagree) cx.pcodeNote = ActionContext::kPoolsDisagreeNote;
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

void as2::ActionPush(ActionContext& cx)
{
    const uint64_t payloadEnd = uint64_t{cx.pc} + cx.ActionLength;
    while (cx.pc < payloadEnd) cx.PushOperand(ReadPushValue(cx, cx.constantPool));
}

void as2::ActionConstantPool(ActionContext& cx)
{
    const uint64_t payloadEnd = uint64_t{cx.pc} + cx.ActionLength;
    cx.constantPool.clear();
    // The entry count is not trusted: the strings run to the end of the payload.
    cx.pc += 2;
    while (cx.pc < payloadEnd && cx.pc < cx.codeLength) cx.constantPool.push_back(cx.ReadString());
}

void as2::ActionPop(ActionContext& cx)
{
    const bool missing = cx.operandStack.size() <= cx.StackFloor();
    const std::unique_ptr<CSWFOperand> operand = cx.PopOperand();
    // The compilers pop nothing at the head of a catch (the caught value is
    // in its register) and after a return: no line shows it.
    const StatementList& statements = cx.statementProgram.Statements();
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
    cx.AddStatement(SK_PLAIN, kActionPop, cx.ActionStart, std::move(text), cx.pc);
}

// Dup starts the compiled forms of a && b (Dup, Not, If end, Pop, b) and
// a || b (Dup, If end, Pop, b): the left operand stays on the stack and the
// loop joins it with b at the If's target.
void as2::ActionPushDuplicate(ActionContext& cx)
{
    const uint64_t next = cx.pc;
    auto at = [&cx, next](uint32_t i) { return cx.ByteAt(next + i); };
    if (next + 7 <= cx.codeLength && at(0) == kActionNot && at(1) == kActionIf && at(6) == kActionPop) {
        cx.PendingLogicalOperators.push_back(OP_LOGICAL_AND);
        cx.PendingLogicalTargets.push_back(cx.pc + 6 + (at(4) | at(5) << 8));
        cx.ActionCounter += 3;
        cx.PcAdjustment = 7;
    } else if (next + 6 <= cx.codeLength && at(0) == kActionIf && at(5) == kActionPop) {
        cx.PendingLogicalOperators.push_back(OP_LOGICAL_OR);
        cx.PendingLogicalTargets.push_back(cx.pc + 5 + (at(3) | at(4) << 8));
        cx.ActionCounter += 2;
        cx.PcAdjustment = 6;
    } else {
        cx.PushOperand(cx.CopyOperand(*cx.PeekOperand()));
    }
}

void as2::ActionStackSwap(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> top = cx.PopOperand();
    std::unique_ptr<CSWFOperand> below = cx.PopOperand();
    cx.PushOperand(std::move(top));
    cx.PushOperand(std::move(below));
}

void as2::ActionEnumerate(ActionContext& cx)
{
    CSWFOperand* object = cx.PeekOperand();
    // Only literals, names and expressions change; any other text would be
    // copied onto itself, which repeated on a long text costs for nothing.
    if (object->IsPlainValue() || object->IsName() || object->IsExpression()) {
        object->MakeName();
        kvx::CapExpressionText(object->text);
    }
    object->flags = OF_ENUMERATION;
}

void as2::ActionEnumerate2(ActionContext& cx) { cx.PeekOperand()->flags = OF_ENUMERATION; }

void as2::ActionCastOp(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> object = cx.PopOperand();
    const std::unique_ptr<CSWFOperand> type = cx.PopOperand();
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
    cx.PushOperand(std::move(cast));
}

} // namespace kvx
