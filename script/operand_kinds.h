// Value types and flags of expression nodes, shared by both decompilers.
#pragma once

#include <cstdint>

namespace kvx {

enum OperandValueType : uint8_t {
    VT_STRING = 0,
    VT_FLOAT = 1,
    VT_NULL = 2,
    VT_UNDEFINED = 3,
    VT_REGISTER = 4,
    VT_BOOLEAN = 5,
    VT_DOUBLE = 6,
    VT_INTEGER = 7,
    VT_CONSTANT8 = 8,
    VT_CONSTANT16 = 9,
    VT_UINT = 10,
    VT_ANY = 11,
    VT_ARRAY = 12,
    VT_NEXT_NAME = 13,
    VT_TYPED = 14,
    // 15 is not used.
    VT_OBJECT = 16,
};

struct OperandValueTypeInfo {
    OperandValueType type;
    const char* name;     // null for the unused value
    const char* typeName; // the script type of a plain literal of this type; null: the node's own type name
};

// Indexed by value.
inline constexpr OperandValueTypeInfo kOperandValueTypes[] = {
    {VT_STRING, "VT_STRING", "String"},
    {VT_FLOAT, "VT_FLOAT", "*"},
    {VT_NULL, "VT_NULL", "String"},
    {VT_UNDEFINED, "VT_UNDEFINED", "Number"},
    {VT_REGISTER, "VT_REGISTER", "*"},
    {VT_BOOLEAN, "VT_BOOLEAN", "Boolean"},
    {VT_DOUBLE, "VT_DOUBLE", "Number"},
    {VT_INTEGER, "VT_INTEGER", "int"},
    {VT_CONSTANT8, "VT_CONSTANT8", "*"},
    {VT_CONSTANT16, "VT_CONSTANT16", "*"},
    {VT_UINT, "VT_UINT", "uint"},
    {VT_ANY, "VT_ANY", "*"},
    {VT_ARRAY, "VT_ARRAY", "Array"},
    {VT_NEXT_NAME, "VT_NEXT_NAME", "*"},
    {VT_TYPED, "VT_TYPED", nullptr},
    {OperandValueType{15}, nullptr, "*"},
    {VT_OBJECT, "VT_OBJECT", "*"},
};

// 0 means a plain value: a literal or a plain name.
enum OperandFlags : uint16_t {
    OF_NAME = 0x0001,
    OF_EXPRESSION = 0x0002,
    OF_SIDE_EFFECT = 0x0004,
    OF_FUNCTION_LITERAL = 0x0008,
    OF_ENUMERATION = 0x0010,
    OF_LOCAL_REGISTER = 0x0020,
    OF_NAMED_REGISTER = 0x0040,
    OF_MEMBER_PATH = 0x0080,
    OF_UNDECLARED = 0x0100,
    // A value of the compiler's own set-up of a class (accessor properties,
    // member flags): no source line shows it.
    OF_CLASS_SETUP = 0x0200,
    // ActionScript 3: the objects newactivation and newcatch make, the
    // runtime's scopes for closure and catch variables, never shown.
    OF_ACTIVATION = 0x0400,
    OF_CATCH_SCOPE = 0x0800,
    OF_SCOPE_OBJECT = 0x8000,
};

struct OperandFlagInfo {
    OperandFlags flag;
    const char* name;
};

inline constexpr OperandFlagInfo kOperandFlags[] = {
    {OF_NAME, "OF_NAME"},
    {OF_EXPRESSION, "OF_EXPRESSION"},
    {OF_SIDE_EFFECT, "OF_SIDE_EFFECT"},
    {OF_FUNCTION_LITERAL, "OF_FUNCTION_LITERAL"},
    {OF_ENUMERATION, "OF_ENUMERATION"},
    {OF_LOCAL_REGISTER, "OF_LOCAL_REGISTER"},
    {OF_NAMED_REGISTER, "OF_NAMED_REGISTER"},
    {OF_MEMBER_PATH, "OF_MEMBER_PATH"},
    {OF_UNDECLARED, "OF_UNDECLARED"},
    {OF_CLASS_SETUP, "OF_CLASS_SETUP"},
    {OF_ACTIVATION, "OF_ACTIVATION"},
    {OF_CATCH_SCOPE, "OF_CATCH_SCOPE"},
    {OF_SCOPE_OBJECT, "OF_SCOPE_OBJECT"},
};

} // namespace kvx
