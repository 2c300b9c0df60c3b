// Operators of expression nodes: source text, binding strength, and the
// operators that negate or mirror a comparison.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvx {

// The values index kOperators, so a new operator needs a row at the same position. Their order
// says nothing about binding: OP_STRICT_EQUAL (24) comes after OP_CONDITIONAL (23) yet binds
// tighter, 8 against 14.
enum OperatorCode : uint8_t {
    // Its row has empty text and precedence 0, so by number it binds tighter than every real
    // operator.
    OP_NONE = 0,
    OP_INCREMENT = 1,
    OP_DECREMENT = 2,
    OP_NOT = 3,
    OP_MULTIPLY = 4,
    OP_DIVIDE = 5,
    OP_MODULO = 6,
    OP_ADD = 7,
    OP_SUBTRACT = 8,
    OP_SHIFT_LEFT = 9,
    OP_SHIFT_RIGHT = 10,
    OP_SHIFT_RIGHT_UNSIGNED = 11,
    OP_LESS = 12,
    OP_LESS_EQUAL = 13,
    OP_GREATER = 14,
    OP_GREATER_EQUAL = 15,
    OP_EQUAL = 16,
    OP_NOT_EQUAL = 17,
    OP_BIT_AND = 18,
    OP_BIT_XOR = 19,
    OP_BIT_OR = 20,
    OP_LOGICAL_AND = 21,
    OP_LOGICAL_OR = 22,
    OP_CONDITIONAL = 23,
    OP_STRICT_EQUAL = 24,
    OP_STRICT_NOT_EQUAL = 25,
    OP_INSTANCEOF = 26,
    // At precedence 255, every other row binds tighter than the assignment.
    OP_ASSIGN = 27,
    // From here to OP_STRING_LESS_EQUAL the operators are written as words ("add", "eq", "lt").
    // Their order differs from the symbol forms: equality comes first, and greater stands before
    // less.
    OP_STRING_ADD = 28,
    OP_STRING_EQUAL = 29,
    OP_STRING_NOT_EQUAL = 30,
    OP_STRING_GREATER = 31,
    OP_STRING_GREATER_EQUAL = 32,
    OP_STRING_LESS = 33,
    OP_STRING_LESS_EQUAL = 34,
    OP_IS = 35,
    OP_IN = 36,
    OP_BIT_NOT = 37,
    OP_AS = 38,
    OP_TYPEOF = 39,
};

// One row of the operator table, constant data shared by all callers.
struct OperatorInfo {
    // Repeats the row's index so that a compile-time check can catch a misplaced row.
    OperatorCode code;
    const char* text;
    // A lower number binds tighter: up to 2 unary, 3 to 13 binary, 14 the
    // conditional, 255 the assignment.
    uint8_t precedence;
    // For OP_LESS this is OP_GREATER_EQUAL: !(a < b) becomes a >= b. An operator without an
    // opposite in the table names itself, so a result equal to the code means there is nothing to
    // negate with.
    OperatorCode negated;  // the operator of the logical opposite
    // For OP_LESS this is OP_GREATER: a < b becomes b > a. Operators other than comparisons name
    // themselves too, so an unchanged code is no proof that the operands may be swapped:
    // OP_SUBTRACT gives OP_SUBTRACT.
    OperatorCode mirrored; // the operator giving the same result with the operands swapped
};

// Indexed by code.
inline constexpr OperatorInfo kOperators[] = {
    {OP_NONE, "", 0, OP_NONE, OP_NONE},
    {OP_INCREMENT, "++", 1, OP_INCREMENT, OP_INCREMENT},
    {OP_DECREMENT, "--", 1, OP_DECREMENT, OP_DECREMENT},
    {OP_NOT, "!", 2, OP_NOT, OP_NOT},
    {OP_MULTIPLY, "*", 3, OP_MULTIPLY, OP_MULTIPLY},
    {OP_DIVIDE, "/", 3, OP_DIVIDE, OP_DIVIDE},
    {OP_MODULO, "%", 3, OP_MODULO, OP_MODULO},
    {OP_ADD, "+", 4, OP_ADD, OP_ADD},
    {OP_SUBTRACT, "-", 4, OP_SUBTRACT, OP_SUBTRACT},
    {OP_SHIFT_LEFT, "<<", 5, OP_SHIFT_LEFT, OP_SHIFT_LEFT},
    {OP_SHIFT_RIGHT, ">>", 5, OP_SHIFT_RIGHT, OP_SHIFT_RIGHT},
    {OP_SHIFT_RIGHT_UNSIGNED, ">>>", 5, OP_SHIFT_RIGHT_UNSIGNED, OP_SHIFT_RIGHT_UNSIGNED},
    {OP_LESS, "<", 6, OP_GREATER_EQUAL, OP_GREATER},
    {OP_LESS_EQUAL, "<=", 6, OP_GREATER, OP_GREATER_EQUAL},
    {OP_GREATER, ">", 6, OP_LESS_EQUAL, OP_LESS},
    {OP_GREATER_EQUAL, ">=", 6, OP_LESS, OP_LESS_EQUAL},
    {OP_EQUAL, "==", 8, OP_NOT_EQUAL, OP_EQUAL},
    {OP_NOT_EQUAL, "!=", 8, OP_EQUAL, OP_NOT_EQUAL},
    {OP_BIT_AND, "&", 9, OP_BIT_AND, OP_BIT_AND},
    {OP_BIT_XOR, "^", 10, OP_BIT_XOR, OP_BIT_XOR},
    {OP_BIT_OR, "|", 11, OP_BIT_OR, OP_BIT_OR},
    {OP_LOGICAL_AND, "&&", 12, OP_LOGICAL_AND, OP_LOGICAL_AND},
    {OP_LOGICAL_OR, "||", 13, OP_LOGICAL_OR, OP_LOGICAL_OR},
    {OP_CONDITIONAL, "?:", 14, OP_CONDITIONAL, OP_CONDITIONAL},
    {OP_STRICT_EQUAL, "===", 8, OP_STRICT_NOT_EQUAL, OP_STRICT_EQUAL},
    {OP_STRICT_NOT_EQUAL, "!==", 8, OP_STRICT_EQUAL, OP_STRICT_NOT_EQUAL},
    {OP_INSTANCEOF, "instanceof", 7, OP_INSTANCEOF, OP_INSTANCEOF},
    {OP_ASSIGN, "=", 255, OP_ASSIGN, OP_ASSIGN},
    {OP_STRING_ADD, "add", 4, OP_STRING_ADD, OP_STRING_ADD},
    {OP_STRING_EQUAL, "eq", 8, OP_STRING_NOT_EQUAL, OP_STRING_EQUAL},
    {OP_STRING_NOT_EQUAL, "ne", 8, OP_STRING_EQUAL, OP_STRING_NOT_EQUAL},
    {OP_STRING_GREATER, "gt", 6, OP_STRING_LESS_EQUAL, OP_STRING_LESS},
    {OP_STRING_GREATER_EQUAL, "ge", 6, OP_STRING_LESS, OP_STRING_LESS_EQUAL},
    {OP_STRING_LESS, "lt", 6, OP_STRING_GREATER_EQUAL, OP_STRING_GREATER},
    {OP_STRING_LESS_EQUAL, "le", 6, OP_STRING_GREATER, OP_STRING_GREATER_EQUAL},
    {OP_IS, "is", 7, OP_IS, OP_IS},
    {OP_IN, "in", 7, OP_IN, OP_IN},
    {OP_BIT_NOT, "~", 2, OP_BIT_NOT, OP_BIT_NOT},
    {OP_AS, "as", 7, OP_AS, OP_AS},
    {OP_TYPEOF, "typeof", 7, OP_TYPEOF, OP_TYPEOF},
};

// Codes outside the table read as OP_NONE's row.
const OperatorInfo& GetOperatorInfo(uint8_t code);
// A code past the table gives 0, the same as OP_NONE.
inline uint8_t OperatorPrecedence(uint8_t code) { return GetOperatorInfo(code).precedence; }
// The view points at a string literal, so it stays valid for the whole run; it is empty for
// OP_NONE and unknown codes.
inline std::string_view OperatorText(uint8_t code) { return GetOperatorInfo(code).text; }

} // namespace kvx
