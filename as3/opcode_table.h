// The ActionScript 3 instruction set as the decompiler reads it: one row per
// opcode with its mnemonic, the operands that follow it and its handler.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CAS3Decompiler;

using As3OpcodeHandler = void (CAS3Decompiler::*)();

// The operands after the opcode byte.
enum class As3Operands : uint8_t {
    kNone,
    kU8,
    kU30,
    kU30U30,
    kS24,
    kLookupSwitch,  // s24 default, u30 case count, count + 1 s24 case offsets
    kDebug,         // u8, u30, u8, u30
};

struct As3OpcodeInfo {
    std::string_view mnemonic;  // "" for an opcode without one
    As3Operands operands = As3Operands::kNone;
    As3OpcodeHandler handler = nullptr;
    // What the shared handlers tell their opcodes apart by: the operator of
    // an operator or comparison, the value type of a conversion, the register
    // of a short register form.
    uint8_t argument = 0;
};

// Indexed by opcode; filled at compile time.
extern const std::array<As3OpcodeInfo, 256> As3OpcodeTable;

// The listing name: "_as3_" + mnemonic, or "_as3_OP_0x" + two upper-case hex digits.
std::string GetAs3OpcodeName(uint8_t opcode);
