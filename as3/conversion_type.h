// The type a conversion or coercion instruction gives its value.
#pragma once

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

} // namespace kvx
