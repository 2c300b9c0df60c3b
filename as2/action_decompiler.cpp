#include "as2/action_decompiler.h"

#include "as2/action_table.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"
#include "script/source_text.h"
#include "util/ansi.h"
#include "util/string_util.h"
#include "as2/action_codes.h"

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

CSWFActionDecompiler::CSWFActionDecompiler(const uint8_t* bytes, uint32_t length, int swfVersion)
    : swfVersion(swfVersion), codeBytes(bytes, bytes + (bytes ? length : 0)), codeLength(bytes ? length : 0)
{
}

CSWFActionDecompiler::~CSWFActionDecompiler() = default;

void CSWFActionDecompiler::Decompile(bool stopAfterDecoding)
{
    ClassMode = 0;
    pc = 0;
    statementProgram.Statements().clear();
    ActionCounter = 0;
    unreachedStart = codeLength;
    const kvx::ExpressionTextBudget textBudget(codeLength);

    const std::array<ActionHandler, 256>& handlers = As2ActionTable();
    while (pc < codeLength) {
        if (PendingIfFrameLoadedCount > 0) {
            --PendingIfFrameLoadedCount;
        } else if (PendingIfFrameLoadedCount == 0) {
            AddEndStatement(SK_END_IF_FRAME_LOADED, "// End of ifFrameLoaded");
            PendingIfFrameLoadedCount = -1;
        }
        if (pc != 0) CloseBlocksEndingAtPc();

        ActionStart = pc;
        const uint8_t code = ReadU8();
        ActionLength = code >= 0x80 ? ReadU16() : 0;
        pc = std::min(pc, codeLength);
        const uint32_t payloadStart = pc;
        if (CheckJumpIntoAction()) (this->*handlers[code])();
        ++ActionCounter;
        if (code == kActionEnd && pc < codeLength && EndStopsTheBlock()) {
            unreachedStart = pc;
            break;
        }
        // A branch into this action's own header leaves a length that wraps
        // around to a small step back; pc still lands after the action start.
        pc = payloadStart + ActionLength;
        if (PcAdjustment != 0) {
            pc += PcAdjustment;
            PcAdjustment = 0;
        }
        if (pc >= codeLength && PendingIfFrameLoadedCount > 0) {
            AddEndStatement(SK_END_IF_FRAME_LOADED, "// End of ifFrameLoaded");
            PendingIfFrameLoadedCount = -1;
        }
    }
    if (!stopAfterDecoding) RunStructuringPasses();
}

bool CSWFActionDecompiler::EndStopsTheBlock() const
{
    return FurthestBranchTarget <= ActionStart && FunctionStack.empty() && PendingWithEnds.empty() &&
           PendingTryRecords.empty() && PendingConditionals.empty() && PendingLogicalTargets.empty() &&
           PendingIfFrameLoadedCount < 0;
}

CSWFStatement* CSWFActionDecompiler::AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text,
                                                  uint32_t target)
{
    StatementList& statements = statementProgram.Statements();
    statements.push_back(std::make_unique<CSWFStatement>(kind, code, offset, std::move(text), target));
    return statements.back().get();
}

CSWFStatement* CSWFActionDecompiler::AddActionStatement(StatementKind kind, uint16_t code, std::string text)
{
    return AddStatement(kind, code, ActionStart, std::move(text), pc);
}

uint32_t CSWFActionDecompiler::OffsetAfter(uint64_t base, uint64_t size)
{
    return static_cast<uint32_t>(std::min<uint64_t>(base + size, UINT32_MAX));
}

void CSWFActionDecompiler::AddEndStatement(StatementKind kind, std::string_view comment)
{
    AddStatement(kind, 0, pc, kvx::Comment(comment), pc);
}

int CSWFActionDecompiler::RegisterFunctionLiteral(CSWFStatement* opening, uint32_t bodyEnd)
{
    functionLiterals.openings.push_back(opening);
    functionLiterals.bodyEnds.push_back(bodyEnd);
    return static_cast<int>(functionLiterals.openings.size() - 1);
}

void CSWFActionDecompiler::PushOperand(std::unique_ptr<CSWFOperand> operand) { operandStack.push_back(std::move(operand)); }

std::unique_ptr<CSWFOperand> CSWFActionDecompiler::PopOperand()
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

CSWFOperand* CSWFActionDecompiler::PeekOperand()
{
    if (operandStack.size() > StackFloor()) return operandStack.back().get();
    OrphanOperands.push_back(std::make_unique<CSWFOperand>());
    return OrphanOperands.back().get();
}

std::unique_ptr<CSWFOperand> CSWFActionDecompiler::CopyOperand(const CSWFOperand& source)
{
    return kvx::CopyOperandWithinBudget(source);
}

uint8_t CSWFActionDecompiler::ReadU8() { return ByteAt(pc++); }

uint16_t CSWFActionDecompiler::ReadU16()
{
    const uint16_t value = static_cast<uint16_t>(ByteAt(pc) | ByteAt(uint64_t{pc} + 1) << 8);
    pc += 2;
    return value;
}

uint32_t CSWFActionDecompiler::ReadU32()
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(ByteAt(uint64_t{pc} + i)) << (8 * i);
    pc += 4;
    return value;
}

std::string CSWFActionDecompiler::ReadString()
{
    if (pc >= codeLength) return {};
    const auto begin = codeBytes.begin() + pc;
    const auto end = std::find(begin, codeBytes.end(), uint8_t{0});
    const std::string bytes(begin, end);
    pc = end == codeBytes.end() ? codeLength : static_cast<uint32_t>(end - codeBytes.begin()) + 1;
    return DecodeString(bytes);
}

std::string CSWFActionDecompiler::DecodeString(std::string_view bytes) const
{
    return swfVersion < kFirstUtf8Version ? AnsiToUtf8(bytes) : std::string(bytes);
}

std::string CSWFActionDecompiler::EscapeString(std::string_view text, bool quote)
{
    return EscapeStringLiteral(text, quote);
}

StatementList::iterator CSWFActionDecompiler::FindStatementFromEnd(uint32_t offset)
{
    // The raw list is in code order and the statements sought are recent,
    // so searching from the end finds the same node without a walk over
    // the whole list.
    const StatementList& statements = statementProgram.Statements();
    if (statements.empty() || statements.back()->IsBefore(offset)) return statementProgram.end();
    return FindStatementBackward(std::prev(statementProgram.end()), offset);
}

bool CSWFActionDecompiler::CheckJumpIntoAction()
{
    if (pc >= codeLength)
        ActionLength = 0;
    else if (uint64_t{pc} + ActionLength > codeLength)
        ActionLength = codeLength - pc;
    if (ActionLength == 0 || pc < 8) return true;

    // A branch record of length 2 right before this action.
    const uint32_t branch = ActionStart - 5;
    const uint8_t branchCode = codeBytes[branch];
    if ((branchCode != kActionJump && branchCode != kActionIf) || codeBytes[branch + 1] != 2 || codeBytes[branch + 2] != 0)
        return true;
    const auto distance = static_cast<int16_t>(codeBytes[branch + 3] | codeBytes[branch + 4] << 8);
    if (distance <= 0 || distance >= static_cast<int64_t>(ActionLength) + kRecordHeaderSize) return true;

    if (branchCode == kActionIf) {
        const StatementList::iterator hidden = FindStatementFromEnd(branch);
        if (hidden != statementProgram.end()) {
            (*hidden)->kind = SK_HIDDEN;
            (*hidden)->code = 1;
            (*hidden)->text.clear();
        }
    }
    // The loop moves pc to payload start + length: the branch target. A
    // target inside the header makes the length wrap to a step back.
    ActionLength = static_cast<uint32_t>(distance - static_cast<int>(kRecordHeaderSize));
    return false;
}

void CSWFActionDecompiler::ActionEnd() { AddStatement(SK_PLAIN, 0, ActionStart, "// End of the action", pc); }

void CSWFActionDecompiler::ActionNop() { AddStatement(SK_HIDDEN, 1, ActionStart, "// Nop", pc); }


} // namespace kvx
