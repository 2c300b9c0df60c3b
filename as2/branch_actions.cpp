// Handlers of the actions that branch or open blocks: If, Jump, With, Try
// and Throw. If and Jump leave goto-style statements with absolute targets
// for the structuring passes; on the way they recognise returns inside
// function bodies and the If/Jump pairs of conditional expressions.
#include "as2/action_decompiler.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/number_text.h"
#include "as2/action_codes.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint8_t kNop = 0x01;
constexpr uint8_t kFirstRecordWithPayload = 0x80;
constexpr uint8_t kTryCatchInRegister = 0x04;
// A Jump or If record: code, length and offset.
constexpr int64_t kBranchSize = 5;

// StoreRegister 0 and the Nop left of the Pop after it: the epilogue a
// prepared function body ends with.
constexpr uint8_t kEpilogue[] = {0x87, 0x01, 0x00, 0x00, kNop};
// The Push of undefined before it, made Nops.
constexpr int64_t kNopsBeforeEpilogue = 4;

} // namespace

void CSWFActionDecompiler::ActionIf()
{
    const auto distance = static_cast<int16_t>(ReadU16());
    const int64_t given = int64_t{pc} + distance;
    int64_t target = given < 0 ? given + 0x10000 : given;
    if (target >= codeLength) target = int64_t{codeLength} - 1;
    FurthestBranchTarget = std::max(FurthestBranchTarget, static_cast<uint32_t>(target));
    std::unique_ptr<CSWFOperand> condition = PopOperand();
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, kActionIf, ActionStart,
                     kvx::JoinText({kvx::Keyword("if"), " (", kvx::InsertedText(*condition), ") ", kvx::Keyword("goto"),
                                    " ", kvx::FormatInt(target)}),
                     static_cast<uint32_t>(target));
    statement->children.push_back(std::move(condition));
    // A Jump just before the target may end the false branch of a ? b : c.
    if (target >= kBranchSize && ByteAt(static_cast<uint64_t>(target - kBranchSize)) == kActionJump) {
        ConditionalCandidates.stackDepths.push_back(operandStack.size());
        ConditionalCandidates.jumpOffsets.push_back(static_cast<uint32_t>(given - kBranchSize));
        ConditionalCandidates.ifStatements.push_back(statement);
    }
}

void CSWFActionDecompiler::ActionJump()
{
    const auto distance = static_cast<int16_t>(ReadU16());
    const int64_t target = int64_t{pc} + distance;
    if (target > 0)
        FurthestBranchTarget = std::max(FurthestBranchTarget, static_cast<uint32_t>(std::min<int64_t>(target, UINT32_MAX)));
    if (!FunctionStack.empty() && JumpReturns(distance, target)) return;
    const auto shownTarget = static_cast<uint32_t>(target);
    if (JumpEndsConditionalBranch(shownTarget)) return;
    AddStatement(SK_PLAIN, kActionJump, ActionStart, kvx::Comment("// Jump to ") + kvx::FormatInt(shownTarget),
                 shownTarget);
}

// A return of a prepared body jumps to its epilogue with the value on the
// stack; a return without value jumps into the Nop tail of the body. A
// return jump ends here, also when it is the Jump of a conditional
// expression candidate: the return has taken the branch's value.
bool CSWFActionDecompiler::JumpReturns(int16_t distance, int64_t target)
{
    FunctionEntry& body = FunctionStack.back();
    const int64_t end = body.endOffset;
    auto isEpilogue = [this, target] {
        for (int64_t i = 1; i <= kNopsBeforeEpilogue; ++i)
            if (ByteAt(static_cast<uint64_t>(target - i)) != kNop) return false;
        for (size_t i = 0; i < std::size(kEpilogue); ++i)
            if (ByteAt(static_cast<uint64_t>(target) + i) != kEpilogue[i]) return false;
        return true;
    };

    bool marked = false;
    if (distance >= 4 && target + 4 < end && isEpilogue()) {
        if (distance == 5 && ByteAt(pc) == kActionPop) {
            // The Pop after this jump would discard the returned value.
            codeBytes[pc] = kNop;
            marked = true;
        } else if (distance >= 9 && ByteAt(static_cast<uint64_t>(target - 9)) == kActionJump &&
                   ByteAt(static_cast<uint64_t>(target - 5)) >= kFirstRecordWithPayload) {
            marked = true;
        }
        ActionReturn();
    } else if (target >= 0 && target < end && OnlyNopsFrom(body, target)) {
        AddStatement(SK_PLAIN, kActionReturn, ActionStart, kvx::Keyword("return") + ";", static_cast<uint32_t>(target));
    } else {
        return false;
    }
    // Later jumps to the end of the body then read as returns too.
    if (distance == 4 || marked) NopReturnsFrom(body, target + 5);
    return true;
}

// Rewrites only ever make Nops, so the known all-Nop tail only grows
// towards the body start and each byte is looked at about once.
bool CSWFActionDecompiler::OnlyNopsFrom(FunctionEntry& body, int64_t from)
{
    uint32_t& start = body.nopTailStart;
    start = std::min(start, body.endOffset);
    while (start > from && ByteAt(start - 1) == kNop) --start;
    return start <= from;
}

// Each byte of a body is rewritten at most once, however many jumps return.
void CSWFActionDecompiler::NopReturnsFrom(FunctionEntry& body, int64_t from)
{
    const uint32_t cleared = std::min(body.returnsClearedFrom, body.endOffset);
    const uint64_t stop = std::min<uint64_t>(cleared, codeLength);
    for (uint64_t i = static_cast<uint64_t>(std::max<int64_t>(from, 0)); i < stop; ++i)
        if (codeBytes[i] == kActionReturn) codeBytes[i] = kNop;
    if (from < cleared) body.returnsClearedFrom = static_cast<uint32_t>(std::max<int64_t>(from, 0));
}

bool CSWFActionDecompiler::JumpEndsConditionalBranch(uint32_t target)
{
    ConditionalCandidateStacks& candidates = ConditionalCandidates;
    if (candidates.jumpOffsets.empty() || candidates.stackDepths.empty() || candidates.ifStatements.empty()) return false;
    // This Jump is the candidate's, and its branch left a value: a ? b : c.
    if (uint64_t{candidates.jumpOffsets.back()} + kBranchSize != pc ||
        candidates.stackDepths.back() == operandStack.size())
        return false;
    CSWFStatement* ifStatement = candidates.ifStatements.back();
    PendingConditionals.push_back({ifStatement->offset, ActionStart, target});
    ifStatement->kind = SK_HIDDEN;
    ifStatement->code = 0;
    candidates.stackDepths.pop_back();
    candidates.jumpOffsets.pop_back();
    return true;
}

void CSWFActionDecompiler::ActionWith()
{
    const uint16_t size = ReadU16();
    std::unique_ptr<CSWFOperand> object = PopOperand();
    CSWFStatement* statement = AddActionStatement(
        SK_WITH, kActionWith, kvx::JoinText({kvx::Keyword("with"), " (", object->GetUnquotedText(), ")"}));
    statement->children.push_back(std::move(object));
    const uint64_t end = uint64_t{pc} + size;
    PendingWithEnds.push_back(end >= codeLength ? codeLength - 1 : static_cast<uint32_t>(end));
}

void CSWFActionDecompiler::ActionTry()
{
    const uint8_t flags = ReadU8();
    const uint16_t trySize = ReadU16();
    const uint16_t catchSize = ReadU16();
    const uint16_t finallySize = ReadU16();
    TryRecord record;
    if (flags & kTryCatchInRegister) {
        // The catch block reads the caught value from the register: both show its name.
        record.catchRegister = ReadU8();
        record.catchInRegister = true;
        NameRegister(record.catchRegister);
        record.caughtName = registers[record.catchRegister].text;
    } else {
        record.caughtName = CCodeFormatter::GetInstance()->EscapeHtml(ReadString());
    }
    const uint32_t bodyStart = pc;
    record.tryEnd = OffsetAfter(bodyStart, trySize);
    record.catchEnd = OffsetAfter(record.tryEnd, catchSize);
    record.finallyEnd = OffsetAfter(record.catchEnd, finallySize);
    PendingTryRecords.push_back(std::move(record));
    // A record cut by the code end has read its fields past it; the block
    // still starts within the code, where the renderer looks for it.
    const uint32_t shownStart = WithinCode(bodyStart);
    AddStatement(SK_TRY, kActionTry, shownStart, kvx::Keyword("try"), shownStart);
}

void CSWFActionDecompiler::ActionThrow()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    CSWFStatement* statement =
        AddActionStatement(SK_PLAIN, kActionThrow, kvx::JoinText({kvx::Keyword("throw"), " ", value->text, ";"}));
    statement->children.push_back(std::move(value));
}

} // namespace kvx
