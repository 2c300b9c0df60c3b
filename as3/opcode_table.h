// The ActionScript 3 instruction set as the decompiler reads and lists it:
// one row per opcode with its mnemonic, what its operands are (which gives
// how they are laid out and how the listing prints them) and its handler.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

class AS3MethodContext;

// What an instruction does to the method being decoded.
using As3OpcodeHandler = void (*)(AS3MethodContext&);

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

// What an instruction's operands are, as the p-code listing prints them.
enum class As3ListingForm : uint8_t {
    kNone,
    kHidden,         // u30, not shown
    kRegister,       // u30 register or slot: "<n>"
    kMultiname,      // u30 multiname: its full text
    kBranch,         // s24: "offset: n"
    kLookupSwitch,   // default offset, "(n)[", the case offsets, "]"
    kSignedByte,     // u8 read as a signed value
    kByte,           // u8
    kShort,          // u30 value
    kString,         // u30 string, quoted
    kInt,            // u30 pool integer
    kUInt,           // u30 pool unsigned integer
    kDouble,         // u30 pool double
    kNamespace,      // u30 namespace: its name
    kPair,           // u30, u30: "a, b"
    kFunction,       // u30 method: the nested function's text
    kMethodCall,     // u30 method, u30 argument count
    kPropertyCall,   // u30 multiname, u30 argument count
    kArgumentCount,  // u30: "(param count:n)"
    kTypeArguments,  // u30: "{param count:n}"
    kObjectCount,    // u30: "{object count:n}"
    kArraySize,      // u30: "[array size:n]"
    kClass,          // u30 class: the full text of its name
    kAbsJump,        // u30: "offset: n"
    kDebug,          // u8, u30, u8, u30
    kLineNumber,     // u30: "line number: n"
};

// The wire layout of a listing form.
constexpr As3Operands LayoutOf(As3ListingForm form)
{
    using F = As3ListingForm;
    switch (form) {
    case F::kNone: return As3Operands::kNone;
    case F::kSignedByte:
    case F::kByte: return As3Operands::kU8;
    case F::kBranch: return As3Operands::kS24;
    case F::kLookupSwitch: return As3Operands::kLookupSwitch;
    case F::kDebug: return As3Operands::kDebug;
    case F::kPair:
    case F::kMethodCall:
    case F::kPropertyCall: return As3Operands::kU30U30;
    default: return As3Operands::kU30;
    }
}

struct As3OpcodeInfo {
    std::string_view mnemonic;  // "" for an opcode without one
    As3Operands operands = As3Operands::kNone;
    As3ListingForm listing = As3ListingForm::kNone;
    As3OpcodeHandler handler = nullptr;
    // What the shared handlers tell their opcodes apart by: the operator of
    // an operator or comparison, the value type of a conversion, the register
    // of a short register form.
    uint8_t argument = 0;
};

// Indexed by opcode; filled at compile time.
extern const std::array<As3OpcodeInfo, 256> As3OpcodeTable;

// Appends the listing name: "_as3_" + mnemonic, or "_as3_OP_0x" + two upper-case hex digits.
void AppendAs3OpcodeName(std::string& out, uint8_t opcode);

} // namespace kvx
