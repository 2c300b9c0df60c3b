#include "as3/register_webs.h"

#include "as3/opcode_codes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace kvx {

namespace {

// Bodies whose instructions times their try blocks pass this get no webs:
// every register keeps one name.
constexpr size_t kWebWorkLimit = size_t(1) << 20;
// Words of the stores' bit sets read or written past this: no webs either
// (a hostile graph could make the fixed point slow to reach).
constexpr size_t kWebWordWork = size_t(1) << 26;

enum : uint8_t { kRead = 1, kWrite = 2, kKill = 4 };

struct RegisterAccess {
    uint32_t instruction;
    uint32_t reg;
    uint8_t kind;
};

// Calls add(register, kind) for each access of the instruction to a register.
template <class Add>
void RegisterAccessesOf(const As3DecodedBody& body, const As3Instruction& instruction, Add&& add)
{
    const uint8_t opcode = instruction.opcode;
    if (const int64_t read = body.LocalReadOf(instruction); read >= 0) {
        add(uint32_t(read), kRead);
        return;
    }
    if (const int64_t store = body.LocalStoreOf(instruction); store >= 0) {
        add(uint32_t(store), kWrite);
        return;
    }
    const std::span<const As3Operand> operands = body.OperandsOf(instruction);
    if (operands.empty()) return;
    const uint32_t first = operands[0].value;
    if (opcode == kOpIncLocal || opcode == kOpDecLocal || opcode == kOpIncLocalI || opcode == kOpDecLocalI) {
        add(first, kRead | kWrite);
    } else if (opcode == kOpKill) {
        add(first, kKill);
    } else if (opcode == kOpHasNext2 && operands.size() == 2) {
        add(first, kRead | kWrite);
        if (operands[1].value != first) add(operands[1].value, kRead | kWrite);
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

// Straight runs of instructions: control enters only at the first and leaves
// only after the last (or into a handler), and the same try blocks cover all
// of them.
struct CodeBlocks {
    // By instruction: its block.
    std::vector<uint32_t> blockOf;
    // By block: its first instruction; one more entry for the code's end.
    std::vector<uint32_t> starts;
    // By block, as ranges of one list each: the blocks control goes to after
    // its last instruction, and the handlers of its try blocks.
    std::vector<uint32_t> successorStart, successors;
    std::vector<uint32_t> handlerStart, handlers;

    size_t Count() const { return starts.size() - 1; }
    static std::span<const uint32_t> Range(const std::vector<uint32_t>& start, const std::vector<uint32_t>& list,
                                           uint32_t block)
    {
        return std::span(list).subspan(start[block], start[block + 1] - start[block]);
    }
    std::span<const uint32_t> Successors(uint32_t block) const { return Range(successorStart, successors, block); }
    std::span<const uint32_t> Handlers(uint32_t block) const { return Range(handlerStart, handlers, block); }
};

CodeBlocks SplitBlocks(const As3DecodedBody& body, std::span<const AS3ExceptionInfo> tries)
{
    const std::vector<As3Instruction>& instructions = body.Instructions();
    const size_t count = instructions.size();
    const auto indexOf = [&](int64_t target) -> int64_t {
        if (target < 0 || target >= int64_t(body.CodeSize())) return -1;
        const size_t index = body.IndexAt(uint64_t(target));
        return index < count ? int64_t(index) : -1;
    };
    std::vector<bool> leader(count + 1, false);
    leader[0] = true;
    for (size_t i = 0; i < count; ++i) {
        bool leaves = EndsStraightLine(instructions[i].opcode);
        body.VisitTargets(instructions[i], [&](int64_t target) {
            leaves = true;
            if (const int64_t at = indexOf(target); at >= 0) leader[size_t(at)] = true;
        });
        if (leaves) leader[i + 1] = true;
    }
    for (const AS3ExceptionInfo& handler : tries) {
        if (const int64_t at = indexOf(handler.target); at >= 0) leader[size_t(at)] = true;
        leader[body.IndexAt(handler.from)] = true;
        leader[body.IndexAt(handler.to)] = true;
    }
    CodeBlocks blocks;
    blocks.blockOf.resize(count);
    blocks.starts.reserve(size_t(std::count(leader.begin(), leader.end(), true)) + 1);
    for (size_t i = 0; i < count; ++i) {
        if (leader[i]) blocks.starts.push_back(uint32_t(i));
        blocks.blockOf[i] = uint32_t(blocks.starts.size() - 1);
    }
    blocks.starts.push_back(uint32_t(count));
    blocks.successorStart.reserve(blocks.starts.size());
    blocks.handlerStart.reserve(blocks.starts.size());
    blocks.successors.reserve(2 * blocks.starts.size());
    const auto blockAt = [&](int64_t target) { return blocks.blockOf[size_t(target)]; };
    for (size_t b = 0; b < blocks.Count(); ++b) {
        blocks.successorStart.push_back(uint32_t(blocks.successors.size()));
        blocks.handlerStart.push_back(uint32_t(blocks.handlers.size()));
        const uint32_t last = blocks.starts[b + 1] - 1;
        const As3Instruction& instruction = instructions[last];
        if (!EndsStraightLine(instruction.opcode) && last + 1 < count) blocks.successors.push_back(uint32_t(b + 1));
        body.VisitTargets(instruction, [&](int64_t target) {
            if (const int64_t at = indexOf(target); at >= 0) blocks.successors.push_back(blockAt(at));
        });
        for (const AS3ExceptionInfo& handler : tries)
            if (instruction.offset >= handler.from && instruction.offset < handler.to)
                if (const int64_t at = indexOf(handler.target); at >= 0) blocks.handlers.push_back(blockAt(at));
    }
    blocks.successorStart.push_back(uint32_t(blocks.successors.size()));
    blocks.handlerStart.push_back(uint32_t(blocks.handlers.size()));
    return blocks;
}

// An access in code order: its register's place among the registers looked
// at and its own place among that register's accesses.
struct OrderedAccess {
    uint32_t block, reg, index;
};

// The accesses of the registers looked at (sorted), each register's in code
// order, and all of them in code order.
struct Accesses {
    std::vector<RegisterAccess> grouped;
    std::vector<std::span<const RegisterAccess>> byRegister;
    std::vector<OrderedAccess> inOrder;
};

void CollectAccesses(const As3DecodedBody& body, std::span<const uint32_t> registers, Accesses& out)
{
    const std::vector<As3Instruction>& instructions = body.Instructions();
    std::vector<RegisterAccess> found;
    std::vector<uint32_t> foundPlace;
    found.reserve(instructions.size() / 4);
    foundPlace.reserve(instructions.size() / 4);
    for (uint32_t at = 0; at < instructions.size(); ++at) {
        RegisterAccessesOf(body, instructions[at], [&](uint32_t reg, uint8_t kind) {
            const auto place = std::lower_bound(registers.begin(), registers.end(), reg);
            if (place == registers.end() || *place != reg) return;
            found.push_back({at, reg, kind});
            foundPlace.push_back(uint32_t(place - registers.begin()));
        });
    }
    // Grouped by register, counted first.
    std::vector<uint32_t> start(registers.size() + 1, 0);
    for (const uint32_t place : foundPlace) ++start[place + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    out.grouped.resize(found.size());
    out.inOrder.resize(found.size());
    std::vector<uint32_t> filled(start.begin(), start.end() - 1);
    for (size_t i = 0; i < found.size(); ++i) {
        const uint32_t place = foundPlace[i];
        out.inOrder[i] = {0, place, filled[place] - start[place]};
        out.grouped[filled[place]++] = found[i];
    }
    for (size_t r = 0; r < registers.size(); ++r)
        out.byRegister.emplace_back(out.grouped.data() + start[r], start[r + 1] - start[r]);
}

// Which stores reach the start of each block, for all registers at once.
// Each register's nodes are numbered together: its start value (undefined at
// the method's start), then its accesses; a bit per node.
class ReachingStores {
public:
    ReachingStores(const CodeBlocks& blocks, std::span<const std::span<const RegisterAccess>> byRegister,
                   std::vector<OrderedAccess>& inOrder)
        : blocks_(blocks), byRegister_(byRegister), inBlock_(inOrder)
    {
        for (OrderedAccess& access : inOrder) access.block = blocks.blockOf[byRegister[access.reg][access.index].instruction];
        for (const std::span<const RegisterAccess> accesses : byRegister) {
            base_.push_back(nodes_);
            nodes_ += 1 + accesses.size();
        }
        words_ = (nodes_ + 63) / 64;
    }

    size_t Nodes() const { return nodes_; }
    size_t Base(size_t reg) const { return base_[reg]; }
    // Blocks times words past this take no webs.
    bool Fits(size_t limit) const { return words_ * blocks_.Count() <= limit; }

    // Joins each store (and each start value) with the reads and kills it
    // reaches before the next write; false when that takes more than a
    // bounded amount of work (the body then gets no webs).
    bool Join(UnionFind& webs)
    {
        Summarise();
        if (!Flow()) return false;
        std::vector<int64_t> current(byRegister_.size());
        std::vector<uint32_t> seenIn(byRegister_.size(), UINT32_MAX);
        // By register: the first read in the block of the value that entered
        // it; the later ones join that read.
        std::vector<int64_t> enteringRead(byRegister_.size());
        for (const OrderedAccess& access : inBlock_) {
            const RegisterAccess& a = byRegister_[access.reg][access.index];
            const size_t node = Base(access.reg) + 1 + access.index;
            int64_t& value = current[access.reg];
            // kEntering: the value that entered the block.
            if (seenIn[access.reg] != access.block) {
                seenIn[access.reg] = access.block;
                value = kEntering;
                enteringRead[access.reg] = -1;
            }
            if (a.kind & (kRead | kKill)) {
                if (value == kEntering && enteringRead[access.reg] >= 0) {
                    webs.Join(size_t(enteringRead[access.reg]), node);
                } else if (value == kEntering) {
                    enteringRead[access.reg] = int64_t(node);
                    ForEachBit(In(access.block), Base(access.reg), Base(access.reg) + 1 + byRegister_[access.reg].size(),
                               [&](size_t reaching) { webs.Join(reaching, node); });
                } else if (value >= 0) {
                    webs.Join(size_t(value), node);
                }
            }
            if (a.kind & kWrite) value = int64_t(node);
            else if (a.kind & kKill) value = kNone;
        }
        return work_ <= kWebWordWork;
    }

private:
    static constexpr int64_t kEntering = -1, kNone = -2;

    std::span<const uint64_t> In(uint32_t block) const
    {
        return std::span(in_).subspan(size_t(block) * words_, words_);
    }

    template <class Visit>
    void ForEachBit(std::span<const uint64_t> bits, size_t from, size_t to, Visit&& visit)
    {
        for (size_t word = from / 64; word * 64 < to; ++word) {
            ++work_;
            for (uint64_t set = bits[word] & RangeMask(word, from, to); set; set &= set - 1)
                visit(word * 64 + size_t(std::countr_zero(set)));
        }
    }

    // The bits of [from, to) in the word.
    static uint64_t RangeMask(size_t word, size_t from, size_t to)
    {
        const size_t low = std::max(from, word * 64) - word * 64, high = std::min(to, word * 64 + 64) - word * 64;
        const uint64_t upTo = high == 64 ? ~uint64_t(0) : (uint64_t(1) << high) - 1;
        return upTo & ~((uint64_t(1) << low) - 1);
    }

    // Per block, as ranges of lists: the registers whose entering value ends
    // in it and the stores that leave it, towards its successors and towards
    // its handlers.
    struct Transfer {
        std::vector<uint32_t> start{0}, ended, startAdded{0}, added;

        void Close()
        {
            start.push_back(uint32_t(ended.size()));
            startAdded.push_back(uint32_t(added.size()));
        }
    };

    void Summarise()
    {
        // By register: the last block seen going backwards, and going forwards.
        std::vector<uint32_t> seenBack(byRegister_.size(), UINT32_MAX), seen(byRegister_.size(), UINT32_MAX);
        std::vector<int64_t> value(byRegister_.size());
        std::vector<bool> lastOfRegister(inBlock_.size());
        for (Transfer* transfer : {&toSuccessors_, &toHandlers_}) {
            transfer->start.reserve(blocks_.Count() + 1);
            transfer->startAdded.reserve(blocks_.Count() + 1);
            transfer->ended.reserve(inBlock_.size());
            transfer->added.reserve(inBlock_.size());
        }
        size_t group = 0;
        for (uint32_t block = 0; block < blocks_.Count(); ++block) {
            size_t end = group;
            while (end < inBlock_.size() && inBlock_[end].block == block) ++end;
            // Backwards: each register's last access in the block.
            for (size_t i = end; i-- > group;) {
                lastOfRegister[i] = seenBack[inBlock_[i].reg] != block;
                seenBack[inBlock_[i].reg] = block;
            }
            for (size_t i = group; i < end; ++i) {
                const OrderedAccess& access = inBlock_[i];
                const RegisterAccess& a = byRegister_[access.reg][access.index];
                const uint32_t node = uint32_t(Base(access.reg) + 1 + access.index);
                if (seen[access.reg] != block) {
                    seen[access.reg] = block;
                    value[access.reg] = kEntering;
                    if (a.kind & (kWrite | kKill)) {
                        // The entering value ends here; at the first instruction no handler sees it.
                        toSuccessors_.ended.push_back(access.reg);
                        if (a.instruction == blocks_.starts[block]) toHandlers_.ended.push_back(access.reg);
                    }
                } else if ((a.kind & (kWrite | kKill)) && value[access.reg] == kEntering) {
                    toSuccessors_.ended.push_back(access.reg);
                }
                if (a.kind & kWrite) {
                    toHandlers_.added.push_back(node);
                    value[access.reg] = node;
                } else if (a.kind & kKill) {
                    value[access.reg] = kNone;
                }
                if (lastOfRegister[i] && value[access.reg] >= 0) toSuccessors_.added.push_back(uint32_t(value[access.reg]));
            }
            toSuccessors_.Close();
            toHandlers_.Close();
            group = end;
        }
    }

    // The stores leaving the block one way, from the stores reaching its start.
    void Leaving(const Transfer& transfer, uint32_t block, std::vector<uint64_t>& out)
    {
        const std::span<const uint64_t> in = In(block);
        std::copy(in.begin(), in.end(), out.begin());
        work_ += words_;
        for (uint32_t i = transfer.start[block]; i < transfer.start[block + 1]; ++i) {
            const uint32_t reg = transfer.ended[i];
            const size_t from = Base(reg), to = Base(reg) + 1 + byRegister_[reg].size();
            for (size_t word = from / 64; word * 64 < to; ++word, ++work_) out[word] &= ~RangeMask(word, from, to);
        }
        for (uint32_t i = transfer.startAdded[block]; i < transfer.startAdded[block + 1]; ++i)
            out[transfer.added[i] / 64] |= uint64_t(1) << (transfer.added[i] % 64);
    }

    // Forward to a fixed point from the method's start, where every
    // register holds its start value; false past the work limit.
    bool Flow()
    {
        const size_t count = blocks_.Count();
        in_.assign(count * words_, 0);
        for (size_t reg = 0; reg < byRegister_.size(); ++reg) in_[Base(reg) / 64] |= uint64_t(1) << (Base(reg) % 64);
        std::vector<uint32_t> pending{0};
        std::vector<bool> queued(count, false);
        queued[0] = true;
        std::vector<uint64_t> out(words_);
        const auto pass = [&](std::span<const uint32_t> targets) {
            for (const uint32_t target : targets) {
                work_ += words_;
                bool grew = false;
                uint64_t* into = &in_[size_t(target) * words_];
                for (size_t w = 0; w < words_; ++w) {
                    const uint64_t merged = into[w] | out[w];
                    grew |= merged != into[w];
                    into[w] = merged;
                }
                if (grew && !queued[target]) {
                    queued[target] = true;
                    pending.push_back(target);
                }
            }
        };
        while (!pending.empty() && work_ <= kWebWordWork) {
            const uint32_t block = pending.back();
            pending.pop_back();
            queued[block] = false;
            Leaving(toSuccessors_, block, out);
            pass(blocks_.Successors(block));
            Leaving(toHandlers_, block, out);
            pass(blocks_.Handlers(block));
        }
        return work_ <= kWebWordWork;
    }

    const CodeBlocks& blocks_;
    std::span<const std::span<const RegisterAccess>> byRegister_;
    std::vector<size_t> base_;
    size_t nodes_ = 0, words_ = 0;
    // Words read or written so far, against the limit.
    size_t work_ = 0;
    // Every access in code order, with its block.
    std::span<const OrderedAccess> inBlock_;
    Transfer toSuccessors_, toHandlers_;
    // By block, words_ each: the stores reaching its start.
    std::vector<uint64_t> in_;
};

} // namespace

As3RegisterWebs FindRegisterWebs(const As3DecodedBody& body, std::span<const AS3ExceptionInfo> handlers,
                                 uint32_t firstLocal, const std::map<uint32_t, std::string>& coercedStores)
{
    const std::vector<As3Instruction>& instructions = body.Instructions();
    // The registers stored more than once: only they can hold two variables.
    // Most bodies store none twice, found without an allocation when their
    // registers are few.
    std::vector<uint32_t> registers;
    constexpr uint32_t kFewRegisters = 256;
    std::array<uint8_t, kFewRegisters> stores{};
    std::vector<uint32_t> manyStored;
    for (const As3Instruction& instruction : instructions) {
        const int64_t reg = body.LocalStoreOf(instruction);
        if (reg < firstLocal) continue;
        if (reg >= kFewRegisters) manyStored.push_back(uint32_t(reg));
        else if (stores[size_t(reg)] < 2 && ++stores[size_t(reg)] == 2) registers.push_back(uint32_t(reg));
    }
    std::sort(registers.begin(), registers.end());
    std::sort(manyStored.begin(), manyStored.end());
    for (auto it = manyStored.begin(); (it = std::adjacent_find(it, manyStored.end())) != manyStored.end();) {
        registers.push_back(*it);
        it = std::upper_bound(it, manyStored.end(), *it);
    }
    if (registers.empty()) return {};
    As3RegisterWebs result;
    // Each instruction is checked against every try block.
    if (instructions.size() * (handlers.size() + 1) > kWebWorkLimit) return result;

    Accesses accesses;
    CollectAccesses(body, registers, accesses);
    const std::vector<std::span<const RegisterAccess>>& byRegister = accesses.byRegister;
    const CodeBlocks blocks = SplitBlocks(body, handlers);
    ReachingStores reaching(blocks, byRegister, accesses.inOrder);
    if (!reaching.Fits(kWebWorkLimit)) return result;
    UnionFind webs(reaching.Nodes());
    if (!reaching.Join(webs)) return result;
    std::vector<int32_t> webOfRoot(reaching.Nodes(), -1);
    for (size_t r = 0; r < byRegister.size(); ++r) {
        const std::span<const RegisterAccess> accesses = byRegister[r];
        const uint32_t reg = accesses.front().reg;
        const size_t base = reaching.Base(r);
        const auto webOf = [&](size_t n) -> int32_t& { return webOfRoot[webs.Find(base + 1 + n)]; };

        // The webs with a store, each numbered once.
        const size_t firstWeb = result.webs.size();
        for (size_t n = 0; n < accesses.size(); ++n) {
            if (accesses[n].kind != kWrite) continue;
            int32_t& web = webOf(n);
            const uint32_t offset = instructions[accesses[n].instruction].offset;
            if (web < 0) {
                web = int32_t(result.webs.size());
                result.webs.push_back({reg, offset, true, false, {}});
                continue;
            }
            As3RegisterWeb& into = result.webs[size_t(web)];
            into.firstStore = std::min(into.firstStore, offset);
        }
        if (result.webs.size() - firstWeb < 2) {
            result.webs.resize(firstWeb);
            continue;
        }
        // The start value (the node before the accesses) read where a store is read.
        if (const int32_t started = webOfRoot[webs.Find(base)]; started >= 0)
            result.webs[size_t(started)].separable = false;
        for (size_t n = 0; n < accesses.size(); ++n) {
            const int32_t web = webOf(n);
            if (web < 0) continue;
            As3RegisterWeb& into = result.webs[size_t(web)];
            const uint32_t offset = instructions[accesses[n].instruction].offset;
            if (offset < into.firstStore || (offset == into.firstStore && accesses[n].kind != kWrite))
                into.separable = false;
            if (accesses[n].kind & kRead) into.read = true;
            result.webAt.emplace(As3RegisterWebs::WebKey(offset, reg), uint32_t(web));
        }
    }
    // The first coerced store of each web, in code order.
    if (result.webs.empty()) return result;
    for (const auto& [offset, type] : coercedStores) {
        const size_t at = body.IndexAt(offset);
        const int64_t reg = at < instructions.size() ? body.LocalStoreOf(instructions[at]) : -1;
        const int64_t web = reg >= 0 ? result.WebOf(offset, uint32_t(reg)) : -1;
        if (web >= 0 && result.webs[size_t(web)].coercedType.empty()) result.webs[size_t(web)].coercedType = type;
    }
    return result;
}

} // namespace kvx
