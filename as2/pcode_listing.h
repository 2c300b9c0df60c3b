// The p-code listing of an ActionScript 1/2 block: one hidden statement per
// action, its name and decoded operands, with branch targets and block ends
// entered in a label map that the segment turns into line numbers.
#pragma once

#include "as2/action_context.h"
#include "script/statement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvx {

using ListingLabels = std::map<uint32_t, int>;
inline constexpr uint32_t kNoListingTarget = UINT32_MAX;

// The lines written so far and what the operand printers carry from one action to the next.
struct ListingState {
    StatementList lines;
    ListingLabels labels;
    // The strings of the last ConstantPool listed, quoted and escaped.
    std::vector<std::string> pool;
    // The paths to the action being listed ran different ConstantPools.
    bool poolsDisagree = false;
    // WaitForFrame lines wait this many actions for their target; -1 when none waits.
    int16_t pendingSkip = -1;
    CSWFStatement* pendingSkipLine = nullptr;
};

namespace as2 {

// Lines that show no target carry kNoListingTarget (a branch may target offset 0).
void WriteListing(ActionContext& cx, ListingState& listing, bool withRawBytes);

// Operand texts of the p-code lines; each runs with pc at the first payload byte.
void ListGotoFrame(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListGetUrl(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListStoreRegister(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListConstantPool(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListWaitForFrame(ActionContext& cx, ListingState& listing, CSWFStatement& line);
// SetTarget and GoToLabel both show one quoted name.
void ListQuotedName(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListWaitForFrame2(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListDefineFunction2(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListTry(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListWith(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListPush(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListJump(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListGetUrl2(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListDefineFunction(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListIf(ActionContext& cx, ListingState& listing, CSWFStatement& line);
void ListGotoFrame2(ActionContext& cx, ListingState& listing, CSWFStatement& line);

} // namespace as2

} // namespace kvx
