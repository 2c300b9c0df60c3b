// The initial parameters of component clips: the flat run of assignments in
// a clip's initialize and construct actions, read on a stack of the
// collector's own without building statements.
#include "as2/action_decompiler.h"

#include "as2/action_handlers.h"
#include "as2/handler_steps.h"

#include "as2/action_codes.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"

#include <algorithm>

namespace kvx {

namespace {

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

void CSWFActionDecompiler::CollectInitAssignments(std::vector<InitAssignment>& output)
{
    ActionContext& cx = context_;
    cx.pc = 0;
    const kvx::ExpressionTextBudget textBudget(cx.codeLength);
    // The values are parameter texts of a document, never coloured source.
    const kvx::FormatModeScope plainTexts(kvx::FormatMode::kPlain);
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

    while (cx.pc < cx.codeLength) {
        cx.ActionStart = cx.pc;
        const uint8_t code = cx.ReadU8();
        cx.ActionLength = code >= 0x80 ? cx.ReadU16() : 0;
        cx.pc = std::min(cx.pc, cx.codeLength);
        const uint32_t payloadStart = cx.pc;
        if (cx.CheckJumpIntoAction()) {
            const uint64_t payloadEnd = uint64_t{cx.pc} + cx.ActionLength;
            switch (code) {
            case kActionPush:
                while (cx.pc < payloadEnd) stack.push_back(as2::ReadPushValue(cx, pool));
                break;
            case kActionConstantPool:
                pool.clear();
                // A count beyond the payload reads no further than it.
                for (uint16_t count = cx.ReadU16(); count > 0 && cx.pc < payloadEnd; --count) pool.push_back(cx.ReadString());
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
        cx.pc = payloadStart + cx.ActionLength;
    }
    finishRecord();
}

} // namespace kvx
