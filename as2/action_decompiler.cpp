#include "as2/action_decompiler.h"

#include "as2/action_codes.h"
#include "as2/action_handlers.h"
#include "as2/action_table.h"
#include "as2/block_ends.h"
#include "as2/constant_pool_paths.h"
#include "as2/handler_steps.h"
#include "as2/reachability.h"
#include "script/expression_text.h"

#include <algorithm>

namespace kvx::as2 {

namespace {

// At an End action: no open block or pending branch leads past it.
bool EndStopsTheBlock(const ActionContext& cx)
{
    return cx.FurthestBranchTarget <= cx.ActionStart && cx.FunctionStack.empty() && cx.PendingWithEnds.empty() &&
           cx.PendingTryRecords.empty() && cx.PendingConditionals.empty() && cx.PendingLogicalTargets.empty() &&
           cx.PendingIfFrameLoadedCount < 0;
}

// The decode loop: every action of the code through its handler, and the
// blocks the code closes by offset closed where they end.
void DecodeActions(ActionContext& cx)
{
    cx.ClassMode = 0;
    cx.pc = 0;
    cx.statementProgram.Statements().clear();
    cx.ActionCounter = 0;
    cx.unreachedStart = cx.codeLength;
    // One reading of the records, before the handlers rewrite any byte.
    const ActionFlow& flow = cx.Flow();
    cx.pcodeNote = EntersALoopInTheMiddle(flow) ? ActionContext::kLoopEnteredInTheMiddleNote : std::string_view();
    const kvx::ExpressionTextBudget textBudget(cx.codeLength);

    const std::array<ActionHandler, 256>& handlers = As2ActionTable();
    const std::vector<uint32_t> leftOut = ActionsLeftOut(flow);
    auto nextLeftOut = leftOut.begin();
    ConstantPoolSelector pools(flow);
    const auto readPool = [&cx](uint32_t offset) { cx.ReadActionAt(offset, [&cx] { ActionConstantPool(cx); }); };
    while (cx.pc < cx.codeLength) {
        if (cx.PendingIfFrameLoadedCount > 0) {
            --cx.PendingIfFrameLoadedCount;
        } else if (cx.PendingIfFrameLoadedCount == 0) {
            cx.AddEndStatement(SK_END_IF_FRAME_LOADED, "// End of ifFrameLoaded");
            cx.PendingIfFrameLoadedCount = -1;
        }
        if (cx.pc != 0) CloseBlocksEndingAtPc(cx);

        cx.ActionStart = cx.pc;
        const uint8_t code = cx.ReadU8();
        cx.ActionLength = code >= 0x80 ? cx.ReadU16() : 0;
        cx.pc = std::min(cx.pc, cx.codeLength);
        const uint32_t payloadStart = cx.pc;
        // Actions no path runs are left out of the source.
        while (nextLeftOut != leftOut.end() && *nextLeftOut < cx.ActionStart) ++nextLeftOut;
        const bool shown = nextLeftOut == leftOut.end() || *nextLeftOut != cx.ActionStart;
        cx.constantPoolsDisagree = !pools.Select(cx.ActionStart, cx.constantPool, readPool);
        if (cx.CheckJumpIntoAction() && shown) handlers[code](cx);
        if (code == kActionConstantPool) pools.PoolRead();
        ++cx.ActionCounter;
        if (code == kActionEnd && cx.pc < cx.codeLength && EndStopsTheBlock(cx)) {
            cx.unreachedStart = cx.pc;
            break;
        }
        // A branch into this action's own header leaves a length that wraps
        // around to a small step back; pc still lands after the action start.
        cx.pc = payloadStart + cx.ActionLength;
        if (cx.PcAdjustment != 0) {
            cx.pc += cx.PcAdjustment;
            cx.PcAdjustment = 0;
        }
        if (cx.pc >= cx.codeLength && cx.PendingIfFrameLoadedCount > 0) {
            cx.AddEndStatement(SK_END_IF_FRAME_LOADED, "// End of ifFrameLoaded");
            cx.PendingIfFrameLoadedCount = -1;
        }
    }
}

} // namespace

} // namespace kvx::as2

namespace kvx {

CSWFActionDecompiler::CSWFActionDecompiler(const uint8_t* bytes, uint32_t length, int swfVersion)
    : context_(bytes, length, swfVersion)
{
}

CSWFActionDecompiler::~CSWFActionDecompiler() = default;

void CSWFActionDecompiler::Decompile(bool stopAfterDecoding)
{
    as2::DecodeActions(context_);
    if (!stopAfterDecoding) RunStructuringPasses();
}

uint32_t as2::OffsetAfter(uint64_t base, uint64_t size)
{
    return static_cast<uint32_t>(std::min<uint64_t>(base + size, UINT32_MAX));
}

void as2::ActionEnd(ActionContext& cx) { cx.AddStatement(SK_PLAIN, 0, cx.ActionStart, "// End of the action", cx.pc); }

void as2::ActionNop(ActionContext& cx) { cx.AddStatement(SK_HIDDEN, 1, cx.ActionStart, "// Nop", cx.pc); }

} // namespace kvx
