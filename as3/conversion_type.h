// The type a conversion or coercion instruction gives its value.
#pragma once

#include "as3/opcode_codes.h"

#include <cstdint>

namespace kvx {

// The type's name; null for other opcodes.
inline const char* ConversionType(uint8_t opcode)
{
    switch (opcode) {
    case 0x70:
    case 0x85: return "String"; // convert_s, coerce_s
    case 0x73:
    case 0x83: return "int"; // convert_i, coerce_i
    case 0x74:
    case 0x88: return "uint"; // convert_u, coerce_u
    case 0x75:
    case 0x84: return "Number"; // convert_d, coerce_d
    case 0x76:
    case 0x81: return "Boolean"; // convert_b, coerce_b
    case 0x82: return "*";       // coerce_a
    default: return nullptr;
    }
}

// convert_* and coerce_*: the value stays the same value (astype may make it null).
inline bool IsConversion(uint8_t opcode)
{
    return opcode == kOpConvertS || (opcode >= kOpConvertI && opcode <= kOpConvertO) ||
           (opcode >= kOpCoerce && opcode <= kOpCoerceO && opcode != kOpAsType && opcode != kOpAsTypeLate);
}

} // namespace kvx
