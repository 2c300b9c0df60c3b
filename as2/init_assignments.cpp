// The initial parameters of component clips: the flat run of assignments in
// a clip's initialize and construct actions, read on a stack of the
// collector's own without building statements.
#include "as2/action_decompiler.h"

#include "script/expression_text.h"
#include "util/limits.h"
#include "util/number_text.h"
#include "as2/action_codes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace {

// Values this close to zero are rounding noise of the compiler.
constexpr double kZeroBound = 2.220446049250313e-16;

std::string DoubleValueText(double value)
{
    if (std::fabs(value) <= kZeroBound) return "0";
    if (value == DBL_MAX) return "Number.MAX_VALUE";
    if (value == -DBL_MAX) return "-Number.MAX_VALUE";
    if (std::fabs(value) <= FLT_MAX) return kvx::FormatFixed(value);
    return kvx::FormatExponent(value);
}

uint8_t KindOf(const CSWFOperand& value)
{
    switch (value.valueType) {
    case VT_STRING:
    case VT_CONSTANT8:
    case VT_CONSTANT16: return IAK_STRING;
    case VT_FLOAT:
    case VT_DOUBLE:
    case VT_INTEGER: return IAK_NUMBER;
    case VT_BOOLEAN: return IAK_BOOLEAN;
    case VT_OBJECT: return value.text == "{}" ? IAK_OBJECT : IAK_ARRAY;
    default: return 0;
    }
}

} // namespace

std::unique_ptr<CSWFOperand> CSWFActionDecompiler::ReadInitValue(const std::vector<std::string>& pool)
{
    const uint8_t type = ReadU8();
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = static_cast<OperandValueType>(type);
    switch (type) {
    case VT_STRING: operand->text = EscapeString(ReadString(), true); break;
    case VT_FLOAT: {
        const float value = std::bit_cast<float>(ReadU32());
        operand->SetFloat(value);
        operand->text = kvx::FormatFixed(value);
        break;
    }
    case VT_NULL: operand->text = "null"; break;
    case VT_UNDEFINED: operand->text = "undefined"; break;
    case VT_REGISTER: {
        const uint8_t number = ReadU8();
        operand->Assign(registers[number]);
        operand->valueType = VT_REGISTER;
        operand->value = number;
        break;
    }
    case VT_BOOLEAN: {
        const bool value = ReadU8() != 0;
        operand->SetBool(value);
        operand->text = value ? "true" : "false";
        break;
    }
    case VT_DOUBLE: {
        // High word first, as Push stores doubles.
        const uint32_t high = ReadU32();
        const uint32_t low = ReadU32();
        const double value = std::bit_cast<double>(uint64_t{high} << 32 | low);
        operand->SetDouble(value);
        operand->text = DoubleValueText(value);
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
        // Quoted like every string, so that the value reads NULL once unquoted.
        if (index >= pool.size())
            operand->text = EscapeString("NULL", true);
        else if (kvx::SpendExpressionTextBudget(pool[index].size()))
            operand->text = EscapeString(pool[index], true);
        else
            operand->text = EscapeString(kvx::kCutMarker, true);
        break;
    }
    default: break; // an unknown type keeps an empty text
    }
    return operand;
}

void CSWFActionDecompiler::CollectInitAssignments(std::vector<InitAssignment>& output)
{
    pc = 0;
    const kvx::ExpressionTextBudget textBudget(codeLength);
    std::deque<std::unique_ptr<CSWFOperand>> stack;
    std::vector<std::string> pool;
    InitAssignment record;
    auto pop = [&stack] {
        std::unique_ptr<CSWFOperand> top = std::move(stack.back());
        stack.pop_back();
        return top;
    };
    // A record without a name sets no parameter; each one starts empty, so
    // nothing of the one before carries over.
    auto finishRecord = [&output, &record] {
        if (!record.name.empty()) output.push_back(record);
        record.Clear();
    };

    while (pc < codeLength) {
        ActionStart = pc;
        const uint8_t code = ReadU8();
        ActionLength = code >= 0x80 ? ReadU16() : 0;
        pc = std::min(pc, codeLength);
        const uint32_t payloadStart = pc;
        if (CheckJumpIntoAction()) {
            const uint64_t payloadEnd = uint64_t{pc} + ActionLength;
            switch (code) {
            case kActionPush:
                while (pc < payloadEnd) stack.push_back(ReadInitValue(pool));
                break;
            case kActionConstantPool:
                pool.clear();
                // A count beyond the payload reads no further than it.
                for (uint16_t count = ReadU16(); count > 0 && pc < payloadEnd; --count) pool.push_back(ReadString());
                break;
            case kActionGetMember:
                if (stack.size() >= 2) {
                    const std::unique_ptr<CSWFOperand> member = pop();
                    CSWFOperand& object = *stack.back();
                    const std::string path = object.GetUnquotedText();
                    object.text = member->IsIdentifier() ? kvx::JoinText({path, ".", member->GetUnquotedText()})
                                                         : kvx::JoinText({path, "[", member->text, "]"});
                    object.valueType = VT_OBJECT;
                    object.flags = OF_NAME | OF_MEMBER_PATH;
                }
                break;
            case kActionInitArray:
            case kActionInitObject:
                // The count on top stands for the literal; its elements stay below it.
                if (!stack.empty()) {
                    stack.back()->text = code == kActionInitArray ? "[]" : "{}";
                    stack.back()->valueType = VT_OBJECT;
                }
                break;
            case kActionSetMember:
                if (stack.size() >= 3) {
                    const std::unique_ptr<CSWFOperand> value = pop();
                    const std::unique_ptr<CSWFOperand> member = pop();
                    const std::unique_ptr<CSWFOperand> object = pop();
                    for (CSWFOperand* operand : {value.get(), member.get(), object.get()}) operand->MakeName();
                    if (!record.name.empty() && object->text == record.name) {
                        record.keys.push_back(member->text);
                        record.values.push_back(value->text);
                    }
                }
                break;
            case kActionSetVariable:
                finishRecord();
                if (stack.size() >= 2) {
                    const std::unique_ptr<CSWFOperand> value = pop();
                    const std::unique_ptr<CSWFOperand> name = pop();
                    record.kind = KindOf(*value);
                    value->MakeName();
                    name->MakeName();
                    record.name = name->text;
                    record.value = value->text;
                }
                break;
            default: break;
            }
        }
        pc = payloadStart + ActionLength;
    }
    finishRecord();
}
