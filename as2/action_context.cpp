#include "as2/action_context.h"

#include "as2/action_codes.h"
#include "script/operand_copy.h"
#include "script/source_text.h"
#include "util/ansi.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kvx {

namespace {

// Code byte and 16-bit length of a record with a payload.
constexpr uint32_t kRecordHeaderSize = 3;
// Movie strings are UTF-8 from this version on.
constexpr int kFirstUtf8Version = 6;

} // namespace

ActionContext::ActionContext(const uint8_t* bytes, uint32_t length, int swfVersion)
    : swfVersion(swfVersion), codeBytes(bytes, bytes + (bytes ? length : 0)), codeLength(bytes ? length : 0)
{
}

const as2::ActionFlow& ActionContext::Flow()
{
    if (!flow_) flow_.emplace(codeBytes.data(), codeLength);
    return *flow_;
}

bool ActionContext::CodeStoresRegister(uint8_t number)
{
    if (!storedRegisters_) {
        storedRegisters_.emplace();
        // The records as the flow reads them, their bytes as the handlers
        // have left them: a store they made a Nop stores nothing.
        for (const as2::ActionSpan& span : Flow().Spans())
            if (!span.landedIn && ByteAt(span.start) == kActionStoreRegister && span.end > uint64_t{span.start} + 3)
                storedRegisters_->set(ByteAt(uint64_t{span.start} + 3));
    }
    return storedRegisters_->test(number);
}

CSWFStatement* ActionContext::AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text,
                                           uint32_t target)
{
    StatementList& statements = statementProgram.Statements();
    statements.push_back(std::make_unique<CSWFStatement>(kind, code, offset, std::move(text), target));
    return statements.back().get();
}

CSWFStatement* ActionContext::AddActionStatement(StatementKind kind, uint16_t code, std::string text)
{
    return AddStatement(kind, code, ActionStart, std::move(text), pc);
}

void ActionContext::AddEndStatement(StatementKind kind, std::string_view comment)
{
    AddStatement(kind, 0, pc, kvx::Comment(comment), pc);
}

int ActionContext::RegisterFunctionLiteral(CSWFStatement* opening, uint32_t bodyEnd)
{
    functionLiterals.openings.push_back(opening);
    functionLiterals.bodyEnds.push_back(bodyEnd);
    return static_cast<int>(functionLiterals.openings.size() - 1);
}

void ActionContext::PushOperand(std::unique_ptr<CSWFOperand> operand) { operandStack.push_back(std::move(operand)); }

std::unique_ptr<CSWFOperand> ActionContext::PopOperand()
{
    if (operandStack.size() <= StackFloor()) {
        auto missing = std::make_unique<CSWFOperand>();
        missing->valueType = VT_NULL;
        missing->text = "null";
        return missing;
    }
    std::unique_ptr<CSWFOperand> top = std::move(operandStack.back());
    operandStack.pop_back();
    return top;
}

CSWFOperand* ActionContext::PeekOperand()
{
    if (operandStack.size() > StackFloor()) return operandStack.back().get();
    OrphanOperands.push_back(std::make_unique<CSWFOperand>());
    return OrphanOperands.back().get();
}

ActionContext::Arguments ActionContext::PopArguments(uint32_t count)
{
    // Missing arguments are not made as operands: a count from a hostile
    // operand would otherwise allocate tens of thousands of "null" nodes.
    const size_t floor = StackFloor();
    const size_t available = operandStack.size() > floor ? operandStack.size() - floor : 0;
    Arguments popped;
    popped.reserve(std::min<size_t>(count, available));
    while (popped.size() < count && popped.size() < available) popped.push_back(PopOperand());
    return popped;
}

std::unique_ptr<CSWFOperand> ActionContext::CopyOperand(const CSWFOperand& source)
{
    return kvx::CopyOperandWithinBudget(source);
}

uint8_t ActionContext::ReadU8() { return ByteAt(pc++); }

uint16_t ActionContext::ReadU16()
{
    const uint16_t value = static_cast<uint16_t>(ByteAt(pc) | ByteAt(uint64_t{pc} + 1) << 8);
    pc += 2;
    return value;
}

uint32_t ActionContext::ReadU32()
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(ByteAt(uint64_t{pc} + i)) << (8 * i);
    pc += 4;
    return value;
}

std::string ActionContext::ReadString()
{
    if (pc >= codeLength) return {};
    const auto begin = codeBytes.begin() + pc;
    const auto end = std::find(begin, codeBytes.end(), uint8_t{0});
    const std::string bytes(begin, end);
    pc = end == codeBytes.end() ? codeLength : static_cast<uint32_t>(end - codeBytes.begin()) + 1;
    return DecodeString(bytes);
}

std::string ActionContext::DecodeString(std::string_view bytes) const
{
    return swfVersion < kFirstUtf8Version ? AnsiToUtf8(bytes) : std::string(bytes);
}

StatementList::iterator ActionContext::FindStatementFromEnd(uint32_t offset)
{
    // The raw list is in code order and the statements sought are recent,
    // so searching from the end finds the same node without a walk over
    // the whole list.
    const StatementList& statements = statementProgram.Statements();
    if (statements.empty() || statements.back()->IsBefore(offset)) return statementProgram.end();
    return FindStatementBackward(std::prev(statementProgram.end()), offset);
}

void ActionContext::ReadActionAt(uint32_t offset, const std::function<void()>& read)
{
    const uint32_t savedPc = pc;
    const uint32_t savedStart = ActionStart;
    const uint32_t savedLength = ActionLength;
    ActionStart = offset;
    pc = offset + 1;
    ActionLength = ReadU16();
    read();
    pc = savedPc;
    ActionStart = savedStart;
    ActionLength = savedLength;
}

bool ActionContext::CheckJumpIntoAction()
{
    if (pc >= codeLength)
        ActionLength = 0;
    else if (uint64_t{pc} + ActionLength > codeLength)
        ActionLength = codeLength - pc;
    const uint32_t distance = as2::BranchLandingInside(codeBytes.data(), codeLength, ActionStart, pc + ActionLength);
    if (distance == 0) return true;

    const uint32_t branch = ActionStart - 5;
    if (codeBytes[branch] == kActionIf) {
        const StatementList::iterator hidden = FindStatementFromEnd(branch);
        if (hidden != statementProgram.end()) {
            (*hidden)->kind = SK_HIDDEN;
            (*hidden)->code = 1;
            (*hidden)->text.clear();
        }
    }
    // The loop moves pc to payload start + length: the branch target. A
    // target inside the header makes the length wrap to a step back.
    ActionLength = distance - kRecordHeaderSize;
    return false;
}

} // namespace kvx
