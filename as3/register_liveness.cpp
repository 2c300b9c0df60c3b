/*
 * Walks the bytecode forward from an offset to tell whether a register's present value may still
 * be read. A worklist holds the starts of paths still to walk, and branches, switches and
 * exception handlers add to it. A path ends at a write of the register, at an instruction that
 * never falls through, or at the code's end. One read settles the answer as true, while false
 * needs every path to run out.
 */
#include "as3/register_liveness.h"

#include "as3/code_cursor.h"
#include "as3/opcode_codes.h"
#include "as3/opcode_table.h"

#include <unordered_set>

namespace kvx {

namespace {

// More than this many instructions walked: the answer is "read", which keeps the value.
constexpr size_t kWalkLimit = 4096;


// An instruction that both reads and writes the register counts as kRead, because it needs the old
// value.
enum class Use { kNone, kRead, kWrite };

} // namespace

// The instruction at `from` is itself examined, so `from` must be the start of an instruction,
// past the store in question.
bool IsRegisterReadLater(std::span<const uint8_t> code, const std::vector<AS3ExceptionInfo>& handlers,
                         uint32_t index, size_t from)
{
    std::vector<size_t> pending{from};
    std::unordered_set<size_t> seen;
    auto follow = [&](int64_t target) {
        // Targets outside the code are dropped, and each start is queued once, which ends loops.
        if (target >= 0 && size_t(target) < code.size() && seen.insert(size_t(target)).second)
            pending.push_back(size_t(target));
    };
    seen.insert(from);
    size_t walked = 0;
    while (!pending.empty()) {
        CodeCursor cursor(code, pending.back());
        pending.pop_back();
        while (!cursor.AtEnd()) {
            if (++walked > kWalkLimit) return true;
            const size_t start = cursor.Pc();
            // Done before the instruction's own effect: a throwing instruction may enter the
            // handler with the old value, even where this path then ends at a write.
            for (const AS3ExceptionInfo& handler : handlers)
                if (start >= handler.from && start < handler.to) follow(handler.target);
            const uint8_t opcode = cursor.U8();
            Use use = Use::kNone;
            bool ends = false;
            if (opcode == kOpGetLocal || opcode == kOpIncLocal || opcode == kOpDecLocal || opcode == kOpIncLocalI ||
                opcode == kOpDecLocalI) {
                use = cursor.U30() == index ? Use::kRead : Use::kNone;
            } else if (opcode >= kOpGetLocal0 && opcode < kOpGetLocal0 + 4) {
                use = uint32_t(opcode - kOpGetLocal0) == index ? Use::kRead : Use::kNone;
            } else if (opcode == kOpSetLocal || opcode == kOpKill) {
                // A kill discards the old value just as a store does.
                use = cursor.U30() == index ? Use::kWrite : Use::kNone;
            } else if (opcode >= kOpSetLocal0 && opcode < kOpSetLocal0 + 4) {
                use = uint32_t(opcode - kOpSetLocal0) == index ? Use::kWrite : Use::kNone;
            } else if (opcode == kOpHasNext2) {
                // Reads and writes both of its registers.
                const uint32_t object = cursor.U30();
                const uint32_t position = cursor.U30();
                use = object == index || position == index ? Use::kRead : Use::kNone;
            } else if (opcode == kOpLookupSwitch) {
                // Switch offsets count from the switch's own start: at 100, offset 12 goes to 112.
                follow(int64_t(start) + cursor.S24());
                const uint32_t count = cursor.U30();
                // The table has count + 1 entries. The 64-bit index still passes the largest
                // count, and AtEnd stops a table cut short.
                for (uint64_t i = 0; i <= count && !cursor.AtEnd(); ++i) follow(int64_t(start) + cursor.S24());
                ends = true;
            } else if (As3OpcodeTable[opcode].operands == As3Operands::kS24) {
                // Branches count from the next instruction.
                const int32_t offset = cursor.S24();
                follow(int64_t(cursor.Pc()) + offset);
                // Conditional branches also go on to the next instruction; a jump does not.
                ends = opcode == kOpJump;
            } else {
                cursor.SkipPlainOperands(As3OpcodeTable[opcode].operands);
                ends = opcode == kOpReturnVoid || opcode == kOpReturnValue || opcode == kOpThrow;
            }
            if (use == Use::kRead) return true;
            if (use == Use::kWrite || ends) break;
        }
    }
    return false;
}

} // namespace kvx
