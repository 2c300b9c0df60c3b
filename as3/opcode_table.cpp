/*
 * Turns an opcode byte into its mnemonic, operand layout, listing form, handler and handler
 * argument, and spells an opcode's name for the listing. A sparse list of rows is checked for
 * order and duplicates, then spread into a dense array with one entry for each byte value. Both
 * steps run in the compiler, so a lookup at run time is one array index with no search and no
 * set-up call. The name function reads the finished table and falls back to the opcode's number
 * where the mnemonic is empty.
 */
#include "as3/opcode_table.h"

#include "script/operand_kinds.h"
#include "script/operator_code.h"
#include "as3/branch_handlers.h"
#include "as3/call_handlers.h"
#include "as3/catch_and_call_handlers.h"
#include "as3/construction_handlers.h"
#include "as3/iteration_handlers.h"
#include "as3/operator_handlers.h"
#include "as3/property_handlers.h"
#include "as3/slot_handlers.h"
#include "as3/stack_handlers.h"

namespace kvx {

namespace {

// One hand-written line of the table. It has no operand layout, because Make() derives that from
// the form and the two so cannot disagree. Rows are initialised by position, so reordering these
// fields means reordering each row.
struct Row {
    // The index of the entry this row fills. As a uint8_t it cannot pass 255, and a larger
    // constant in a row would not compile, since braces refuse a narrowing that loses the value.
    uint8_t code;
    // Views a string literal, which lives as long as the program, so the copy in the finished
    // table stays valid.
    std::string_view mnemonic;
    // Settles both what the listing prints and how the operands are laid out, so it must fit what
    // the handler reads. HandleIsType calls ReadU30(), and its row has kMultiname, which LayoutOf
    // maps to kU30. LayoutOf also gives kU30 for a form it does not name, so a new form with
    // another layout needs its own case there.
    As3ListingForm form;
    As3OpcodeHandler handler;
    // A row that leaves this out passes 0. That suits handlers such as HandleAdd, which never read
    // it, but HandleBinaryOperator and HandlePrefixOperator cast it straight to OperatorCode: a
    // row for them without an operator would still compile and build the wrong expression.
    uint8_t argument = 0;
};

// Keeps the rows beside the functions that check and expand them. Handler and argument work as a
// pair: iflt is HandleBranchIf with OP_LESS, ifnlt is HandleBranchIfNot with the same OP_LESS. The
// argument is not always the whole difference. convert_s and coerce_s both bring VT_STRING to
// HandleConvert, which also looks at the opcode itself before it writes a conversion as a call.
// Before pointing a row at another handler, check what that handler reads besides its operands.
struct As3OpcodeRows {
    using L = As3ListingForm;

    // Every opcode not listed has no mnemonic and no operands; like the
    // instructions only the runtime itself makes, it has no source form.
    static constexpr Row kRows[] = {
        {0x01, "bkpt", L::kNone, &HandleSkipOperands},
        {0x02, "nop", L::kNone, &HandleSkipOperands},
        {0x03, "throw", L::kNone, &HandleThrow},
        {0x04, "getsuper", L::kMultiname, &HandleGetSuper},
        {0x05, "setsuper", L::kMultiname, &HandleSetSuper},
        {0x06, "dxns", L::kHidden, &HandleDefaultXmlNamespace},
        {0x07, "dxnslate", L::kNone, &HandleDefaultXmlNamespaceLate},
        {0x08, "kill", L::kRegister, &HandleKill},
        {0x09, "label", L::kNone, &HandleLabel},
        {0x0C, "ifnlt", L::kBranch, &HandleBranchIfNot, OP_LESS},
        {0x0D, "ifnle", L::kBranch, &HandleBranchIfNot, OP_LESS_EQUAL},
        {0x0E, "ifngt", L::kBranch, &HandleBranchIfNot, OP_GREATER},
        {0x0F, "ifnge", L::kBranch, &HandleBranchIfNot, OP_GREATER_EQUAL},
        {0x10, "jump", L::kBranch, &HandleJump},
        {0x11, "iftrue", L::kBranch, &HandleIfTrue},
        {0x12, "iffalse", L::kBranch, &HandleIfFalse},
        {0x13, "ifeq", L::kBranch, &HandleBranchIf, OP_EQUAL},
        {0x14, "ifne", L::kBranch, &HandleBranchIfNot, OP_EQUAL},
        {0x15, "iflt", L::kBranch, &HandleBranchIf, OP_LESS},
        {0x16, "ifle", L::kBranch, &HandleBranchIf, OP_LESS_EQUAL},
        {0x17, "ifgt", L::kBranch, &HandleBranchIf, OP_GREATER},
        {0x18, "ifge", L::kBranch, &HandleBranchIf, OP_GREATER_EQUAL},
        {0x19, "ifstricteq", L::kBranch, &HandleBranchIf, OP_STRICT_EQUAL},
        {0x1A, "ifstrictne", L::kBranch, &HandleBranchIfNot, OP_STRICT_EQUAL},
        {0x1B, "lookupswitch", L::kLookupSwitch, &HandleLookupSwitch},
        {0x1C, "pushwith", L::kNone, &HandlePushWith},
        {0x1D, "popscope", L::kNone, &HandlePopScope},
        {0x1E, "nextname", L::kNone, &HandleNextName},
        {0x1F, "hasnext", L::kNone, &HandleHasNext},
        {0x20, "pushnull", L::kNone, &HandlePushNull},
        {0x21, "pushundefined", L::kNone, &HandlePushUndefined},
        {0x22, "", L::kHidden, &HandleWithoutSource},
        {0x23, "nextvalue", L::kNone, &HandleNextValue},
        {0x24, "pushbyte", L::kSignedByte, &HandlePushByte},
        {0x25, "pushshort", L::kShort, &HandlePushShort},
        {0x26, "pushtrue", L::kNone, &HandlePushBoolean, 1},
        {0x27, "pushfalse", L::kNone, &HandlePushBoolean, 0},
        {0x28, "pushnan", L::kNone, &HandlePushNaN},
        {0x29, "pop", L::kNone, &HandlePop},
        {0x2A, "dup", L::kNone, &HandleDup},
        {0x2B, "swap", L::kNone, &HandleSwap},
        {0x2C, "pushstring", L::kString, &HandlePushString},
        {0x2D, "pushint", L::kInt, &HandlePushInt},
        {0x2E, "pushuint", L::kUInt, &HandlePushUInt},
        {0x2F, "pushdouble", L::kDouble, &HandlePushDouble},
        {0x30, "pushscope", L::kNone, &HandlePushScope},
        {0x31, "pushnamespace", L::kNamespace, &HandlePushNamespace},
        {0x32, "hasnext2", L::kPair, &HandleHasNext2},
        // Domain memory: the intrinsics of avm2.intrinsics.memory.
        {0x35, "li8", L::kNone, &HandleWithoutSource},
        {0x36, "li16", L::kNone, &HandleWithoutSource},
        {0x37, "li32", L::kNone, &HandleWithoutSource},
        {0x38, "lf32", L::kNone, &HandleWithoutSource},
        {0x39, "lf64", L::kNone, &HandleWithoutSource},
        {0x3A, "si8", L::kNone, &HandleWithoutSource},
        {0x3B, "si16", L::kNone, &HandleWithoutSource},
        {0x3C, "si32", L::kNone, &HandleWithoutSource},
        {0x3D, "sf32", L::kNone, &HandleWithoutSource},
        {0x3E, "sf64", L::kNone, &HandleWithoutSource},
        {0x40, "newfunction", L::kFunction, &HandleNewFunction},
        {0x41, "call", L::kArgumentCount, &HandleCall},
        {0x42, "construct", L::kArgumentCount, &HandleConstruct},
        {0x43, "callmethod", L::kMethodCall, &HandleCallMethod},
        {0x44, "callstatic", L::kMethodCall, &HandleCallMethod},
        {0x45, "callsuper", L::kPropertyCall, &HandleCallProperty, 1},
        {0x46, "callproperty", L::kPropertyCall, &HandleCallProperty},
        {0x47, "returnvoid", L::kNone, &HandleReturnVoid},
        {0x48, "returnvalue", L::kNone, &HandleReturnValue},
        {0x49, "constructsuper", L::kArgumentCount, &HandleConstructSuper},
        {0x4A, "constructprop", L::kPropertyCall, &HandleConstructProp},
        {0x4B, "callsuperid", L::kNone, &HandleWithoutSource},
        {0x4C, "callproplex", L::kPropertyCall, &HandleCallProperty},
        {0x4D, "callinterface", L::kNone, &HandleWithoutSource},
        {0x4E, "callsupervoid", L::kPropertyCall, &HandleCallVoid},
        {0x4F, "callpropvoid", L::kPropertyCall, &HandleCallVoid},
        {0x50, "sxi1", L::kNone, &HandleWithoutSource},
        {0x51, "sxi8", L::kNone, &HandleWithoutSource},
        {0x52, "sxi16", L::kNone, &HandleWithoutSource},
        {0x53, "applytype", L::kTypeArguments, &HandleApplyType},
        {0x55, "newobject", L::kObjectCount, &HandleNewObject},
        {0x56, "newarray", L::kArraySize, &HandleNewArray},
        {0x57, "newactivation", L::kNone, &HandleNewActivation},
        {0x58, "newclass", L::kClass, &HandleNewClass},
        {0x59, "getdescendants", L::kMultiname, &HandleGetDescendants},
        {0x5A, "newcatch", L::kRegister, &HandleNewCatch},
        {0x5D, "findpropstrict", L::kMultiname, &HandleFindProperty},
        {0x5E, "findproperty", L::kMultiname, &HandleFindProperty},
        {0x5F, "finddef", L::kMultiname, &HandleFindDef},
        {0x60, "getlex", L::kMultiname, &HandleGetLex},
        {0x61, "setproperty", L::kMultiname, &HandleSetProperty},
        {0x62, "getlocal", L::kRegister, &HandleGetLocal},
        {0x63, "setlocal", L::kRegister, &HandleSetLocal},
        {0x64, "getglobalscope", L::kNone, &HandleGetGlobalScope},
        {0x65, "getscopeobject", L::kByte, &HandleGetScopeObject},
        {0x66, "getproperty", L::kMultiname, &HandleGetProperty},
        {0x67, "getouterscope", L::kNone, &HandleWithoutSource},
        {0x68, "initproperty", L::kMultiname, &HandleSetProperty},
        {0x6A, "deleteproperty", L::kMultiname, &HandleDeleteProperty},
        {0x6C, "getslot", L::kRegister, &HandleGetSlot},
        {0x6D, "setslot", L::kRegister, &HandleSetSlot},
        {0x6E, "getglobalslot", L::kRegister, &HandleGetGlobalSlot},
        {0x6F, "setglobalslot", L::kRegister, &HandleSetGlobalSlot},
        {0x70, "convert_s", L::kNone, &HandleConvert, VT_STRING},
        {0x71, "esc_xelem", L::kNone, &HandleEscapeXml},
        {0x72, "esc_xattr", L::kNone, &HandleEscapeXml},
        {0x73, "convert_i", L::kNone, &HandleConvert, VT_INTEGER},
        {0x74, "convert_u", L::kNone, &HandleConvert, VT_UINT},
        {0x75, "convert_d", L::kNone, &HandleConvert, VT_DOUBLE},
        {0x76, "convert_b", L::kNone, &HandleConvert, VT_BOOLEAN},
        {0x77, "convert_o", L::kNone, &HandleConvert, VT_OBJECT},
        {0x78, "checkfilter", L::kNone, &HandleCheckFilter},
        {0x80, "coerce", L::kMultiname, &HandleCoerce},
        {0x81, "coerce_b", L::kNone, &HandleConvert, VT_BOOLEAN},
        {0x82, "coerce_a", L::kNone, &HandleConvert, VT_ANY},
        {0x83, "coerce_i", L::kNone, &HandleConvert, VT_INTEGER},
        {0x84, "coerce_d", L::kNone, &HandleConvert, VT_DOUBLE},
        {0x85, "coerce_s", L::kNone, &HandleConvert, VT_STRING},
        {0x86, "astype", L::kMultiname, &HandleAsType},
        {0x87, "astypelate", L::kNone, &HandleBinaryOperator, OP_AS},
        {0x88, "coerce_u", L::kNone, &HandleConvert, VT_UINT},
        {0x89, "coerce_o", L::kNone, &HandleConvert, VT_OBJECT},
        {0x90, "negate", L::kNone, &HandlePrefixOperator, OP_SUBTRACT},
        {0x91, "increment", L::kNone, &HandleIncrement},
        {0x92, "inclocal", L::kRegister, &HandleIncLocal},
        {0x93, "decrement", L::kNone, &HandleDecrement},
        {0x94, "declocal", L::kRegister, &HandleDecLocal},
        {0x95, "typeof", L::kNone, &HandleTypeOf},
        {0x96, "not", L::kNone, &HandlePrefixOperator, OP_NOT},
        {0x97, "bitnot", L::kNone, &HandlePrefixOperator, OP_BIT_NOT},
        {0x9A, "concat", L::kNone, &HandleWithoutSource},
        {0x9B, "add_d", L::kNone, &HandleAdd},
        {0xA0, "add", L::kNone, &HandleAdd},
        {0xA1, "subtract", L::kNone, &HandleSubtract},
        {0xA2, "multiply", L::kNone, &HandleBinaryOperator, OP_MULTIPLY},
        {0xA3, "divide", L::kNone, &HandleBinaryOperator, OP_DIVIDE},
        {0xA4, "modulo", L::kNone, &HandleBinaryOperator, OP_MODULO},
        {0xA5, "lshift", L::kNone, &HandleBinaryOperator, OP_SHIFT_LEFT},
        {0xA6, "rshift", L::kNone, &HandleBinaryOperator, OP_SHIFT_RIGHT},
        {0xA7, "urshift", L::kNone, &HandleBinaryOperator, OP_SHIFT_RIGHT_UNSIGNED},
        {0xA8, "bitand", L::kNone, &HandleBinaryOperator, OP_BIT_AND},
        {0xA9, "bitor", L::kNone, &HandleBinaryOperator, OP_BIT_OR},
        {0xAA, "bitxor", L::kNone, &HandleBinaryOperator, OP_BIT_XOR},
        {0xAB, "equals", L::kNone, &HandleBinaryOperator, OP_EQUAL},
        {0xAC, "strictequals", L::kNone, &HandleBinaryOperator, OP_STRICT_EQUAL},
        {0xAD, "lessthan", L::kNone, &HandleBinaryOperator, OP_LESS},
        {0xAE, "lessequals", L::kNone, &HandleBinaryOperator, OP_LESS_EQUAL},
        {0xAF, "greaterthan", L::kNone, &HandleBinaryOperator, OP_GREATER},
        {0xB0, "greaterequals", L::kNone, &HandleBinaryOperator, OP_GREATER_EQUAL},
        {0xB1, "instanceof", L::kNone, &HandleBinaryOperator, OP_INSTANCEOF},
        {0xB2, "istype", L::kMultiname, &HandleIsType},
        {0xB3, "istypelate", L::kNone, &HandleBinaryOperator, OP_IS},
        {0xB4, "in", L::kNone, &HandleBinaryOperator, OP_IN},
        {0xC0, "increment_i", L::kNone, &HandleIncrement},
        {0xC1, "decrement_i", L::kNone, &HandleDecrement},
        {0xC2, "inclocal_i", L::kRegister, &HandleIncLocal},
        {0xC3, "declocal_i", L::kRegister, &HandleDecLocal},
        {0xC4, "negate_i", L::kNone, &HandlePrefixOperator, OP_SUBTRACT},
        {0xC5, "add_i", L::kNone, &HandleAdd},
        {0xC6, "subtract_i", L::kNone, &HandleSubtract},
        {0xC7, "multiply_i", L::kNone, &HandleBinaryOperator, OP_MULTIPLY},
        {0xD0, "getlocal <0>", L::kNone, &HandleGetLocalN, 0},
        {0xD1, "getlocal <1>", L::kNone, &HandleGetLocalN, 1},
        {0xD2, "getlocal <2>", L::kNone, &HandleGetLocalN, 2},
        {0xD3, "getlocal <3>", L::kNone, &HandleGetLocalN, 3},
        {0xD4, "setlocal <0>", L::kNone, &HandleSetLocalN, 0},
        {0xD5, "setlocal <1>", L::kNone, &HandleSetLocalN, 1},
        {0xD6, "setlocal <2>", L::kNone, &HandleSetLocalN, 2},
        {0xD7, "setlocal <3>", L::kNone, &HandleSetLocalN, 3},
        {0xEE, "abs_jump", L::kAbsJump, &HandleWithoutSource},
        {0xEF, "debug", L::kDebug, &HandleSkipOperands},
        {0xF0, "debugline", L::kLineNumber, &HandleSkipOperands},
        {0xF1, "debugfile", L::kString, &HandleSkipOperands},
        {0xF2, "bkptline", L::kLineNumber, &HandleSkipOperands},
        {0xF3, "timestamp", L::kNone, &HandleSkipOperands},
        {0xF5, "verifypass", L::kNone, &HandleWithoutSource},
        {0xF6, "alloc", L::kNone, &HandleWithoutSource},
        {0xF7, "mark", L::kNone, &HandleWithoutSource},
        {0xF8, "wb", L::kNone, &HandleWithoutSource},
        {0xF9, "prologue", L::kNone, &HandleWithoutSource},
        {0xFA, "sendenter", L::kNone, &HandleWithoutSource},
        {0xFB, "doubletoatom", L::kNone, &HandleWithoutSource},
        {0xFC, "sweep", L::kNone, &HandleWithoutSource},
        {0xFD, "codegenop", L::kNone, &HandleWithoutSource},
        {0xFE, "verifyop", L::kNone, &HandleWithoutSource},
        {0xFF, "decode", L::kNone, &HandleWithoutSource},
    };

    // Works in two passes, defaults first and rows second; the other way round, the defaults would
    // wipe out the rows' handlers. Row order does not matter here, since each row goes to the slot
    // its code names, but of two rows with the same code the later would win.
    static constexpr std::array<As3OpcodeInfo, 256> Make()
    {
        std::array<As3OpcodeInfo, 256> table{};
        // Replaces the null handler each entry starts with, so an opcode without a row, such as
        // 0x00 or 0x5B, still has a function to call.
        for (As3OpcodeInfo& info : table) info.handler = &HandleWithoutSource;
        // Overwrites the whole entry, in the member order of As3OpcodeInfo, which puts the layout
        // before the form. For pushbyte, LayoutOf(kSignedByte) gives kU8, so entry 0x24 holds
        // "pushbyte", kU8, kSignedByte, HandlePushByte and argument 0.
        for (const Row& row : kRows) table[row.code] = {row.mnemonic, LayoutOf(row.form), row.form, row.handler, row.argument};
        return table;
    }

    // Comparing neighbours is enough: if each code is greater than the one before it, none can
    // occur twice anywhere. Gaps are allowed, so 0x09 followed by 0x0C passes, while 0x0C followed
    // by 0x0C or 0x0B fails.
    static constexpr bool RowsAscendOnce()
    {
        // Starts at the second row because each step looks back at i - 1.
        for (size_t i = 1; i < std::size(kRows); ++i)
            if (kRows[i - 1].code >= kRows[i].code) return false;
        return true;
    }
};

} // namespace

// Stands outside the struct because its member functions can be used in a constant expression only
// once the class is complete. A repeated code stops the build here instead of silently replacing
// the earlier row.
static_assert(As3OpcodeRows::RowsAscendOnce(), "one row per opcode, in opcode order");

// With constinit the build fails if Make() cannot be evaluated by the compiler, so the table is
// filled before any run-time initialiser can read it. A const at namespace scope is local to its
// file by default; the extern declaration in the header is what lets other files link to this one.
constinit const std::array<As3OpcodeInfo, 256> As3OpcodeTable = As3OpcodeRows::Make();

// Adds to the end of out and keeps what is already there. Any uint8_t is a valid index, so no
// range check is needed. The mnemonics of the short register forms contain a space and angle
// brackets, which go in unescaped.
void AppendAs3OpcodeName(std::string& out, uint8_t opcode)
{
    out += "_as3_";
    // The mnemonic is empty for opcodes without a row and for 0x22, whose row is there for its
    // hidden operand. Both go on to the numeric form, so no opcode is left with the bare prefix.
    if (const std::string_view mnemonic = As3OpcodeTable[opcode].mnemonic; !mnemonic.empty()) {
        out += mnemonic;
        return;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "OP_0x";
    // High digit first. The shift and the mask each give 0 to 15, which stays within the sixteen
    // digits. For 0x5B they give 5 and 11, so the name ends in 5B; 0x0A keeps its leading zero.
    out += kHex[opcode >> 4];
    out += kHex[opcode & 0x0F];
}

} // namespace kvx
