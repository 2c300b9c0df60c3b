// Opcodes and statement codes the decompiler's passes name, and the kinds of
// constant that name a namespace: declared once for every pass.
#pragma once

#include <cstdint>

namespace kvx {

inline constexpr uint8_t kOpNop = 0x02;
inline constexpr uint8_t kOpThrow = 0x03;
inline constexpr uint8_t kOpSetSuper = 0x05;
inline constexpr uint8_t kOpKill = 0x08;
inline constexpr uint8_t kOpLabel = 0x09;
inline constexpr uint8_t kOpFirstBranch = 0x0C;  // ifnlt; the branches, jump among them, run to ifstrictne
inline constexpr uint8_t kOpJump = 0x10;
inline constexpr uint8_t kOpIfTrue = 0x11;
inline constexpr uint8_t kOpIfFalse = 0x12;
inline constexpr uint8_t kOpIfStrictEq = 0x19;
inline constexpr uint8_t kOpLastBranch = 0x1A;
inline constexpr uint8_t kOpLookupSwitch = 0x1B;
inline constexpr uint8_t kOpPushWith = 0x1C;
inline constexpr uint8_t kOpPushNull = 0x20;
inline constexpr uint8_t kOpPushUndefined = 0x21;
inline constexpr uint8_t kOpPushByte = 0x24;
inline constexpr uint8_t kOpPushShort = 0x25;
inline constexpr uint8_t kOpPushFalse = 0x27;
inline constexpr uint8_t kOpPushNaN = 0x28;
inline constexpr uint8_t kOpPop = 0x29;
inline constexpr uint8_t kOpDup = 0x2A;
inline constexpr uint8_t kOpSwap = 0x2B;
inline constexpr uint8_t kOpPopScope = 0x1D;
inline constexpr uint8_t kOpNewObject = 0x55;
inline constexpr uint8_t kOpPushString = 0x2C;  // pushstring, pushint, pushuint, pushdouble
inline constexpr uint8_t kOpPushDouble = 0x2F;
inline constexpr uint8_t kOpPushScope = 0x30;
inline constexpr uint8_t kOpHasNext2 = 0x32;
inline constexpr uint8_t kOpReturnVoid = 0x47;
inline constexpr uint8_t kOpReturnValue = 0x48;
inline constexpr uint8_t kOpConstructSuper = 0x49;
inline constexpr uint8_t kOpCallSuperVoid = 0x4E;
inline constexpr uint8_t kOpCallPropVoid = 0x4F;
inline constexpr uint8_t kOpNewActivation = 0x57;
inline constexpr uint8_t kOpNewFunction = 0x40;
inline constexpr uint8_t kOpCall = 0x41;
inline constexpr uint8_t kOpFindPropStrict = 0x5D;
inline constexpr uint8_t kOpFindProperty = 0x5E;
inline constexpr uint8_t kOpGetLex = 0x60;
inline constexpr uint8_t kOpSetProperty = 0x61;
inline constexpr uint8_t kOpGetLocal = 0x62;
inline constexpr uint8_t kOpSetLocal = 0x63;
inline constexpr uint8_t kOpGetGlobalScope = 0x64;
inline constexpr uint8_t kOpGetScopeObject = 0x65;
inline constexpr uint8_t kOpGetProperty = 0x66;
inline constexpr uint8_t kOpInitProperty = 0x68;
inline constexpr uint8_t kOpSetSlot = 0x6D;
inline constexpr uint8_t kOpSetGlobalSlot = 0x6F;
inline constexpr uint8_t kOpConvertS = 0x70;
inline constexpr uint8_t kOpEscapeXmlAttribute = 0x72;
inline constexpr uint8_t kOpConvertI = 0x73;  // convert_i, _u, _d, _b, _o
inline constexpr uint8_t kOpConvertD = 0x75;
inline constexpr uint8_t kOpConvertB = 0x76;
inline constexpr uint8_t kOpConvertO = 0x77;
inline constexpr uint8_t kOpCoerce = 0x80;
inline constexpr uint8_t kOpCoerceA = 0x82;
inline constexpr uint8_t kOpAsType = 0x86;
inline constexpr uint8_t kOpAsTypeLate = 0x87;
inline constexpr uint8_t kOpCoerceO = 0x89;
inline constexpr uint8_t kOpIncrement = 0x91;
inline constexpr uint8_t kOpIncLocal = 0x92;
inline constexpr uint8_t kOpDecrement = 0x93;
inline constexpr uint8_t kOpDecLocal = 0x94;
inline constexpr uint8_t kOpIncrementI = 0xC0;
inline constexpr uint8_t kOpDecrementI = 0xC1;
inline constexpr uint8_t kOpIncLocalI = 0xC2;
inline constexpr uint8_t kOpDecLocalI = 0xC3;
inline constexpr uint8_t kOpGetLocal0 = 0xD0;
inline constexpr uint8_t kOpSetLocal0 = 0xD4;
inline constexpr uint8_t kOpSetLocal3 = 0xD7;
inline constexpr uint8_t kOpDebug = 0xEF;
inline constexpr uint8_t kOpDebugLine = 0xF0;
inline constexpr uint8_t kOpDebugFile = 0xF1;

// Control never falls through past this instruction.
inline bool EndsStraightLine(uint8_t opcode)
{
    return opcode == kOpJump || opcode == kOpLookupSwitch || opcode == kOpThrow || opcode == kOpReturnVoid ||
           opcode == kOpReturnValue;
}

// The code of a statement that opens or closes a block (try, catch, finally).
inline constexpr uint16_t kBlockCode = 2;
// Statements are coded by the opcode that made them: a store to a register,
// a store to a property.
inline constexpr uint16_t kStoreCode = kOpSetLocal;
inline constexpr uint16_t kSetPropertyCode = kOpSetProperty;
// A jump instruction's length: the opcode and its s24 offset.
inline constexpr int64_t kJumpSize = 4;

// The constant kinds of a namespace: explicit, plain, package, package
// internal, protected, static protected, private.
inline constexpr uint8_t kExplicitNamespace = 0x08;
inline bool IsNamespaceConstant(uint8_t kind) { return kind == 0x08 || kind == 0x05 || (kind >= 0x16 && kind <= 0x1A); }
// The kinds a namespace the code declares can have: explicit, or package
// internal under the compiler's own URI when declared without one.
inline bool IsUserNamespaceKind(uint8_t kind) { return kind == kExplicitNamespace || kind == 0x17; }

} // namespace kvx
