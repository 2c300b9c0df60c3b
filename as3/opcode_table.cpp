#include "as3/opcode_table.h"

#include "as2/operand_kinds.h"
#include "as2/operator_code.h"
#include "as3/as3_decompiler.h"

namespace {

struct Row {
    uint8_t code;
    std::string_view mnemonic;
    As3Operands operands;
    As3OpcodeHandler handler;
    uint8_t argument = 0;
};

} // namespace

struct As3OpcodeRows {
    using D = CAS3Decompiler;
    using O = As3Operands;

    // Every opcode not listed has no mnemonic, no operands, and does nothing.
    static constexpr Row kRows[] = {
        {0x01, "bkpt", O::kNone, &D::HandleSkipOperands},
        {0x02, "nop", O::kNone, &D::HandleSkipOperands},
        {0x03, "throw", O::kNone, &D::HandlePending},
        {0x04, "getsuper", O::kU30, &D::HandleGetSuper},
        {0x05, "setsuper", O::kU30, &D::HandleSetSuper},
        {0x06, "dxns", O::kU30, &D::HandleDefaultXmlNamespace},
        {0x07, "dxnslate", O::kNone, &D::HandleDefaultXmlNamespaceLate},
        {0x08, "kill", O::kU30, &D::HandleKill},
        {0x09, "label", O::kNone, &D::HandlePending},
        {0x0C, "ifnlt", O::kS24, &D::HandleBranchIfNot, OP_LESS},
        {0x0D, "ifnle", O::kS24, &D::HandleBranchIfNot, OP_LESS_EQUAL},
        {0x0E, "ifngt", O::kS24, &D::HandleBranchIfNot, OP_GREATER},
        {0x0F, "ifnge", O::kS24, &D::HandleBranchIfNot, OP_GREATER_EQUAL},
        {0x10, "jump", O::kS24, &D::HandleJump},
        {0x11, "iftrue", O::kS24, &D::HandleIfTrue},
        {0x12, "iffalse", O::kS24, &D::HandleIfFalse},
        {0x13, "ifeq", O::kS24, &D::HandleBranchIf, OP_EQUAL},
        {0x14, "ifne", O::kS24, &D::HandleBranchIfNot, OP_EQUAL},
        {0x15, "iflt", O::kS24, &D::HandleBranchIf, OP_LESS},
        {0x16, "ifle", O::kS24, &D::HandleBranchIf, OP_LESS_EQUAL},
        {0x17, "ifgt", O::kS24, &D::HandleBranchIf, OP_GREATER},
        {0x18, "ifge", O::kS24, &D::HandleBranchIf, OP_GREATER_EQUAL},
        {0x19, "ifstricteq", O::kS24, &D::HandleBranchIf, OP_STRICT_EQUAL},
        {0x1A, "ifstrictne", O::kS24, &D::HandleBranchIfNot, OP_STRICT_EQUAL},
        {0x1B, "lookupswitch", O::kLookupSwitch, &D::HandlePending},
        {0x1C, "pushwith", O::kNone, &D::HandlePushWith},
        {0x1D, "popscope", O::kNone, &D::HandlePopScope},
        {0x1E, "nextname", O::kNone, &D::HandlePending},
        {0x1F, "hasnext", O::kNone, &D::HandlePending},
        {0x20, "pushnull", O::kNone, &D::HandlePushNull},
        {0x21, "pushundefined", O::kNone, &D::HandlePushUndefined},
        {0x22, "", O::kU30, &D::HandleSkipOperands},
        {0x23, "nextvalue", O::kNone, &D::HandlePending},
        {0x24, "pushbyte", O::kU8, &D::HandlePushByte},
        {0x25, "pushshort", O::kU30, &D::HandlePushShort},
        {0x26, "pushtrue", O::kNone, &D::HandlePushBoolean, 1},
        {0x27, "pushfalse", O::kNone, &D::HandlePushBoolean, 0},
        {0x28, "pushnan", O::kNone, &D::HandlePushNaN},
        {0x29, "pop", O::kNone, &D::HandlePop},
        {0x2A, "dup", O::kNone, &D::HandleDup},
        {0x2B, "swap", O::kNone, &D::HandleSwap},
        {0x2C, "pushstring", O::kU30, &D::HandlePushString},
        {0x2D, "pushint", O::kU30, &D::HandlePushInt},
        {0x2E, "pushuint", O::kU30, &D::HandlePushUInt},
        {0x2F, "pushdouble", O::kU30, &D::HandlePushDouble},
        {0x30, "pushscope", O::kNone, &D::HandlePushScope},
        {0x31, "pushnamespace", O::kU30, &D::HandlePushNamespace},
        {0x32, "hasnext2", O::kU30U30, &D::HandlePending},
        {0x40, "newfunction", O::kU30, &D::HandleNewFunction},
        {0x41, "call", O::kU30, &D::HandleCall},
        {0x42, "construct", O::kU30, &D::HandleConstruct},
        {0x43, "callmethod", O::kU30U30, &D::HandleCallMethod},
        {0x44, "callstatic", O::kU30U30, &D::HandleCallMethod},
        {0x45, "callsuper", O::kU30U30, &D::HandleCallProperty, 1},
        {0x46, "callproperty", O::kU30U30, &D::HandleCallProperty},
        {0x47, "returnvoid", O::kNone, &D::HandlePending},
        {0x48, "returnvalue", O::kNone, &D::HandlePending},
        {0x49, "constructsuper", O::kU30, &D::HandleConstructSuper},
        {0x4A, "constructprop", O::kU30U30, &D::HandleConstructProp},
        {0x4B, "callsuperid", O::kNone, &D::HandleSkipOperands},
        {0x4C, "callproplex", O::kU30U30, &D::HandleCallProperty},
        {0x4D, "callinterface", O::kNone, &D::HandleSkipOperands},
        {0x4E, "callsupervoid", O::kU30U30, &D::HandleCallVoid},
        {0x4F, "callpropvoid", O::kU30U30, &D::HandleCallVoid},
        {0x53, "applytype", O::kU30, &D::HandleApplyType},
        {0x55, "newobject", O::kU30, &D::HandleNewObject},
        {0x56, "newarray", O::kU30, &D::HandleNewArray},
        {0x57, "newactivation", O::kNone, &D::HandleNewActivation},
        {0x58, "newclass", O::kU30, &D::HandleNewClass},
        {0x59, "getdescendants", O::kU30, &D::HandleGetDescendants},
        {0x5A, "newcatch", O::kU30, &D::HandleNewCatch},
        {0x5D, "findpropstrict", O::kU30, &D::HandleFindProperty},
        {0x5E, "findproperty", O::kU30, &D::HandleFindProperty},
        {0x5F, "finddef", O::kU30, &D::HandleFindDef},
        {0x60, "getlex", O::kU30, &D::HandleGetLex},
        {0x61, "setproperty", O::kU30, &D::HandleSetProperty},
        {0x62, "getlocal", O::kU30, &D::HandleGetLocal},
        {0x63, "setlocal", O::kU30, &D::HandleSetLocal},
        {0x64, "getglobalscope", O::kNone, &D::HandleGetGlobalScope},
        {0x65, "getscopeobject", O::kU8, &D::HandleGetScopeObject},
        {0x66, "getproperty", O::kU30, &D::HandleGetProperty},
        {0x67, "getouterscope", O::kNone, &D::HandleSkipOperands},
        {0x68, "initproperty", O::kU30, &D::HandleSetProperty},
        {0x6A, "deleteproperty", O::kU30, &D::HandleDeleteProperty},
        {0x6C, "getslot", O::kU30, &D::HandleGetSlot},
        {0x6D, "setslot", O::kU30, &D::HandleSetSlot},
        {0x6E, "getglobalslot", O::kU30, &D::HandleGetGlobalSlot},
        {0x6F, "setglobalslot", O::kU30, &D::HandleSetGlobalSlot},
        {0x70, "convert_s", O::kNone, &D::HandleConvert, VT_STRING},
        {0x71, "esc_xelem", O::kNone, &D::HandleSkipOperands},
        {0x72, "esc_xattr", O::kNone, &D::HandleSkipOperands},
        {0x73, "convert_i", O::kNone, &D::HandleConvert, VT_INTEGER},
        {0x74, "convert_u", O::kNone, &D::HandleConvert, VT_UINT},
        {0x75, "convert_d", O::kNone, &D::HandleConvert, VT_DOUBLE},
        {0x76, "convert_b", O::kNone, &D::HandleConvert, VT_BOOLEAN},
        {0x77, "convert_o", O::kNone, &D::HandleConvert, VT_OBJECT},
        {0x78, "checkfilter", O::kNone, &D::HandleSkipOperands},
        {0x80, "coerce", O::kU30, &D::HandleCoerce},
        {0x81, "coerce_b", O::kNone, &D::HandleConvert, VT_BOOLEAN},
        {0x82, "coerce_a", O::kNone, &D::HandleConvert, VT_ANY},
        {0x83, "coerce_i", O::kNone, &D::HandleConvert, VT_INTEGER},
        {0x84, "coerce_d", O::kNone, &D::HandleConvert, VT_DOUBLE},
        {0x85, "coerce_s", O::kNone, &D::HandleConvert, VT_STRING},
        {0x86, "astype", O::kU30, &D::HandleAsType},
        {0x87, "astypelate", O::kNone, &D::HandleBinaryOperator, OP_AS},
        {0x88, "coerce_u", O::kNone, &D::HandleConvert, VT_UINT},
        {0x89, "coerce_o", O::kNone, &D::HandleConvert, VT_OBJECT},
        {0x90, "negate", O::kNone, &D::HandlePrefixOperator, OP_SUBTRACT},
        {0x91, "increment", O::kNone, &D::HandleIncrement},
        {0x92, "inclocal", O::kU30, &D::HandleIncLocal},
        {0x93, "decrement", O::kNone, &D::HandleDecrement},
        {0x94, "declocal", O::kU30, &D::HandleDecLocal},
        {0x95, "typeof", O::kNone, &D::HandleTypeOf},
        {0x96, "not", O::kNone, &D::HandlePrefixOperator, OP_NOT},
        {0x97, "bitnot", O::kNone, &D::HandlePrefixOperator, OP_BIT_NOT},
        {0x9A, "concat", O::kNone, &D::HandleSkipOperands},
        {0x9B, "add_d", O::kNone, &D::HandleAdd},
        {0xA0, "add", O::kNone, &D::HandleAdd},
        {0xA1, "subtract", O::kNone, &D::HandleSubtract},
        {0xA2, "multiply", O::kNone, &D::HandleBinaryOperator, OP_MULTIPLY},
        {0xA3, "divide", O::kNone, &D::HandleBinaryOperator, OP_DIVIDE},
        {0xA4, "modulo", O::kNone, &D::HandleBinaryOperator, OP_MODULO},
        {0xA5, "lshift", O::kNone, &D::HandleBinaryOperator, OP_SHIFT_LEFT},
        {0xA6, "rshift", O::kNone, &D::HandleBinaryOperator, OP_SHIFT_RIGHT},
        {0xA7, "urshift", O::kNone, &D::HandleBinaryOperator, OP_SHIFT_RIGHT_UNSIGNED},
        {0xA8, "bitand", O::kNone, &D::HandleBinaryOperator, OP_BIT_AND},
        {0xA9, "bitor", O::kNone, &D::HandleBinaryOperator, OP_BIT_OR},
        {0xAA, "bitxor", O::kNone, &D::HandleBinaryOperator, OP_BIT_XOR},
        {0xAB, "equals", O::kNone, &D::HandleBinaryOperator, OP_EQUAL},
        {0xAC, "strictequals", O::kNone, &D::HandleBinaryOperator, OP_STRICT_EQUAL},
        {0xAD, "lessthan", O::kNone, &D::HandleBinaryOperator, OP_LESS},
        {0xAE, "lessequals", O::kNone, &D::HandleBinaryOperator, OP_LESS_EQUAL},
        {0xAF, "greaterthan", O::kNone, &D::HandleBinaryOperator, OP_GREATER},
        {0xB0, "greaterequals", O::kNone, &D::HandleBinaryOperator, OP_GREATER_EQUAL},
        {0xB1, "instanceof", O::kNone, &D::HandleBinaryOperator, OP_INSTANCEOF},
        {0xB2, "istype", O::kU30, &D::HandleIsType},
        {0xB3, "istypelate", O::kNone, &D::HandleBinaryOperator, OP_IS},
        {0xB4, "in", O::kNone, &D::HandleBinaryOperator, OP_IN},
        {0xC0, "increment_i", O::kNone, &D::HandleIncrement},
        {0xC1, "decrement_i", O::kNone, &D::HandleDecrement},
        {0xC2, "inclocal_i", O::kU30, &D::HandleIncLocal},
        {0xC3, "declocal_i", O::kU30, &D::HandleDecLocal},
        {0xC4, "negate_i", O::kNone, &D::HandlePrefixOperator, OP_SUBTRACT},
        {0xC5, "add_i", O::kNone, &D::HandleAdd},
        {0xC6, "subtract_i", O::kNone, &D::HandleSubtract},
        {0xC7, "multiply_i", O::kNone, &D::HandleBinaryOperator, OP_MULTIPLY},
        {0xD0, "getlocal <0>", O::kNone, &D::HandleGetLocalN, 0},
        {0xD1, "getlocal <1>", O::kNone, &D::HandleGetLocalN, 1},
        {0xD2, "getlocal <2>", O::kNone, &D::HandleGetLocalN, 2},
        {0xD3, "getlocal <3>", O::kNone, &D::HandleGetLocalN, 3},
        {0xD4, "setlocal <0>", O::kNone, &D::HandleSetLocalN, 0},
        {0xD5, "setlocal <1>", O::kNone, &D::HandleSetLocalN, 1},
        {0xD6, "setlocal <2>", O::kNone, &D::HandleSetLocalN, 2},
        {0xD7, "setlocal <3>", O::kNone, &D::HandleSetLocalN, 3},
        {0xEE, "abs_jump", O::kU30, &D::HandleSkipOperands},
        {0xEF, "debug", O::kDebug, &D::HandleSkipOperands},
        {0xF0, "debugline", O::kU30, &D::HandleSkipOperands},
        {0xF1, "debugfile", O::kU30, &D::HandleSkipOperands},
        {0xF2, "bkptline", O::kU30, &D::HandleSkipOperands},
        {0xF3, "timestamp", O::kNone, &D::HandleSkipOperands},
        {0xF5, "verifypass", O::kNone, &D::HandleSkipOperands},
        {0xF6, "alloc", O::kNone, &D::HandleSkipOperands},
        {0xF7, "mark", O::kNone, &D::HandleSkipOperands},
        {0xF8, "wb", O::kNone, &D::HandleSkipOperands},
        {0xF9, "prologue", O::kNone, &D::HandleSkipOperands},
        {0xFA, "sendenter", O::kNone, &D::HandleSkipOperands},
        {0xFB, "doubletoatom", O::kNone, &D::HandleSkipOperands},
        {0xFC, "sweep", O::kNone, &D::HandleSkipOperands},
        {0xFD, "codegenop", O::kNone, &D::HandleSkipOperands},
        {0xFE, "verifyop", O::kNone, &D::HandleSkipOperands},
        {0xFF, "decode", O::kNone, &D::HandleSkipOperands},
    };

    static constexpr std::array<As3OpcodeInfo, 256> Make()
    {
        std::array<As3OpcodeInfo, 256> table{};
        for (As3OpcodeInfo& info : table) info.handler = &D::HandleSkipOperands;
        for (const Row& row : kRows) table[row.code] = {row.mnemonic, row.operands, row.handler, row.argument};
        return table;
    }

    static constexpr bool RowsAscendOnce()
    {
        for (size_t i = 1; i < std::size(kRows); ++i)
            if (kRows[i - 1].code >= kRows[i].code) return false;
        return true;
    }
};

static_assert(As3OpcodeRows::RowsAscendOnce(), "one row per opcode, in opcode order");

constinit const std::array<As3OpcodeInfo, 256> As3OpcodeTable = As3OpcodeRows::Make();

std::string GetAs3OpcodeName(uint8_t opcode)
{
    const std::string_view mnemonic = As3OpcodeTable[opcode].mnemonic;
    if (!mnemonic.empty()) return "_as3_" + std::string(mnemonic);
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("_as3_OP_0x") + kHex[opcode >> 4] + kHex[opcode & 0x0F];
}
