// The expression steps the handlers share: operators, calls of built-in
// functions and argument lists over the operand stack.
#pragma once

#include "as2/action_context.h"
#include "script/operator_code.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx::as2 {

// Pops the right and then the left operand and pushes the operator node;
// unquote makes the SWF 4 string operands plain text.
void BuildBinaryOperation(ActionContext& cx, OperatorCode op, bool unquote);
void BuildUnaryOperation(ActionContext& cx, OperatorCode op, bool prefix);
// A plain statement "name (arguments);" with `count` popped arguments,
// the first popped one last. Missing arguments read "null" and are not
// among the statement's children.
CSWFStatement* AddCallStatement(ActionContext& cx, uint16_t code, std::string_view name, uint32_t count);
// Pushes "name(arguments)"; with popOrder the first popped argument comes first.
void PushCallExpression(ActionContext& cx, std::string_view name, uint32_t count, bool popOrder);
// Appends the texts of `count` popped arguments joined by ", ", a string
// in its colour; missing ones read "null". Built in place: the list may
// be as long as the expression cap.
void AppendArgumentList(ActionContext& cx, std::string& out, uint32_t count, bool popOrder);
// A count taken from an operand, within the element-count cap.
uint32_t CapElementCount(int64_t count);

} // namespace kvx::as2
