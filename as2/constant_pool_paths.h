// Which constant pool each action of a block reads. A ConstantPool on one
// branch only holds on that branch: after the join the paths may disagree,
// and no source can say which strings the indexes then name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvx::as2 {

class ActionFlow;

// The pool that reaches an action: the offset of the ConstantPool that ran
// last on every path to it (the first of those with the same bytes), or one
// of these.
inline constexpr int64_t kNoPoolYet = -1;
inline constexpr int64_t kPoolsDisagree = -2;

// For each action some path reaches; empty when a branch leads into the
// middle of an action, where the records read differently. A body's end does
// not lead back out of it: the function returns.
std::unordered_map<uint32_t, int64_t> ConstantPoolsReaching(const ActionFlow& flow);

// Switches a pool vector, as a walk in address order meets each action, to
// the pool that action reads; the others wait parked, so a switch back
// reads nothing again.
class ConstantPoolSelector {
public:
    // Fills the pool with the strings of the ConstantPool at the offset.
    using PoolReader = std::function<void(uint32_t offset)>;

    explicit ConstantPoolSelector(const ActionFlow& flow);

    // Before the action at the offset. False where the paths to it disagree
    // (the pool then holds what it held); an action no path reaches keeps it too.
    bool Select(uint32_t offset, std::vector<std::string>& pool, const PoolReader& read);
    // A ConstantPool action has just filled the pool.
    void PoolRead() { current_ = kUnknown; }

private:
    static constexpr int64_t kUnknown = -3;

    std::unordered_map<uint32_t, int64_t> reaching_;
    std::unordered_map<int64_t, std::vector<std::string>> parked_;
    int64_t current_ = kNoPoolYet;
};

} // namespace kvx::as2
