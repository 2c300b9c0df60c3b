#include "as3/register_webs.h"

#include "as3/opcode_codes.h"

#include <algorithm>
#include <numeric>

namespace kvx {

namespace {

// More instructions than this walked over all stores: no webs, every
// register keeps one name.
constexpr size_t kWebWalkLimit = size_t(1) << 20;

enum : uint8_t { kRead = 1, kWrite = 2, kKill = 4 };

struct RegisterAccess {
    uint32_t instruction;
    uint32_t reg;
    uint8_t kind;
};

// The accesses of one instruction to registers.
void RegisterAccessesOf(const As3DecodedBody& body, uint32_t at, std::vector<RegisterAccess>& out)
{
    const As3Instruction& instruction = body.Instructions()[at];
    const uint8_t opcode = instruction.opcode;
    const std::span<const As3Operand> operands = body.OperandsOf(instruction);
    const uint32_t first = operands.empty() ? 0 : operands[0].value;
    if (const int64_t read = body.LocalReadOf(instruction); read >= 0) {
        out.push_back({at, uint32_t(read), kRead});
    } else if (const int64_t store = body.LocalStoreOf(instruction); store >= 0) {
        out.push_back({at, uint32_t(store), kWrite});
    } else if (operands.empty()) {
        return;
    } else if (opcode == kOpIncLocal || opcode == kOpDecLocal || opcode == kOpIncLocalI || opcode == kOpDecLocalI) {
        out.push_back({at, first, kRead | kWrite});
    } else if (opcode == kOpKill) {
        out.push_back({at, first, kKill});
    } else if (opcode == kOpHasNext2 && operands.size() == 2) {
        out.push_back({at, first, kRead | kWrite});
        if (operands[1].value != first) out.push_back({at, operands[1].value, kRead | kWrite});
    }
}

class UnionFind {
public:
    explicit UnionFind(size_t size) : parent_(size) { std::iota(parent_.begin(), parent_.end(), size_t(0)); }
    size_t Find(size_t node)
    {
        while (parent_[node] != node) node = parent_[node] = parent_[parent_[node]];
        return node;
    }
    void Join(size_t a, size_t b) { parent_[Find(a)] = Find(b); }

private:
    std::vector<size_t> parent_;
};

// Where control goes after each instruction.
std::vector<std::vector<uint32_t>> InstructionSuccessors(const As3DecodedBody& body, std::span<const AS3ExceptionInfo> handlers)
{
    const std::vector<As3Instruction>& instructions = body.Instructions();
    std::vector<std::vector<uint32_t>> next(instructions.size());
    const auto follow = [&](std::vector<uint32_t>& into, int64_t target) {
        if (target < 0 || target >= int64_t(body.CodeSize())) return;
        const size_t index = body.IndexAt(uint64_t(target));
        if (index < instructions.size()) into.push_back(uint32_t(index));
    };
    for (size_t i = 0; i < instructions.size(); ++i) {
        const As3Instruction& instruction = instructions[i];
        if (!EndsStraightLine(instruction.opcode) && i + 1 < instructions.size()) next[i].push_back(uint32_t(i + 1));
        body.VisitTargets(instruction, [&](int64_t target) { follow(next[i], target); });
        for (const AS3ExceptionInfo& handler : handlers)
            if (instruction.offset >= handler.from && instruction.offset < handler.to) follow(next[i], handler.target);
    }
    return next;
}

} // namespace

As3RegisterWebs FindRegisterWebs(const As3DecodedBody& body, std::span<const AS3ExceptionInfo> handlers,
                                 uint32_t firstLocal, const std::map<uint32_t, std::string>& coercedStores)
{
    const std::vector<As3Instruction>& instructions = body.Instructions();
    std::map<uint32_t, std::vector<RegisterAccess>> byRegister;
    {
        std::vector<RegisterAccess> accesses;
        for (uint32_t at = 0; at < instructions.size(); ++at) RegisterAccessesOf(body, at, accesses);
        for (const RegisterAccess& access : accesses)
            if (access.reg >= firstLocal) byRegister[access.reg].push_back(access);
    }
    // Only a register stored more than once can hold two variables.
    std::erase_if(byRegister, [](const auto& entry) {
        return std::count_if(entry.second.begin(), entry.second.end(),
                             [](const RegisterAccess& a) { return a.kind == kWrite; }) < 2;
    });
    As3RegisterWebs result;
    // Each instruction is checked against every try block.
    if (byRegister.empty() || instructions.size() * (handlers.size() + 1) > kWebWalkLimit) return result;

    const std::vector<std::vector<uint32_t>> next = InstructionSuccessors(body, handlers);
    std::vector<int64_t> accessAt(instructions.size(), -1);
    std::vector<uint32_t> visited(instructions.size(), 0);
    uint32_t walk = 0;
    size_t walked = 0;
    for (const auto& [reg, accesses] : byRegister) {
        for (size_t n = 0; n < accesses.size(); ++n) accessAt[accesses[n].instruction] = int64_t(n);
        // The last node stands for the method's start, where the register holds undefined.
        const size_t entry = accesses.size();
        UnionFind webs(accesses.size() + 1);
        // Joins the store (or the start) to every read it reaches before the next write.
        const auto reach = [&](size_t from, std::vector<uint32_t> pending) {
            ++walk;
            while (!pending.empty()) {
                const uint32_t at = pending.back();
                pending.pop_back();
                if (visited[at] == walk) continue;
                visited[at] = walk;
                if (++walked > kWebWalkLimit) return false;
                if (const int64_t n = accessAt[at]; n >= 0) {
                    if (accesses[size_t(n)].kind & (kRead | kKill)) webs.Join(from, size_t(n));
                    if (accesses[size_t(n)].kind & (kWrite | kKill)) continue;
                }
                pending.insert(pending.end(), next[at].begin(), next[at].end());
            }
            return true;
        };
        bool within = instructions.empty() || reach(entry, {0});
        for (size_t n = 0; within && n < accesses.size(); ++n)
            if (accesses[n].kind & kWrite) within = reach(n, next[accesses[n].instruction]);
        for (const RegisterAccess& access : accesses) accessAt[access.instruction] = -1;
        if (!within) return {};

        // The webs with a store, each numbered once.
        std::map<size_t, uint32_t> numbered;
        const size_t firstWeb = result.webs.size();
        for (size_t n = 0; n < accesses.size(); ++n) {
            if (accesses[n].kind != kWrite) continue;
            const auto [it, added] = numbered.emplace(webs.Find(n), uint32_t(result.webs.size()));
            const uint32_t offset = instructions[accesses[n].instruction].offset;
            if (added) {
                result.webs.push_back({reg, offset, true, false, {}});
                continue;
            }
            As3RegisterWeb& web = result.webs[it->second];
            web.firstStore = std::min(web.firstStore, offset);
        }
        if (numbered.size() < 2) {
            result.webs.resize(firstWeb);
            continue;
        }
        if (const auto started = numbered.find(webs.Find(entry)); started != numbered.end())
            result.webs[started->second].separable = false;
        for (size_t n = 0; n < accesses.size(); ++n) {
            const auto web = numbered.find(webs.Find(n));
            if (web == numbered.end()) continue;
            As3RegisterWeb& into = result.webs[web->second];
            const uint32_t offset = instructions[accesses[n].instruction].offset;
            if (offset < into.firstStore || (offset == into.firstStore && accesses[n].kind != kWrite))
                into.separable = false;
            if (accesses[n].kind & kRead) into.read = true;
            result.webAt.emplace(As3RegisterWebs::WebKey(offset, reg), web->second);
        }
    }
    // The first coerced store of each web, in code order.
    for (const auto& [offset, type] : coercedStores) {
        const size_t at = body.IndexAt(offset);
        const int64_t reg = at < instructions.size() ? body.LocalStoreOf(instructions[at]) : -1;
        const int64_t web = reg >= 0 ? result.WebOf(offset, uint32_t(reg)) : -1;
        if (web >= 0 && result.webs[size_t(web)].coercedType.empty()) result.webs[size_t(web)].coercedType = type;
    }
    return result;
}

} // namespace kvx
