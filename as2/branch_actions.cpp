// Handlers of the actions that branch or open blocks: If, Jump, With, Try
// and Throw. If and Jump leave goto-style statements with absolute targets
// for the structuring passes; on the way they recognise returns inside
// function bodies and the If/Jump pairs of conditional expressions.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/handler_steps.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/number_text.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint8_t kFirstRecordWithPayload = 0x80;
constexpr uint8_t kTryCatchInRegister = 0x04;
// A Jump or If record: code, length and offset.
constexpr int64_t kBranchSize = 5;

// StoreRegister 0 and the Nop left of the Pop after it: the epilogue a
// prepared function body ends with.
constexpr uint8_t kEpilogue[] = {0x87, 0x01, 0x00, 0x00, kActionNop};
// The Push of undefined before it, made Nops.
constexpr int64_t kNopsBeforeEpilogue = 4;

} // namespace

namespace as2 {

namespace {

bool OnlyNopsFrom(ActionContext& cx, FunctionEntry& body, int64_t from);
void NopReturnsFrom(ActionContext& cx, FunctionEntry& body, int64_t from);

// A return of a prepared body jumps to its epilogue with the value on the
// stack; a return without value jumps into the Nop tail of the body. A
// return jump ends here, also when it is the Jump of a conditional
// expression candidate: the return has taken the branch's value.
bool JumpReturns(ActionContext& cx, int16_t distance, int64_t target)
{
    FunctionEntry& body = cx.FunctionStack.back();
    const int64_t end = body.endOffset;
    auto isEpilogue = [&cx, target] {
        for (int64_t i = 1; i <= kNopsBeforeEpilogue; ++i)
            if (cx.ByteAt(static_cast<uint64_t>(target - i)) != kActionNop) return false;
        for (size_t i = 0; i < std::size(kEpilogue); ++i)
            if (cx.ByteAt(static_cast<uint64_t>(target) + i) != kEpilogue[i]) return false;
        return true;
    };

    bool marked = false;
    if (distance >= 4 && target + 4 < end && isEpilogue()) {
        if (distance == 5 && cx.ByteAt(cx.pc) == kActionPop) {
            // The Pop after this jump would discard the returned value.
            cx.codeBytes[cx.pc] = kActionNop;
            marked = true;
        } else if (distance >= 9 && cx.ByteAt(static_cast<uint64_t>(target - 9)) == kActionJump &&
                   cx.ByteAt(static_cast<uint64_t>(target - 5)) >= kFirstRecordWithPayload) {
            marked = true;
        }
        ActionReturn(cx);
    } else if (target >= 0 && target < end && OnlyNopsFrom(cx, body, target)) {
        cx.AddStatement(SK_PLAIN, kActionReturn, cx.ActionStart, kvx::Keyword("return") + ";", static_cast<uint32_t>(target));
    } else {
        return false;
    }
    // Later jumps to the end of the body then read as returns too.
    if (distance == 4 || marked) NopReturnsFrom(cx, body, target + 5);
    return true;
}

// Rewrites only ever make Nops, so the known all-Nop tail only grows
// towards the body start and each byte is looked at about once.
bool OnlyNopsFrom(ActionContext& cx, FunctionEntry& body, int64_t from)
{
    uint32_t& start = body.nopTailStart;
    start = std::min(start, body.endOffset);
    while (start > from && cx.ByteAt(start - 1) == kActionNop) --start;
    return start <= from;
}

// Each byte of a body is rewritten at most once, however many jumps return.
void NopReturnsFrom(ActionContext& cx, FunctionEntry& body, int64_t from)
{
    const uint32_t cleared = std::min(body.returnsClearedFrom, body.endOffset);
    const uint64_t stop = std::min<uint64_t>(cleared, cx.codeLength);
    for (uint64_t i = static_cast<uint64_t>(std::max<int64_t>(from, 0)); i < stop; ++i)
        if (cx.codeBytes[i] == kActionReturn) cx.codeBytes[i] = kActionNop;
    if (from < cleared) body.returnsClearedFrom = static_cast<uint32_t>(std::max<int64_t>(from, 0));
}

// A Jump that ends the false branch of a conditional expression.
bool JumpEndsConditionalBranch(ActionContext& cx, uint32_t target)
{
    ConditionalCandidateStacks& candidates = cx.ConditionalCandidates;
    if (candidates.jumpOffsets.empty() || candidates.stackDepths.empty() || candidates.ifStatements.empty()) return false;
    // This Jump is the candidate's, and its branch left a value: a ? b : c.
    if (uint64_t{candidates.jumpOffsets.back()} + kBranchSize != cx.pc ||
        candidates.stackDepths.back() == cx.operandStack.size())
        return false;
    if (cx.operandStack.size() != candidates.stackDepths.back() + 1) cx.pcodeNote = ActionContext::kUnpairedJoinNote;
    CSWFStatement* ifStatement = candidates.ifStatements.back();
    cx.PendingConditionals.push_back({ifStatement->offset, cx.ActionStart, target, cx.operandStack.size()});
    ifStatement->kind = SK_HIDDEN;
    ifStatement->code = 0;
    candidates.stackDepths.pop_back();
    candidates.jumpOffsets.pop_back();
    return true;
}

} // namespace

} // namespace as2

void as2::ActionIf(ActionContext& cx)
{
    const auto distance = static_cast<int16_t>(cx.ReadU16());
    const int64_t given = int64_t{cx.pc} + distance;
    int64_t target = given < 0 ? given + 0x10000 : given;
    if (target >= cx.codeLength) target = int64_t{cx.codeLength} - 1;
    cx.FurthestBranchTarget = std::max(cx.FurthestBranchTarget, static_cast<uint32_t>(target));
    std::unique_ptr<CSWFOperand> condition = cx.PopOperand();
    CSWFStatement* statement =
        cx.AddStatement(SK_PLAIN, kActionIf, cx.ActionStart,
                     kvx::JoinText({kvx::Keyword("if"), " (", kvx::InsertedText(*condition), ") ", kvx::Keyword("goto"),
                                    " ", kvx::FormatInt(target)}),
                     static_cast<uint32_t>(target));
    statement->children.push_back(std::move(condition));
    // A Jump just before the target may end the false branch of a ? b : c.
    if (target >= kBranchSize && cx.ByteAt(static_cast<uint64_t>(target - kBranchSize)) == kActionJump) {
        cx.ConditionalCandidates.stackDepths.push_back(cx.operandStack.size());
        cx.ConditionalCandidates.jumpOffsets.push_back(static_cast<uint32_t>(given - kBranchSize));
        cx.ConditionalCandidates.ifStatements.push_back(statement);
    }
}

void as2::ActionJump(ActionContext& cx)
{
    const auto distance = static_cast<int16_t>(cx.ReadU16());
    const int64_t target = int64_t{cx.pc} + distance;
    if (target > 0)
        cx.FurthestBranchTarget = std::max(cx.FurthestBranchTarget, static_cast<uint32_t>(std::min<int64_t>(target, UINT32_MAX)));
    if (!cx.FunctionStack.empty() && JumpReturns(cx, distance, target)) return;
    const auto shownTarget = static_cast<uint32_t>(target);
    if (JumpEndsConditionalBranch(cx, shownTarget)) return;
    cx.AddStatement(SK_PLAIN, kActionJump, cx.ActionStart, kvx::Comment("// Jump to ") + kvx::FormatInt(shownTarget),
                 shownTarget);
}

void as2::ActionWith(ActionContext& cx)
{
    const uint16_t size = cx.ReadU16();
    std::unique_ptr<CSWFOperand> object = cx.PopOperand();
    CSWFStatement* statement = cx.AddActionStatement(
        SK_WITH, kActionWith, kvx::JoinText({kvx::Keyword("with"), " (", object->GetUnquotedText(), ")"}));
    statement->children.push_back(std::move(object));
    const uint64_t end = uint64_t{cx.pc} + size;
    cx.PendingWithEnds.push_back(end >= cx.codeLength ? cx.codeLength - 1 : static_cast<uint32_t>(end));
}

void as2::ActionTry(ActionContext& cx)
{
    const uint8_t flags = cx.ReadU8();
    const uint16_t trySize = cx.ReadU16();
    const uint16_t catchSize = cx.ReadU16();
    const uint16_t finallySize = cx.ReadU16();
    TryRecord record;
    if (flags & kTryCatchInRegister) {
        // The catch block reads the caught value from the register: both show its name.
        record.catchRegister = cx.ReadU8();
        record.catchInRegister = true;
        NameRegister(cx, record.catchRegister);
        record.caughtName = cx.registers[record.catchRegister].text;
    } else {
        record.caughtName = CCodeFormatter::GetInstance()->EscapeHtml(cx.ReadString());
    }
    const uint32_t bodyStart = cx.pc;
    record.tryEnd = OffsetAfter(bodyStart, trySize);
    record.catchEnd = OffsetAfter(record.tryEnd, catchSize);
    record.finallyEnd = OffsetAfter(record.catchEnd, finallySize);
    cx.PendingTryRecords.push_back(std::move(record));
    // A record cut by the code end has read its fields past it; the block
    // still starts within the code, where the renderer looks for it.
    const uint32_t shownStart = cx.WithinCode(bodyStart);
    cx.AddStatement(SK_TRY, kActionTry, shownStart, kvx::Keyword("try"), shownStart);
}

void as2::ActionThrow(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> value = cx.PopOperand();
    CSWFStatement* statement =
        cx.AddActionStatement(SK_PLAIN, kActionThrow, kvx::JoinText({kvx::Keyword("throw"), " ", value->text, ";"}));
    statement->children.push_back(std::move(value));
}

} // namespace kvx
