// Small builders of expression trees for the tests.
#pragma once

#include "script/code_formatter.h"
#include "script/operand.h"
#include "util/string_util.h"

#include <memory>
#include <string>

namespace kvx {

namespace test {

using OperandPtr = std::unique_ptr<CSWFOperand>;

// A plain value (flags 0): a literal or a plain name.
inline OperandPtr Value(std::string text, OperandValueType type = VT_OBJECT)
{
    auto node = std::make_unique<CSWFOperand>();
    node->valueType = type;
    node->text = std::move(text);
    return node;
}

inline OperandPtr Name(std::string text)
{
    OperandPtr node = Value(CCodeFormatter::GetInstance()->EscapeHtml(text));
    node->flags = OF_NAME;
    return node;
}

// A string literal built from movie text the way the push handler builds it.
inline OperandPtr StringLiteral(const std::string& movieText)
{
    return Value(CCodeFormatter::GetInstance()->EscapeHtml(EscapeStringLiteral(movieText, true)), VT_STRING);
}

inline OperandPtr Binary(OperatorCode op, OperandPtr left, OperandPtr right)
{
    auto node = std::make_unique<CSWFOperand>();
    node->flags = OF_EXPRESSION;
    node->operatorCode = op;
    node->child2 = std::move(left);
    node->child1 = std::move(right);
    node->RebuildText();
    return node;
}

inline OperandPtr Unary(OperatorCode op, OperandPtr operand, bool prefix = true)
{
    auto node = std::make_unique<CSWFOperand>();
    node->flags = OF_EXPRESSION;
    node->operatorCode = op;
    node->prefix = prefix;
    node->child1 = std::move(operand);
    node->RebuildText();
    return node;
}

inline OperandPtr Boolean(bool value, std::string text)
{
    OperandPtr node = Value(std::move(text), VT_BOOLEAN);
    node->SetBool(value);
    return node;
}

inline OperandPtr Register(int32_t number)
{
    OperandPtr node = Value("r:" + std::to_string(number), VT_REGISTER);
    node->SetInt(number);
    return node;
}

} // namespace test

} // namespace kvx
