#include "as2/reachability.h"

#include "as2/action_codes.h"

#include <algorithm>
#include <set>
#include <utility>

namespace kvx::as2 {

namespace {

uint16_t U16In(const uint8_t* code, uint32_t length, uint64_t offset)
{
    const uint8_t low = offset < length ? code[offset] : 0;
    const uint8_t high = offset + 1 < length ? code[offset + 1] : 0;
    return static_cast<uint16_t>(low | high << 8);
}

} // namespace

uint32_t BranchLandingInside(const uint8_t* code, uint32_t length, uint32_t start, uint32_t end)
{
    if (start < 5 || end <= uint64_t{start} + 3) return 0;
    const uint8_t branch = code[start - 5];
    if ((branch != kActionJump && branch != kActionIf) || U16In(code, length, start - 4) != 2) return 0;
    const auto distance = static_cast<int16_t>(U16In(code, length, start - 2));
    return distance > 0 && distance < int64_t{end} - start ? static_cast<uint32_t>(distance) : 0;
}

ActionFlow::ActionFlow(const uint8_t* code, uint32_t length) : code_(code), length_(length)
{
    uint32_t pc = 0;
    while (pc < length) {
        ActionSpan span{pc, pc + 1, code[pc]};
        if (span.code >= 0x80) span.end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{pc} + 3 + U16At(pc + 1), length));
        if (const uint32_t distance = BranchLandingInside(code, length, pc, span.end)) {
            span.end = pc + distance;
            span.code = kActionNop;
            span.landedIn = true;
        }
        indexAt_[pc] = spans_.size();
        spans_.push_back(span);
        pc = span.end;
    }
}

uint16_t ActionFlow::U16At(uint64_t offset) const { return U16In(code_, length_, offset); }

int64_t ActionFlow::BranchTarget(const ActionSpan& span) const
{
    return int64_t{span.end} + static_cast<int16_t>(U16At(span.start + 3));
}

size_t ActionFlow::IndexAt(int64_t offset) const
{
    if (offset < 0) return kIntoAnAction;
    if (offset >= length_) return kPastTheEnd;
    const auto found = indexAt_.find(static_cast<uint32_t>(offset));
    return found == indexAt_.end() ? kIntoAnAction : found->second;
}

void ActionFlow::Successors(size_t index, std::vector<int64_t>& out) const
{
    out.clear();
    const ActionSpan& span = spans_[index];
    const uint32_t payload = span.start + 3;
    switch (span.code) {
    case kActionJump: out.push_back(BranchTarget(span)); break;
    case kActionIf:
        out.push_back(span.end);
        out.push_back(BranchTarget(span));
        break;
    case kActionDefineFunction:
    case kActionDefineFunction2:
        // The body and the code after it; the body size ends the record.
        out.push_back(span.end);
        out.push_back(int64_t{span.end} + U16At(span.end - 2));
        break;
    case kActionWith:
        out.push_back(span.end);
        out.push_back(int64_t{span.end} + U16At(payload));
        break;
    case kActionTry: {
        const uint16_t trySize = U16At(payload + 1);
        const uint16_t catchSize = U16At(payload + 3);
        const uint16_t finallySize = U16At(payload + 5);
        out.push_back(span.end);
        out.push_back(int64_t{span.end} + trySize);
        out.push_back(int64_t{span.end} + trySize + catchSize);
        out.push_back(int64_t{span.end} + trySize + catchSize + finallySize);
        break;
    }
    case kActionWaitForFrame:
    case kActionWaitForFrame2: {
        // Not loaded yet: the skip count's actions are passed over.
        const uint8_t skip = code_[std::min<uint32_t>(span.code == kActionWaitForFrame ? payload + 2 : payload, length_ - 1)];
        out.push_back(span.end);
        out.push_back(index + 1 + skip < spans_.size() ? int64_t{spans_[index + 1 + skip].start} : int64_t{length_});
        break;
    }
    default: out.push_back(span.end); break;
    }
}

bool EntersALoopInTheMiddle(const ActionFlow& flow)
{
    // Forward branches by where they end, and loops (a branch back to a top) by top.
    std::vector<std::pair<int64_t, int64_t>> jumps;
    struct Loop {
        int64_t top;
        int64_t bottom;
        bool jumpsBack;
        bool operator<(const Loop& other) const { return top < other.top; }
    };
    std::vector<Loop> loops;
    const std::vector<ActionSpan>& spans = flow.Spans();
    // The If the next branch at or after each action is, and where it leads.
    std::vector<int64_t> nextIfTarget(spans.size() + 1, -1);
    for (size_t i = spans.size(); i-- > 0;) {
        const bool branch = spans[i].code == kActionJump || spans[i].code == kActionIf;
        nextIfTarget[i] = !branch ? nextIfTarget[i + 1] : spans[i].code == kActionIf ? flow.BranchTarget(spans[i]) : -1;
    }
    for (const ActionSpan& span : spans) {
        if (span.code != kActionJump && span.code != kActionIf) continue;
        const int64_t target = flow.BranchTarget(span);
        // An If entering the loop enters it as a Jump does, on one path.
        if (target > span.end) jumps.emplace_back(span.end, target);
        if (target <= span.start) loops.push_back({target, span.start, span.code == kActionJump});
    }
    std::sort(jumps.begin(), jumps.end());
    std::sort(loops.begin(), loops.end());
    // The targets of the Jumps that end at or before the loop's top.
    std::multiset<int64_t> targets;
    auto nextJump = jumps.begin();
    for (const Loop& loop : loops) {
        for (; nextJump != jumps.end() && nextJump->first <= loop.top; ++nextJump) targets.insert(nextJump->second);
        const auto inside = targets.upper_bound(loop.top);
        if (inside == targets.end() || *inside > loop.bottom) continue;
        // A for loop entered at its test: the test's If leaves the loop, and
        // the part skipped on entry is the step, run after each pass.
        const size_t middle = flow.IndexAt(*inside);
        const bool forLoop = loop.jumpsBack && middle < spans.size() && nextIfTarget[middle] > loop.bottom;
        if (!forLoop) return true;
    }
    return false;
}

std::vector<uint32_t> ActionsLeftOut(const ActionFlow& flow)
{
    const uint32_t length = flow.Length();
    const std::vector<ActionSpan>& spans = flow.Spans();
    std::vector<bool> reached(spans.size(), false);
    std::vector<size_t> work;
    std::vector<int64_t> next;
    bool intoAnAction = false;
    auto reach = [&](int64_t offset) {
        const size_t index = flow.IndexAt(offset);
        if (index == ActionFlow::kIntoAnAction) intoAnAction = true;
        if (index >= ActionFlow::kIntoAnAction || reached[index]) return;
        reached[index] = true;
        work.push_back(index);
    };
    reach(0);
    while (!work.empty() && !intoAnAction) {
        const size_t index = work.back();
        work.pop_back();
        flow.Successors(index, next);
        for (const int64_t offset : next) reach(offset);
    }
    std::vector<uint32_t> leftOut;
    if (intoAnAction) return leftOut;
    std::vector<bool> dropped(spans.size(), false);
    for (size_t i = 0; i < spans.size(); ++i) {
        const bool jumpAfterJump = spans[i].code == kActionJump && i > 0 && spans[i - 1].code == kActionJump;
        // A record a branch lands in shows nothing either way; kept, it
        // keeps the branch that lands in it.
        dropped[i] = !reached[i] && !jumpAfterJump && !spans[i].landedIn;
    }
    // A Jump over nothing but dropped actions now leads to the next action.
    for (size_t i = 0; i < spans.size(); ++i) {
        if (!reached[i] || spans[i].code != kActionJump) continue;
        const int64_t target = flow.BranchTarget(spans[i]);
        size_t after = i + 1;
        while (after < spans.size() && dropped[after] && spans[after].start < target) ++after;
        const bool overDroppedOnly = after > i + 1 && (after == spans.size() ? target >= length : spans[after].start == target);
        if (overDroppedOnly) dropped[i] = true;
    }
    for (size_t i = 0; i < spans.size(); ++i)
        if (dropped[i]) leftOut.push_back(spans[i].start);
    return leftOut;
}

} // namespace kvx::as2
