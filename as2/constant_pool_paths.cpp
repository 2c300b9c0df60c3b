#include "as2/constant_pool_paths.h"

#include "as2/action_codes.h"
#include "as2/reachability.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

namespace kvx::as2 {

namespace {

constexpr int64_t kNotReached = -3;

int64_t Join(int64_t state, int64_t incoming)
{
    if (state == kNotReached || state == incoming) return incoming;
    return kPoolsDisagree;
}

// For each action, the end of the innermost function body holding it and
// that body's start: a path leaving it has returned.
struct Body {
    int64_t start = 0;
    int64_t end = INT64_MAX;
};

std::vector<Body> InnermostBodies(const ActionFlow& flow)
{
    const std::vector<ActionSpan>& spans = flow.Spans();
    std::vector<Body> innermost(spans.size());
    std::vector<Body> open{Body{0, int64_t{flow.Length()}}};
    for (size_t i = 0; i < spans.size(); ++i) {
        while (open.size() > 1 && open.back().end <= spans[i].start) open.pop_back();
        innermost[i] = open.back();
        const uint8_t code = spans[i].code;
        if (code != kActionDefineFunction && code != kActionDefineFunction2) continue;
        // A body running past the one around it ends with it.
        const int64_t end = std::min<int64_t>(int64_t{spans[i].end} + flow.U16At(spans[i].end - 2), open.back().end);
        if (end > spans[i].end) open.push_back(Body{spans[i].end, end});
    }
    return innermost;
}

// For each action, the handlers a throw from it reaches: the catch and the
// finally block of the innermost try around it (-1 for none). A throw may
// come after any action of the try block, so the handlers see its pools.
std::vector<std::array<int64_t, 2>> ThrowTargets(const ActionFlow& flow)
{
    struct Open {
        int64_t tryEnd = 0;
        int64_t catchEnd = 0;
        int64_t finallyStart = -1;
    };
    const std::vector<ActionSpan>& spans = flow.Spans();
    std::vector<std::array<int64_t, 2>> targets(spans.size(), {-1, -1});
    std::vector<Open> open;
    for (size_t i = 0; i < spans.size(); ++i) {
        const int64_t start = spans[i].start;
        while (!open.empty() && open.back().catchEnd <= start) open.pop_back();
        if (!open.empty()) {
            const Open& around = open.back();
            const bool inTry = start < around.tryEnd;
            targets[i] = {inTry && around.catchEnd > around.tryEnd ? around.tryEnd : -1, around.finallyStart};
        }
        if (spans[i].code != kActionTry) continue;
        const uint32_t payload = spans[i].start + 3;
        const int64_t tryEnd = int64_t{spans[i].end} + flow.U16At(payload + 1);
        const int64_t catchEnd = tryEnd + flow.U16At(payload + 3);
        const bool withFinally = flow.U16At(payload + 5) > 0;
        if (catchEnd > spans[i].end) open.push_back(Open{tryEnd, catchEnd, withFinally ? catchEnd : -1});
    }
    return targets;
}

} // namespace

std::unordered_map<uint32_t, int64_t> ConstantPoolsReaching(const ActionFlow& flow)
{
    const std::vector<ActionSpan>& spans = flow.Spans();
    // Pools with the same bytes are one pool.
    std::vector<int64_t> poolOf(spans.size(), kNoPoolYet);
    std::map<std::string_view, int64_t> firstWithBytes;
    const auto* code = reinterpret_cast<const char*>(flow.Code());
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].code != kActionConstantPool) continue;
        const std::string_view bytes(code + spans[i].start, spans[i].end - spans[i].start);
        poolOf[i] = firstWithBytes.emplace(bytes, spans[i].start).first->second;
    }
    const std::vector<Body> bodies = InnermostBodies(flow);
    const std::vector<std::array<int64_t, 2>> throwTargets = ThrowTargets(flow);

    // Each state only moves from not reached to a pool to disagreeing, so
    // an action is worked at most three times.
    std::vector<int64_t> state(spans.size(), kNotReached);
    std::vector<size_t> work;
    std::vector<int64_t> next;
    bool intoAnAction = false;
    auto flowInto = [&](int64_t offset, int64_t pool) {
        const size_t index = flow.IndexAt(offset);
        if (index == ActionFlow::kIntoAnAction) intoAnAction = true;
        if (index >= ActionFlow::kIntoAnAction) return;
        const int64_t joined = Join(state[index], pool);
        if (joined == state[index]) return;
        state[index] = joined;
        work.push_back(index);
    };
    flowInto(0, kNoPoolYet);
    while (!work.empty() && !intoAnAction) {
        const size_t index = work.back();
        work.pop_back();
        const int64_t out = spans[index].code == kActionConstantPool ? poolOf[index] : state[index];
        flow.Successors(index, next);
        for (const int64_t handler : throwTargets[index])
            if (handler >= 0) next.push_back(handler);
        for (const int64_t offset : next)
            if (offset >= bodies[index].start && offset < bodies[index].end) flowInto(offset, out);
    }
    std::unordered_map<uint32_t, int64_t> reaching;
    if (intoAnAction) return reaching;
    for (size_t i = 0; i < spans.size(); ++i)
        if (state[i] != kNotReached) reaching.emplace(spans[i].start, state[i]);
    return reaching;
}

ConstantPoolSelector::ConstantPoolSelector(const ActionFlow& flow) : reaching_(ConstantPoolsReaching(flow))
{
}

bool ConstantPoolSelector::Select(uint32_t offset, std::vector<std::string>& pool, const PoolReader& read)
{
    const auto found = reaching_.find(offset);
    if (found == reaching_.end()) return true;
    const int64_t wanted = found->second;
    if (wanted == kPoolsDisagree) return false;
    if (wanted == current_) return true;
    if (current_ >= 0) parked_[current_] = std::move(pool);
    pool.clear();
    current_ = wanted;
    if (wanted == kNoPoolYet) return true;
    if (const auto parked = parked_.find(wanted); parked != parked_.end()) {
        pool = std::move(parked->second);
        parked_.erase(parked);
    } else {
        read(static_cast<uint32_t>(wanted));
    }
    return true;
}

} // namespace kvx::as2
