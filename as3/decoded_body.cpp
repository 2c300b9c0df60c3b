/*
 * Walks the code bytes once, front to back, into two flat vectors: the instructions, and the
 * operands of all instructions in a row, which an instruction refers to by first index and count.
 * The queries below work from these vectors and the code size and do not go back to the bytes.
 * Instructions are appended in offset order, which is what lets a lookup by offset use binary
 * search. The constructor's operand order for a lookupswitch (default, count, cases) is the one
 * SwitchOf takes apart, so the two must change together.
 */
#include "as3/decoded_body.h"

#include "as3/opcode_codes.h"
#include "as3/opcode_table.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr size_t kReservedInstructions = size_t(1) << 16;

// Reads operands at pc: a read past the end gives 0 (or the bits it got),
// leaves pc at the end and marks the body cut.
class OperandReader {
public:
    explicit OperandReader(std::span<const uint8_t> code) : code_(code) {}

    size_t Pc() const { return pc_; }
    bool AtEnd() const { return pc_ >= code_.size(); }
    bool Cut() const { return cut_; }
    // Does no bounds check of its own: the caller tests AtEnd() first.
    uint8_t Opcode() { return code_[pc_++]; }

    bool Need(size_t count)
    {
        // pc_ never passes the size, so the subtraction cannot wrap.
        if (count <= code_.size() - pc_) return true;
        cut_ = true;
        pc_ = code_.size();
        return false;
    }
    uint32_t U8() { return Need(1) ? code_[pc_++] : 0; }
    uint32_t U30()
    {
        uint32_t value = 0;
        // Seven bits per byte, lowest first, five bytes at most: 0x96 0x01 gives 0x16 | 1 << 7 =
        // 150. Of a fifth byte just the low four bits fit.
        for (int shift = 0; shift < 35; shift += 7) {
            if (!Need(1)) break;
            const uint8_t byte = code_[pc_++];
            value |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    }
    uint32_t S24()
    {
        if (!Need(3)) return 0;
        // Lowest byte first: FE FF FF gives 0xFFFFFE, which the sign extension turns into
        // 0xFFFFFFFE, that is -2.
        const uint32_t bits = code_[pc_] | code_[pc_ + 1] << 8 | code_[pc_ + 2] << 16;
        pc_ += 3;
        // Sign-extend from bit 23.
        return uint32_t(int32_t(bits << 8) >> 8);
    }

private:
    std::span<const uint8_t> code_;
    size_t pc_ = 0;
    bool cut_ = false;
};

} // namespace

As3DecodedBody::As3DecodedBody(std::span<const uint8_t> code) : codeSize_(uint32_t(code.size()))
{
    OperandReader reader(code);
    // Instructions take two bytes or more: room for nearly every body at
    // once. Capped: a crafted body's length tells little of its instructions.
    const size_t room = std::min(code.size() / 2 + 1, kReservedInstructions);
    instructions_.reserve(room);
    operands_.reserve(room);
    // The argument is read before the lambda runs, so Pc() is already the operand's end.
    auto add = [this, &reader](uint32_t value) { operands_.push_back({value, uint32_t(reader.Pc())}); };
    while (!reader.AtEnd()) {
        As3Instruction instruction;
        instruction.offset = uint32_t(reader.Pc());
        instruction.opcode = reader.Opcode();
        instruction.firstOperand = uint32_t(operands_.size());
        switch (As3OpcodeTable[instruction.opcode].operands) {
        case As3Operands::kNone: break;
        case As3Operands::kU8: add(reader.U8()); break;
        case As3Operands::kU30: add(reader.U30()); break;
        case As3Operands::kU30U30:
            add(reader.U30());
            add(reader.U30());
            break;
        case As3Operands::kS24: add(reader.S24()); break;
        case As3Operands::kLookupSwitch: {
            add(reader.S24());
            const uint32_t caseCount = reader.U30();
            // Stored as read, even when fewer offsets follow. The table holds one offset more than
            // the count says: a count of 2 means three. The 64-bit index lets the loop end even
            // for a count of 0xFFFFFFFF.
            add(caseCount);
            // The count is the file's: the offsets stop where the code does.
            for (uint64_t i = 0; i <= caseCount && reader.Need(3); ++i) add(reader.S24());
            break;
        }
        case As3Operands::kDebug:
            add(reader.U8());
            add(reader.U30());
            add(reader.U8());
            add(reader.U30());
            break;
        }
        // Counted from what was really added, so a table cut short has just the offsets that were
        // there.
        instruction.operandCount = uint32_t(operands_.size()) - instruction.firstOperand;
        instruction.end = uint32_t(reader.Pc());
        instructions_.push_back(instruction);
    }
    cut_ = reader.Cut();
}

size_t As3DecodedBody::IndexAt(uint64_t offset) const
{
    // An offset inside an instruction gives the one after it; past the last start the result is
    // the vector's size.
    return size_t(std::partition_point(instructions_.begin(), instructions_.end(),
                                       [offset](const As3Instruction& i) { return i.offset < offset; }) -
                  instructions_.begin());
}

As3LookupSwitch As3DecodedBody::SwitchAt(uint32_t offset) const
{
    const size_t index = IndexAt(offset);
    // IndexAt may answer with a later instruction, so the offset has to match exactly.
    if (index == instructions_.size() || instructions_[index].offset != offset ||
        instructions_[index].opcode != kOpLookupSwitch)
        return {};
    return SwitchOf(instructions_[index]);
}

As3LookupSwitch As3DecodedBody::SwitchOf(const As3Instruction& instruction) const
{
    As3LookupSwitch operands;
    const std::span<const As3Operand> read = OperandsOf(instruction);
    // With fewer than two operands there is no table to read, and the result carries just the end.
    if (read.size() >= 2) {
        operands.defaultOffset = int32_t(read[0].value);
        operands.caseCount = read[1].value;
        for (const As3Operand& caseOffset : read.subspan(2)) operands.caseOffsets.push_back(int32_t(caseOffset.value));
    }
    operands.end = instruction.end;
    return operands;
}

std::vector<bool> As3DecodedBody::BranchTargets(std::span<const AS3ExceptionInfo> handlers) const
{
    // One place more than there are bytes, since a jump may go to the very end of the code.
    std::vector<bool> targets(size_t(codeSize_) + 1, false);
    auto mark = [&targets](int64_t target) {
        if (target >= 0 && target < int64_t(targets.size())) targets[size_t(target)] = true;
    };
    for (const As3Instruction& instruction : instructions_) VisitTargets(instruction, mark);
    // Both ends of the protected range are marked as well as the place where the handler starts.
    for (const AS3ExceptionInfo& handler : handlers) {
        mark(handler.from);
        mark(handler.to);
        mark(handler.target);
    }
    return targets;
}

} // namespace kvx
