// One node of an expression tree, holding its finished source text.
#pragma once

#include "script/operand_kinds.h"
#include "script/operator_code.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFStatement;

// May a name begin with this character: a letter, "_" or "$".
bool IsIdentifierStart(char c);
// a.b.C: identifiers joined by dots, nothing computed.
bool IsDottedName(std::string_view text);

class CSWFOperand {
public:
    CSWFOperand() = default;
    // Iterative, so a tree of any depth is freed without deep recursion.
    virtual ~CSWFOperand();

    CSWFOperand(const CSWFOperand&) = delete;
    CSWFOperand& operator=(const CSWFOperand&) = delete;
    // Moves hand a whole tree over without copying it (register sets saved around function bodies).
    CSWFOperand(CSWFOperand&&) noexcept = default;
    CSWFOperand& operator=(CSWFOperand&&) noexcept = default;

    bool IsPlainValue() const { return flags == 0; }
    // A plain literal of a primitive type: written again, it means the same
    // value (an object or array literal would make a new object).
    bool IsConstantLiteral() const;
    // Nothing set since it was made, as a register before anything names it.
    bool IsUnset() const;
    bool IsName() const { return (flags & OF_NAME) != 0; }
    bool IsExpression() const { return (flags & OF_EXPRESSION) != 0; }
    bool HasSideEffect() const { return (flags & OF_SIDE_EFFECT) != 0; }
    bool IsFunctionLiteral() const { return (flags & OF_FUNCTION_LITERAL) != 0; }
    bool IsEnumeration() const { return (flags & OF_ENUMERATION) != 0; }
    bool IsLocalRegister() const { return (flags & OF_LOCAL_REGISTER) != 0; }
    bool IsNamedRegister() const { return (flags & OF_NAMED_REGISTER) != 0; }
    bool IsMemberPath() const { return (flags & OF_MEMBER_PATH) != 0; }
    bool IsUndeclared() const { return (flags & OF_UNDECLARED) != 0; }
    bool IsScopeObject() const { return (flags & OF_SCOPE_OBJECT) != 0; }

    // The 8-byte value: a double whole; a float, integer, unsigned integer,
    // register number or pool index in the low 32 bits; a boolean in the low byte.
    void SetDouble(double d);
    double GetDouble() const;
    void SetFloat(float f);
    float GetFloat() const;
    void SetInt(int32_t i);
    int32_t GetInt() const { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
    void SetUInt(uint32_t u) { value = u; }
    uint32_t GetUInt() const { return static_cast<uint32_t>(value); }
    void SetBool(bool b) { value = b ? 1 : 0; }
    uint8_t GetValueByte() const { return static_cast<uint8_t>(value); }

    // The text as an operand of an operator of the given precedence, in
    // parentheses where it binds more loosely (or as loosely on the right).
    std::string FormatAsOperand(uint8_t parentPrecedence, bool rightSide) const;
    bool NeedsParentheses(uint8_t parentPrecedence, bool rightSide) const;
    // Appends FormatAsOperand's text, no more of it than the expression-text
    // cap can show.
    void AppendAsOperand(std::string& out, uint8_t parentPrecedence, bool rightSide) const;
    // Rebuilds an operator node's text from its children; in HTML mode the
    // operator's "<", ">" and "&" are written as entities.
    void RebuildText();
    // Called as this node becomes the left operand of a `parent` node. A sum
    // under a sum keeps no text: its text is a prefix of its parent's and
    // nothing reads it there, so a chain a + b + c + ... holds its text once
    // instead of once per link (the texts together grew with its square).
    void ReleaseTextUnder(OperatorCode parent);

    // The logical not of a condition. May free `node` and return another.
    static std::unique_ptr<CSWFOperand> Negate(std::unique_ptr<CSWFOperand> node);
    // Normalises a condition: no double negation, no negated comparison, a
    // literal on the right of a comparison. May free `node` and return another.
    // Without `negatesOrder` a negated <, <=, > or >= stays: !(a < b) holds
    // for NaN where a >= b does not.
    static std::unique_ptr<CSWFOperand> Simplify(std::unique_ptr<CSWFOperand> node, bool negatesOrder = true);
    OperatorCode NegatedOperator() const { return GetOperatorInfo(operatorCode).negated; }
    OperatorCode MirroredOperator() const { return GetOperatorInfo(operatorCode).mirrored; }

    // A plain string literal without its quotes; other nodes as they are.
    std::string GetUnquotedText() const;
    // The unquoted text, inside eval() for names and expressions.
    std::string GetEvalText() const;
    // Turns the node into a name: a literal x becomes x, a name x becomes eval(x).
    void MakeName();
    // May the value be written after a dot?
    bool IsIdentifier() const;

    int GetIntValue() const;
    // The script type of a plain literal, "*" when unknown.
    std::string GetTypeName() const;

    // A deep copy, without the argument list.
    std::unique_ptr<CSWFOperand> Clone() const;
    // Copies the source into this node, its children deeply; the argument list stays.
    void Assign(const CSWFOperand& source);
    bool UsesRegister(int n) const;

    OperandValueType valueType = VT_NULL;
    uint16_t flags = 0;
    // Unary operator written before its operand (++x) or after it (x++).
    bool prefix = true;
    uint64_t value = 0;
    std::string text;
    // A unary operator's operand is child1; a binary operator's right operand
    // is child1 and its left operand child2; for "?:" the condition, the true
    // value and the false value.
    std::unique_ptr<CSWFOperand> child1;
    std::unique_ptr<CSWFOperand> child2;
    std::unique_ptr<CSWFOperand> child3;
    OperatorCode operatorCode = OP_NONE;
    // The function statement of a function literal; not owned.
    CSWFStatement* functionStatement = nullptr;
    // Cleared on nodes Simplify has normalised; a raw == marks a case test.
    bool raw = true;
    // The type of a VT_TYPED value.
    std::string typeName;
    // Elements of object and array literals built from ActionScript 3 byte
    // code; the arguments of a call; the object and runtime name of a property read.
    std::vector<std::unique_ptr<CSWFOperand>> arguments;
    // ActionScript 3: the register the value was read from, or that a dup kept
    // it in as well; -1 for none. Tells a compiler's temporaries apart.
    int32_t sourceRegister = -1;
    // ActionScript 3: operands with one number >= 0 are one runtime value
    // (a dup made them); -1 for none. Tells o.x += v from o.x = o.x + v.
    int32_t duplicateGroup = -1;
    // ActionScript 3: new Vector.<T>(n) of a literal n, which compilers fill
    // in order through dup to build the literal new <T>[...]: n, else -1.
    int32_t vectorLength = -1;
    // ActionScript 3: the multiname of a property read, 0 for other values.
    uint32_t propertyMultiname = 0;
    // ActionScript 3: made by increment or decrement, which make a number
    // first, where adding 1 may join strings.
    bool numericStep = false;
    // ActionScript 3: a numeric step of a value not converted to a number
    // first, as compilers make ++x (x++ converts the old value first).
    bool stepFirst = false;
    // ActionScript 3: an increment or decrement not stored yet, which prints
    // as the sum it stands for until a store shows it as x++.
    bool pendingStep = false;
};

} // namespace kvx
