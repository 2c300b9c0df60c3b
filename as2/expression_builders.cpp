// The builders through which most handlers make their text.
#include "as2/action_handlers.h"

#include "as2/expression_builders.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/limits.h"

#include <algorithm>

namespace kvx {

namespace {

using Arguments = ActionContext::Arguments;

bool IsPlainString(const CSWFOperand& operand) { return operand.IsPlainValue() && operand.valueType == VT_STRING; }

// Appends one side of an operator: a plain string in its colour.
void AppendSide(std::string& out, const CSWFOperand& operand, uint8_t precedence, bool rightSide)
{
    if (IsPlainString(operand))
        kvx::AppendCapped(out, CCodeFormatter::GetInstance()->Colorize(operand.text, CK_STRING));
    else
        operand.AppendAsOperand(out, precedence, rightSide);
}

// Appends the texts of `count` arguments, the first popped first or last;
// those past the popped ones were missing and read "null". Stops once past
// the expression cap: the caller cuts the text there anyway, and thousands
// of arguments must not each be copied in full.
template <typename AppendArgument>
void AppendArguments(std::string& out, const Arguments& popped, uint32_t count, bool inPopOrder,
                     AppendArgument appendArgument)
{
    const auto present = static_cast<uint32_t>(popped.size());
    const uint32_t missing = count - present;
    if (!inPopOrder) kvx::AppendRepeatedItems(out, "null", missing, true);
    const uint64_t limit = kvx::ExpressionTextCap();
    for (uint32_t i = 0; i < present && out.size() <= limit; ++i) {
        if (i != 0 || (!inPopOrder && missing != 0)) kvx::AppendCapped(out, ", ");
        appendArgument(out, *popped[inPopOrder ? i : present - 1 - i]);
    }
    if (inPopOrder) kvx::AppendRepeatedItems(out, "null", missing, present == 0);
}

} // namespace

uint32_t as2::CapElementCount(int64_t count)
{
    const uint32_t cap = kvx::GetLimits().scriptElementCount.load();
    return count <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(count, cap));
}

void as2::BuildBinaryOperation(ActionContext& cx, OperatorCode op, bool unquote)
{
    std::unique_ptr<CSWFOperand> right = cx.PopOperand();
    std::unique_ptr<CSWFOperand> left = cx.PopOperand();
    if (unquote) {
        // SWF 4 pushed numbers as strings; the operator gives their type.
        for (CSWFOperand* side : {left.get(), right.get()}) {
            if (!IsPlainString(*side)) continue;
            std::string unquoted = side->GetUnquotedText();
            if (unquoted != side->text) {
                side->text = std::move(unquoted);
                side->valueType = VT_OBJECT;
            }
        }
    }
    const uint8_t precedence = OperatorPrecedence(op);
    auto node = std::make_unique<CSWFOperand>();
    node->operatorCode = op;
    node->flags = OF_EXPRESSION;
    std::string& text = node->text;
    if (op == OP_SUBTRACT && !left->NeedsParentheses(precedence, false) && left->text == "0") {
        // 0 - x is how the compiler wrote a negation.
        std::string negated;
        right->AppendAsOperand(negated, precedence, true);
        // Two minus signs in a row would read as a decrement.
        text = kvx::FirstShownChar(negated) == '-' ? kvx::JoinText({"-(", negated, ")"}) : "-" + negated;
        node->flags = 0;
    } else {
        AppendSide(text, *left, precedence, false);
        kvx::AppendCapped(text, " " + CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(op)) + " ");
        AppendSide(text, *right, precedence, true);
    }
    kvx::CapExpressionText(node->text);
    left->ReleaseTextUnder(op);
    node->child1 = std::move(right);
    node->child2 = std::move(left);
    if (precedence == 6 || (precedence == 8 && op != OP_STRICT_EQUAL)) node = CSWFOperand::Simplify(std::move(node));
    cx.PushOperand(std::move(node));
}

void as2::BuildUnaryOperation(ActionContext& cx, OperatorCode op, bool prefix)
{
    std::unique_ptr<CSWFOperand> operand = cx.PopOperand();
    const std::string symbol = CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(op));
    auto node = std::make_unique<CSWFOperand>();
    node->operatorCode = op;
    node->flags = OF_EXPRESSION;
    node->prefix = prefix;
    if (prefix) node->text = symbol;
    AppendSide(node->text, *operand, OperatorPrecedence(op), false);
    if (!prefix) kvx::AppendCapped(node->text, symbol);
    kvx::CapExpressionText(node->text);
    node->child1 = std::move(operand);
    if (op == OP_NOT) node = CSWFOperand::Simplify(std::move(node));
    cx.PushOperand(std::move(node));
}

CSWFStatement* as2::AddCallStatement(ActionContext& cx, uint16_t code, std::string_view name, uint32_t count)
{
    CSWFStatement* statement = cx.AddStatement(SK_PLAIN, code, cx.ActionStart, "", cx.pc);
    count = CapElementCount(count);
    Arguments arguments = cx.PopArguments(count);

    std::string text = kvx::Keyword(name) + " (";
    AppendArguments(text, arguments, count, false,
                    [](std::string& out, const CSWFOperand& argument) {
                        kvx::AppendCapped(out, kvx::InsertedText(argument));
                    });
    text += ");";
    kvx::CapExpressionText(text);

    // The tests compare with the keyword as built, so they hold in both output modes.
    const std::string returnWord = kvx::Keyword("return");
    if (text == returnWord + " ();" || text == returnWord + " (" + kvx::Keyword("undefined") + ");") text = returnWord + ";";
    statement->text = std::move(text);
    for (auto& argument : arguments) statement->children.push_back(std::move(argument));
    return statement;
}

void as2::AppendArgumentList(ActionContext& cx, std::string& out, uint32_t count, bool popOrder)
{
    count = CapElementCount(count);
    const Arguments arguments = cx.PopArguments(count);
    AppendArguments(out, arguments, count, popOrder, [](std::string& text, const CSWFOperand& argument) {
        // Here the value type alone decides, whatever the flags say.
        if (argument.valueType == VT_STRING)
            kvx::AppendCapped(text, CCodeFormatter::GetInstance()->Colorize(argument.text, CK_STRING));
        else
            kvx::AppendCapped(text, argument.text);
    });
}

void as2::PushCallExpression(ActionContext& cx, std::string_view name, uint32_t count, bool popOrder)
{
    auto node = std::make_unique<CSWFOperand>();
    node->flags = OF_SIDE_EFFECT;
    kvx::AppendCapped(node->text, name);
    kvx::AppendCapped(node->text, "(");
    AppendArgumentList(cx, node->text, count, popOrder);
    kvx::AppendCapped(node->text, ")");
    kvx::CapExpressionText(node->text);
    cx.PushOperand(std::move(node));
}

} // namespace kvx
