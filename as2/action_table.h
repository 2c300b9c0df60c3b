// The action table of the ActionScript 1/2 decoder: handler, name and p-code
// operand printer per action code, all built from As2NamedActions.
#pragma once

#include "as2/action_context.h"
#include "as2/pcode_listing.h"
#include "script/operator_code.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace kvx {

// The one form of every action handler: it runs with pc at the first
// payload byte of the current action; the loop moves pc to the end of the
// payload afterwards, whatever the handler read.
using ActionHandler = void (*)(ActionContext& cx);

// Appends an action's operands to its p-code line; runs with pc at the
// first payload byte, like a handler.
using ListingOperands = void (*)(ActionContext& cx, ListingState& listing, CSWFStatement& line);

struct As2ActionInfo {
    uint8_t code;
    const char* name;
    // Null for an action not decoded into statements: it runs the empty default.
    ActionHandler handler;
    // Null for an action whose p-code line shows no operands.
    ListingOperands listOperands = nullptr;
};

// Every named action, in code order. The tables below are built from it.
std::span<const As2ActionInfo> As2NamedActions();

// 256 handlers indexed by action code; codes without their own handler share the empty one.
const std::array<ActionHandler, 256>& As2ActionTable();

// 256 operand printers of the p-code listing indexed by action code; null
// for codes whose line shows no operands.
const std::array<ListingOperands, 256>& As2ListingTable();

// 256 names indexed by action code; "_unknown" for codes without a name.
const std::array<std::string_view, 256>& As2ActionNames();

// Actions that combine operands with an operator.
struct As2OperatorAction {
    uint8_t code;
    OperatorCode op;
    bool unary;
    // Binary: the SWF 4 operators, whose string operands print unquoted.
    // Unary: the operator stands before its operand.
    bool unquoteOrPrefix;
};

inline constexpr As2OperatorAction kAs2OperatorActions[] = {
    {0x0A, OP_ADD, false, true},
    {0x0B, OP_SUBTRACT, false, true},
    {0x0C, OP_MULTIPLY, false, true},
    {0x0D, OP_DIVIDE, false, true},
    {0x0E, OP_EQUAL, false, true},
    {0x0F, OP_LESS, false, true},
    {0x10, OP_LOGICAL_AND, false, true},
    {0x11, OP_LOGICAL_OR, false, true},
    {0x12, OP_NOT, true, true},
    {0x13, OP_STRING_EQUAL, false, false},
    {0x21, OP_STRING_ADD, false, false},
    {0x29, OP_STRING_LESS, false, false},
    {0x3F, OP_MODULO, false, false},
    {0x47, OP_ADD, false, false},
    {0x48, OP_LESS, false, false},
    {0x49, OP_EQUAL, false, false},
    {0x50, OP_INCREMENT, true, true},
    {0x51, OP_DECREMENT, true, true},
    {0x54, OP_INSTANCEOF, false, false},
    {0x60, OP_BIT_AND, false, false},
    {0x61, OP_BIT_OR, false, false},
    {0x62, OP_BIT_XOR, false, false},
    {0x63, OP_SHIFT_LEFT, false, false},
    {0x64, OP_SHIFT_RIGHT, false, false},
    {0x65, OP_SHIFT_RIGHT_UNSIGNED, false, false},
    {0x66, OP_STRICT_EQUAL, false, false},
    {0x67, OP_GREATER, false, false},
    {0x68, OP_STRING_GREATER, false, false},
};

// Actions whose result reads as a call of a built-in function.
struct As2FunctionStyleAction {
    uint8_t code;
    const char* name;
    // kCountFromOperand: a first popped operand gives the count.
    int arguments;
    // The first popped argument is the first in the text.
    bool firstPoppedFirst;
};

inline constexpr int kCountFromOperand = -1;

inline constexpr As2FunctionStyleAction kAs2FunctionStyleActions[] = {
    {0x14, "length", 1, true},
    {0x15, "substring", 3, false},
    {0x18, "int", 1, true},
    {0x2D, "FLCmd", kCountFromOperand, true},
    {0x30, "random", 1, true},
    {0x31, "mblength", 1, true},
    {0x32, "ord", 1, true},
    {0x33, "chr", 1, true},
    {0x34, "getTimer", 0, true},
    {0x35, "mbsubstring", 3, false},
    {0x36, "mbord", 1, true},
    {0x37, "mbchr", 1, true},
    {0x44, "typeof", 1, true},
    {0x45, "targetPath", 1, true},
    {0x4A, "Number", 1, true},
    {0x4B, "String", 1, true},
};

// Actions that read as a statement calling a built-in function: name (arguments);
struct As2CallStatementAction {
    uint8_t code;
    const char* name;
    uint8_t arguments;
};

inline constexpr As2CallStatementAction kAs2CallStatementActions[] = {
    {0x04, "nextFrame", 0},
    {0x05, "prevFrame", 0},
    {0x06, "play", 0},
    {0x07, "stop", 0},
    {0x08, "toggleHighQuality", 0},
    {0x09, "stopAllSounds", 0},
    {0x25, "removeMovieClip", 1},
    {0x26, "trace", 1},
    {0x28, "stopDrag", 0},
};

// The row of an action code in one of the tables above; null when it has none.
template <typename Row, size_t N>
const Row* FindActionRow(const Row (&rows)[N], uint8_t code)
{
    const Row* row = std::find_if(std::begin(rows), std::end(rows), [code](const Row& r) { return r.code == code; });
    return row == std::end(rows) ? nullptr : row;
}

// Movie-clip property names by GetProperty/SetProperty property number.
inline constexpr std::array<std::string_view, 22> As2PropertyNames = {
    "_x",         "_y",           "_xscale",    "_yscale",     "_currentframe", "_totalframes",
    "_alpha",     "_visible",     "_width",     "_height",     "_rotation",     "_target",
    "_framesloaded", "_name",     "_droptarget", "_url",       "_highquality",  "_focusrect",
    "_soundbuftime", "_quality",  "_xmouse",    "_ymouse",
};

} // namespace kvx
