// The builders through which most handlers make their text.
#include "as2/action_decompiler.h"

#include "as2/code_formatter.h"
#include "as2/expression_text.h"
#include "as2/source_text.h"
#include "swf/util/limits.h"

#include <algorithm>

namespace {

using Arguments = std::vector<std::unique_ptr<CSWFOperand>>;

std::string StringColoured(const CSWFOperand& operand, std::string text)
{
    if (operand.IsPlainValue() && operand.valueType == VT_STRING)
        return CCodeFormatter::GetInstance()->Colorize(text, CK_STRING);
    return text;
}

// Joins the argument texts with ", ", first to last or last to first. Stops
// once past the expression cap: the caller cuts the text there anyway, and
// thousands of arguments must not each be copied in full.
template <typename TextOf>
std::string JoinArguments(const Arguments& arguments, bool inPopOrder, TextOf textOf)
{
    const uint64_t cap = kvx::GetLimits().expressionTextBytes.load();
    std::string joined;
    for (size_t i = 0; i < arguments.size() && joined.size() <= cap; ++i) {
        const CSWFOperand& argument = *arguments[inPopOrder ? i : arguments.size() - 1 - i];
        if (i != 0) joined += ", ";
        joined += textOf(argument);
    }
    return joined;
}

} // namespace

uint32_t CSWFActionDecompiler::CapElementCount(int64_t count)
{
    const uint32_t cap = kvx::GetLimits().scriptElementCount.load();
    return count <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(count, cap));
}

void CSWFActionDecompiler::BuildBinaryOperation(OperatorCode op, bool unquote)
{
    std::unique_ptr<CSWFOperand> right = PopOperand();
    std::unique_ptr<CSWFOperand> left = PopOperand();
    if (unquote) {
        // SWF 4 pushed numbers as strings; the operator gives their type.
        for (CSWFOperand* side : {left.get(), right.get()}) {
            std::string unquoted = side->GetUnquotedText();
            if (unquoted != side->text) {
                side->text = std::move(unquoted);
                side->valueType = VT_OBJECT;
            }
        }
    }
    const uint8_t precedence = OperatorPrecedence(op);
    const std::string leftText = left->FormatAsOperand(precedence, false);
    const std::string rightText = right->FormatAsOperand(precedence, true);

    auto node = std::make_unique<CSWFOperand>();
    node->operatorCode = op;
    node->flags = OF_EXPRESSION;
    if (op == OP_SUBTRACT && leftText == "0") {
        // 0 - x is how the compiler wrote a negation.
        node->text = "-" + rightText;
        node->flags = 0;
    } else {
        node->text = StringColoured(*left, leftText) + " " + CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(op)) +
                     " " + StringColoured(*right, rightText);
    }
    kvx::CapExpressionText(node->text);
    node->child1 = std::move(right);
    node->child2 = std::move(left);
    if (precedence == 6 || (precedence == 8 && op != OP_STRICT_EQUAL)) node = CSWFOperand::Simplify(std::move(node));
    PushOperand(std::move(node));
}

void CSWFActionDecompiler::BuildUnaryOperation(OperatorCode op, bool prefix)
{
    std::unique_ptr<CSWFOperand> operand = PopOperand();
    const std::string symbol = CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(op));
    const std::string inner = StringColoured(*operand, operand->FormatAsOperand(OperatorPrecedence(op), false));

    auto node = std::make_unique<CSWFOperand>();
    node->operatorCode = op;
    node->flags = OF_EXPRESSION;
    node->prefix = prefix;
    node->text = prefix ? symbol + inner : inner + symbol;
    kvx::CapExpressionText(node->text);
    node->child1 = std::move(operand);
    if (op == OP_NOT) node = CSWFOperand::Simplify(std::move(node));
    PushOperand(std::move(node));
}

CSWFStatement* CSWFActionDecompiler::AddCallStatement(uint16_t code, std::string_view name, uint32_t count)
{
    CSWFStatement* statement = AddStatement(SK_PLAIN, code, ActionStart, "", pc);
    count = CapElementCount(count);
    Arguments arguments;
    arguments.reserve(count);
    for (uint32_t i = 0; i < count; ++i) arguments.push_back(PopOperand());

    const std::string keyword = kvx::Keyword(name);
    std::string text = keyword + " (" + JoinArguments(arguments, false, kvx::InsertedText) + ");";
    kvx::CapExpressionText(text);

    // The tests compare with the keyword as built, so they hold in both output modes.
    const std::string returnWord = kvx::Keyword("return");
    if (text == returnWord + " ();" || text == returnWord + " (" + kvx::Keyword("undefined") + ");") {
        text = returnWord + ";";
    } else if (text.starts_with(returnWord)) {
        // A getter or setter returning through its generated accessor: shown as a comment.
        size_t marker = text.find("__get__");
        if (marker == std::string::npos) marker = text.find("__set__");
        if (marker != std::string::npos) text = "//" + text.substr(0, marker) + text.substr(marker + 7);
    }
    statement->text = std::move(text);
    for (auto& argument : arguments) statement->children.push_back(std::move(argument));
    return statement;
}

void CSWFActionDecompiler::PushCallExpression(std::string_view name, uint32_t count, bool popOrder)
{
    count = CapElementCount(count);
    Arguments arguments;
    arguments.reserve(count);
    for (uint32_t i = 0; i < count; ++i) arguments.push_back(PopOperand());

    auto node = std::make_unique<CSWFOperand>();
    node->flags = OF_SIDE_EFFECT;
    node->text = std::string(name) + "(" + JoinArguments(arguments, popOrder, [](const CSWFOperand& argument) {
                     // Here the value type alone decides, whatever the flags say.
                     if (argument.valueType == VT_STRING)
                         return CCodeFormatter::GetInstance()->Colorize(argument.text, CK_STRING);
                     return argument.text;
                 }) + ")";
    kvx::CapExpressionText(node->text);
    PushOperand(std::move(node));
}
