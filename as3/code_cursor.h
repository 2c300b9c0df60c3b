// Reads AVM2 instructions from a span of code: reads past the end give zeros
// and leave the cursor at the end.
#pragma once

#include "as3/opcode_table.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kvx {

class CodeCursor {
public:
    CodeCursor(std::span<const uint8_t> code, size_t pc) : code_(code), pc_(pc) {}
    size_t Pc() const { return pc_; }
    bool AtEnd() const { return pc_ >= code_.size(); }
    uint8_t U8() { return pc_ < code_.size() ? code_[pc_++] : (pc_ = code_.size() + 1, 0); }
    uint32_t U30()
    {
        uint32_t result = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = U8();
            result |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        return result;
    }
    int32_t S24()
    {
        const uint32_t bits = U8() | U8() << 8 | U8() << 16;
        return int32_t(bits << 8) >> 8;
    }
    // The operands of an instruction whose layout carries no branch or table.
    void SkipPlainOperands(As3Operands layout)
    {
        switch (layout) {
        case As3Operands::kU8: U8(); break;
        case As3Operands::kU30: U30(); break;
        case As3Operands::kU30U30:
            U30();
            U30();
            break;
        case As3Operands::kDebug:
            U8();
            U30();
            U8();
            U30();
            break;
        default: break;
        }
    }

private:
    std::span<const uint8_t> code_;
    size_t pc_;
};

} // namespace kvx
