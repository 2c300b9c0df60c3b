#include "as2/reachability.h"

#include "as2/action_codes.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

namespace kvx::as2 {

namespace {

struct ActionSpan {
    uint32_t start = 0;
    uint32_t end = 0;
    uint8_t code = 0;
};

uint16_t U16At(const uint8_t* code, uint32_t length, uint64_t offset)
{
    const uint8_t low = offset < length ? code[offset] : 0;
    const uint8_t high = offset + 1 < length ? code[offset + 1] : 0;
    return static_cast<uint16_t>(low | high << 8);
}

std::vector<ActionSpan> ActionSpans(const uint8_t* code, uint32_t length)
{
    std::vector<ActionSpan> spans;
    uint32_t pc = 0;
    while (pc < length) {
        ActionSpan span{pc, pc + 1, code[pc]};
        if (span.code >= 0x80) span.end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{pc} + 3 + U16At(code, length, pc + 1), length));
        spans.push_back(span);
        pc = span.end;
    }
    return spans;
}

// Where a Jump or If leads, from the end of its record.
int64_t BranchTarget(const uint8_t* code, uint32_t length, const ActionSpan& span)
{
    return int64_t{span.end} + static_cast<int16_t>(U16At(code, length, span.start + 3));
}

} // namespace

bool EntersALoopInTheMiddle(const uint8_t* code, uint32_t length)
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
    const std::vector<ActionSpan> spans = ActionSpans(code, length);
    // The If the next branch at or after each action is, and where it leads.
    std::vector<int64_t> nextIfTarget(spans.size() + 1, -1);
    std::unordered_map<int64_t, size_t> indexAt;
    for (size_t i = spans.size(); i-- > 0;) {
        indexAt[spans[i].start] = i;
        const bool branch = spans[i].code == kActionJump || spans[i].code == kActionIf;
        nextIfTarget[i] = !branch ? nextIfTarget[i + 1] : spans[i].code == kActionIf ? BranchTarget(code, length, spans[i]) : -1;
    }
    for (const ActionSpan& span : spans) {
        if (span.code != kActionJump && span.code != kActionIf) continue;
        const int64_t target = BranchTarget(code, length, span);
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
        const auto middle = indexAt.find(*inside);
        const bool forLoop = loop.jumpsBack && middle != indexAt.end() && nextIfTarget[middle->second] > loop.bottom;
        if (!forLoop) return true;
    }
    return false;
}

std::vector<uint32_t> ActionsLeftOut(const uint8_t* code, uint32_t length)
{
    const std::vector<ActionSpan> spans = ActionSpans(code, length);
    std::unordered_map<uint32_t, size_t> indexAt;
    for (size_t i = 0; i < spans.size(); ++i) indexAt[spans[i].start] = i;

    std::vector<bool> reached(spans.size(), false);
    std::vector<size_t> work;
    bool intoAnAction = false;
    // An offset a path leads to: the code end and beyond stop the path.
    auto reach = [&](int64_t offset) {
        if (offset < 0) {
            intoAnAction = true;
            return;
        }
        if (offset >= length) return;
        const auto found = indexAt.find(static_cast<uint32_t>(offset));
        if (found == indexAt.end()) {
            intoAnAction = true;
            return;
        }
        if (!reached[found->second]) {
            reached[found->second] = true;
            work.push_back(found->second);
        }
    };
    reach(0);
    while (!work.empty() && !intoAnAction) {
        const size_t index = work.back();
        work.pop_back();
        const ActionSpan& span = spans[index];
        const uint32_t payload = span.start + 3;
        const auto branch = static_cast<int16_t>(U16At(code, length, payload));
        switch (span.code) {
        case kActionJump: reach(int64_t{span.end} + branch); break;
        case kActionIf:
            reach(span.end);
            reach(int64_t{span.end} + branch);
            break;
        case kActionDefineFunction:
        case kActionDefineFunction2:
            // The body and the code after it; the body size ends the record.
            reach(span.end);
            reach(int64_t{span.end} + U16At(code, length, span.end - 2));
            break;
        case kActionWith:
            reach(span.end);
            reach(int64_t{span.end} + U16At(code, length, payload));
            break;
        case kActionTry: {
            const uint16_t trySize = U16At(code, length, payload + 1);
            const uint16_t catchSize = U16At(code, length, payload + 3);
            const uint16_t finallySize = U16At(code, length, payload + 5);
            reach(span.end);
            reach(int64_t{span.end} + trySize);
            reach(int64_t{span.end} + trySize + catchSize);
            reach(int64_t{span.end} + trySize + catchSize + finallySize);
            break;
        }
        case kActionWaitForFrame:
        case kActionWaitForFrame2: {
            // Not loaded yet: the skip count's actions are passed over.
            const uint8_t skip = code[std::min<uint32_t>(span.code == kActionWaitForFrame ? payload + 2 : payload, length - 1)];
            reach(span.end);
            if (index + 1 + skip < spans.size()) reach(spans[index + 1 + skip].start);
            break;
        }
        default: reach(span.end); break;
        }
    }
    std::vector<uint32_t> leftOut;
    if (intoAnAction) return leftOut;
    std::vector<bool> dropped(spans.size(), false);
    for (size_t i = 0; i < spans.size(); ++i) {
        const bool jumpAfterJump = spans[i].code == kActionJump && i > 0 && spans[i - 1].code == kActionJump;
        dropped[i] = !reached[i] && !jumpAfterJump;
    }
    // A Jump over nothing but dropped actions now leads to the next action.
    for (size_t i = 0; i < spans.size(); ++i) {
        if (!reached[i] || spans[i].code != kActionJump) continue;
        const int64_t target = BranchTarget(code, length, spans[i]);
        size_t next = i + 1;
        while (next < spans.size() && dropped[next] && spans[next].start < target) ++next;
        const bool overDroppedOnly = next > i + 1 && (next == spans.size() ? target >= length : spans[next].start == target);
        if (overDroppedOnly) dropped[i] = true;
    }
    for (size_t i = 0; i < spans.size(); ++i)
        if (dropped[i]) leftOut.push_back(spans[i].start);
    return leftOut;
}

} // namespace kvx::as2
