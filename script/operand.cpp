/*
 * Builds and rewrites expression trees whose nodes carry their printed text beside an operator and
 * children. Text is composed one level at a time: a parent copies its children's finished texts,
 * adding parentheses by precedence, so children have to be up to date before their parent is
 * rebuilt. Condition rewriting takes ownership of a node, changes operators or unwraps children,
 * then refreshes the text to match. Walks over whole trees use work lists instead of recursion,
 * and rebuilt operator text goes through the thread's expression-text cap and budget.
 */
#include "script/operand.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "util/number_text.h"

#include <bit>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

namespace kvx {

namespace {

// Characters that keep a string from being written as a member name after a dot.
constexpr std::string_view kNonIdentifierChars = "~!@^&*()+`-={}|[];'<>?,.\\/ ";
static_assert(kNonIdentifierChars.size() == 27);

// Lower levels bind tighter. Level 6 holds the order tests and level 8 the equality tests, which
// Simplify treats differently when it removes a negation.
bool IsComparison(OperatorCode code)
{
    const uint8_t precedence = OperatorPrecedence(code);
    return precedence == 6 || precedence == 8;
}

void AppendText(std::string& out, const std::unique_ptr<CSWFOperand>& node)
{
    if (node) kvx::AppendCapped(out, node->text);
}

void AppendOperand(std::string& out, const std::unique_ptr<CSWFOperand>& node, uint8_t parentPrecedence, bool rightSide)
{
    if (node) node->AppendAsOperand(out, parentPrecedence, rightSide);
}

// Truncation toward zero, saturated; NaN gives 0.
int TruncateToInt(double d)
{
    // Converting NaN or an out-of-range double to int is undefined in C++, so these tests have to
    // come before the cast. 3e9 gives INT_MAX, -2.7 gives -2.
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// Copies one node without its children and arguments.
std::unique_ptr<CSWFOperand> CopyNode(const CSWFOperand& source)
{
    // A new member that copies must keep has to be added here too, since nothing copies members by
    // default. The function statement pointer is shared, not duplicated.
    auto copy = std::make_unique<CSWFOperand>();
    copy->valueType = source.valueType;
    copy->flags = source.flags;
    copy->prefix = source.prefix;
    copy->value = source.value;
    copy->text = source.text;
    copy->operatorCode = source.operatorCode;
    copy->functionStatement = source.functionStatement;
    copy->raw = source.raw;
    copy->typeName = source.typeName;
    copy->sourceRegister = source.sourceRegister;
    copy->duplicateGroup = source.duplicateGroup;
    copy->vectorLength = source.vectorLength;
    copy->propertyMultiname = source.propertyMultiname;
    copy->numericStep = source.numericStep;
    copy->stepFirst = source.stepFirst;
    copy->pendingStep = source.pendingStep;
    return copy;
}

bool HasChildren(const CSWFOperand& node)
{
    return node.child1 || node.child2 || node.child3 || !node.arguments.empty();
}

bool HasGrandchildren(const CSWFOperand& node)
{
    for (const auto* child : {&node.child1, &node.child2, &node.child3})
        if (*child && HasChildren(**child)) return true;
    for (const auto& argument : node.arguments)
        if (argument && HasChildren(*argument)) return true;
    return false;
}

} // namespace

bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }

bool IsDottedName(std::string_view text)
{
    // A dot at either end is refused here and an empty part by atStart below: "a1.b" passes,
    // "a..b" fails at the second dot and "a.1b" at the digit that starts a part.
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    bool atStart = true;
    for (const char c : text) {
        if (c == '.') {
            if (atStart) return false;
            atStart = true;
            continue;
        }
        const bool letter = IsIdentifierStart(c);
        if (!letter && (atStart || c < '0' || c > '9')) return false;
        atStart = false;
    }
    return true;
}

CSWFOperand::~CSWFOperand()
{
    // A node whose children are all leaves (most are) is freed by its
    // members' own destructors: no depth to guard against, no list to allocate.
    if (!HasGrandchildren(*this)) return;
    // Each node is freed only after its children were moved out, so no
    // destructor below this one has anything to recurse into.
    std::vector<std::unique_ptr<CSWFOperand>> pending;
    auto takeChildren = [&pending](CSWFOperand& node) {
        for (auto* child : {&node.child1, &node.child2, &node.child3})
            if (*child) pending.push_back(std::move(*child));
        for (auto& argument : node.arguments)
            if (argument) pending.push_back(std::move(argument));
        node.arguments.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        std::unique_ptr<CSWFOperand> node = std::move(pending.back());
        pending.pop_back();
        takeChildren(*node);
    }
}

bool CSWFOperand::IsUnset() const
{
    return valueType == VT_NULL && flags == 0 && prefix && value == 0 && text.empty() && !child1 && !child2 &&
           !child3 && operatorCode == OP_NONE && !functionStatement && raw && typeName.empty() && arguments.empty();
}

bool CSWFOperand::IsConstantLiteral() const
{
    if (flags != 0 || operatorCode != OP_NONE) return false;
    switch (valueType) {
    case VT_STRING:
    case VT_FLOAT:
    case VT_NULL:
    case VT_UNDEFINED:
    case VT_BOOLEAN:
    case VT_DOUBLE:
    case VT_INTEGER:
    case VT_UINT: return true;
    default: return false;
    }
}

void CSWFOperand::SetDouble(double d) { value = std::bit_cast<uint64_t>(d); }

double CSWFOperand::GetDouble() const { return std::bit_cast<double>(value); }

void CSWFOperand::SetFloat(float f) { value = std::bit_cast<uint32_t>(f); }

float CSWFOperand::GetFloat() const { return std::bit_cast<float>(static_cast<uint32_t>(value)); }

// Going through uint32_t keeps the upper half zero: -1 is stored as 0xFFFFFFFF, not sign-extended
// to 64 bits, so it equals the same bits set through SetUInt.
void CSWFOperand::SetInt(int32_t i) { value = static_cast<uint32_t>(i); }

bool CSWFOperand::NeedsParentheses(uint8_t parentPrecedence, bool rightSide) const
{
    // A higher level binds more loosely. A level 8 node under a level 6 parent is wrapped on
    // either side, a level 6 node under level 8 on neither, and level 8 under level 8 just on the
    // right, as a - (b - c) needs its parentheses and (a - b) - c doesn't.
    if (IsPlainValue()) return false;
    const uint8_t precedence = OperatorPrecedence(operatorCode);
    // Operators of equal strength group from the left, so only the right side needs parentheses.
    return precedence > parentPrecedence || (precedence == parentPrecedence && rightSide);
}

std::string CSWFOperand::FormatAsOperand(uint8_t parentPrecedence, bool rightSide) const
{
    if (!NeedsParentheses(parentPrecedence, rightSide)) return text;
    std::string wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append("(").append(text).append(")");
    return wrapped;
}

void CSWFOperand::AppendAsOperand(std::string& out, uint8_t parentPrecedence, bool rightSide) const
{
    const bool wrap = NeedsParentheses(parentPrecedence, rightSide);
    if (wrap) kvx::AppendCapped(out, "(");
    kvx::AppendCapped(out, text);
    if (wrap) kvx::AppendCapped(out, ")");
}

void CSWFOperand::ReleaseTextUnder(OperatorCode parent)
{
    // Swapping with a temporary gives the buffer back; clear() would keep its capacity. The parent
    // copies this text while building its own, so the release has to come after that.
    if (parent == OP_ADD && operatorCode == OP_ADD && IsExpression()) std::string().swap(text);
}

void CSWFOperand::RebuildText()
{
    // Works from the direct children's texts and doesn't rebuild them, so after a change deep in a
    // tree the nodes above it have to be rebuilt from the bottom up. A node without the expression
    // flag keeps its text.
    if (!IsExpression()) return;
    const uint8_t precedence = OperatorPrecedence(operatorCode);
    // Operators hold "<", ">" and "&", which a page must show as text.
    const std::string symbol = CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(operatorCode));
    std::string built;
    if (precedence <= 2) {
        if (prefix) built = symbol;
        AppendOperand(built, child1, precedence, false);
        if (!prefix) kvx::AppendCapped(built, symbol);
    } else if (precedence <= 13) {
        AppendOperand(built, child2, precedence, false);
        kvx::AppendCapped(built, " " + symbol + " ");
        AppendOperand(built, child1, precedence, true);
    } else if (precedence == 14) {
        AppendText(built, child1);
        kvx::AppendCapped(built, " ? ");
        AppendText(built, child2);
        kvx::AppendCapped(built, " : ");
        AppendText(built, child3);
    } else {
        return; // the assignment keeps the text its builder gave it
    }
    // Each rebuild counts against the open budget anew, even when the text comes out the same, so
    // needless rebuilds leave less for later texts.
    kvx::CapExpressionText(built);
    text = std::move(built);
    // The text is the operator's own now, not the sum a pending step shows.
    pendingStep = false;
}

std::unique_ptr<CSWFOperand> CSWFOperand::Negate(std::unique_ptr<CSWFOperand> node)
{
    if (!node) return node;
    // Negating !x gives back x itself. The child's own text doesn't hold the parentheses its
    // parent added, so "!(a + b)" becomes "a + b" without a rebuild.
    if (node->child1 && node->operatorCode == OP_NOT) {
        std::unique_ptr<CSWFOperand> operand = std::move(node->child1);
        return operand;
    }
    if (!node->child1 && node->valueType == VT_BOOLEAN) {
        // Value and text both have to match, so a boolean printed in another way, such as inside a
        // colour span, gets an ordinary "!" in front.
        if (node->GetValueByte() == 1 && node->text == "true") {
            node->SetBool(false);
            node->text = "false";
            return node;
        }
        if (node->GetValueByte() == 0 && node->text == "false") {
            node->SetBool(true);
            node->text = "true";
            return node;
        }
    }
    auto negation = std::make_unique<CSWFOperand>();
    negation->operatorCode = OP_NOT;
    negation->flags = OF_EXPRESSION;
    negation->text = "!";
    // The operand's text has to be read before the node moves into child1, since node is null
    // afterwards.
    node->AppendAsOperand(negation->text, OperatorPrecedence(OP_NOT), false);
    kvx::CapExpressionText(negation->text);
    negation->child1 = std::move(node);
    return negation;
}

std::unique_ptr<CSWFOperand> CSWFOperand::Simplify(std::unique_ptr<CSWFOperand> node, bool negatesOrder)
{
    if (!node) return node;
    if (node->operatorCode == OP_NOT && node->child1) {
        CSWFOperand& inner = *node->child1;
        if (inner.operatorCode == OP_NOT && inner.child1) {
            std::unique_ptr<CSWFOperand> innermost = std::move(inner.child1);
            innermost->RebuildText();
            innermost->raw = false;
            return innermost;
        }
        // For level 8 the opposite operator is exact even with NaN, so it doesn't depend on
        // negatesOrder. With negatesOrder set, !(5 < a) turns into 5 >= a, and the nested call
        // mirrors that to a <= 5. The rebuild after it is still needed when nothing was mirrored,
        // because the operator has changed.
        if (IsComparison(inner.operatorCode) && (negatesOrder || OperatorPrecedence(inner.operatorCode) == 8)) {
            std::unique_ptr<CSWFOperand> comparison = std::move(node->child1);
            comparison->operatorCode = comparison->NegatedOperator();
            comparison = Simplify(std::move(comparison), negatesOrder);
            comparison->RebuildText();
            comparison->raw = false;
            return comparison;
        }
        return node;
    }
    if (IsComparison(node->operatorCode) && node->child1 && node->child2 && node->child2->IsPlainValue() &&
        !node->child1->IsPlainValue()) {
        // Swapping alone would turn 5 < a into a < 5; mirroring the operator makes it a > 5. Two
        // plain values, or none, keep their order, so a second pass changes nothing.
        std::swap(node->child1, node->child2);
        node->operatorCode = node->MirroredOperator();
        node->RebuildText();
        node->raw = false;
    }
    return node;
}

std::string CSWFOperand::GetUnquotedText() const
{
    if (!IsPlainValue() || valueType != VT_STRING || text.size() <= 2) return text;
    // A literal already wrapped in a colour span keeps its quotes inside the
    // span. Movie text can't fake the span: in HTML mode its "<" is escaped.
    const bool coloured = text.starts_with("<span class=") && text.ends_with("</span>");
    return coloured ? text : text.substr(1, text.size() - 2);
}

std::string CSWFOperand::GetEvalText() const
{
    std::string unquoted = GetUnquotedText();
    if (IsExpression() || IsName()) return "eval(" + unquoted + ")";
    return unquoted;
}

void CSWFOperand::MakeName()
{
    // The text is worked out first because GetEvalText reads the flags that the next line
    // replaces. Earlier flags are all dropped, so the node no longer counts as an expression.
    text = GetEvalText();
    flags = OF_NAME;
}

bool CSWFOperand::IsIdentifier() const
{
    if (!IsPlainValue() || valueType != VT_STRING) return false;
    if (text.find_first_of(kNonIdentifierChars) != std::string::npos) return false;
    const std::string unquoted = GetUnquotedText();
    // A literal that is just a pair of quotes still has them here, so it fails the start test, as
    // does one that begins with a digit.
    return !unquoted.empty() && IsIdentifierStart(unquoted.front());
}

int CSWFOperand::GetIntValue() const
{
    if (!IsPlainValue()) return 0;
    switch (valueType) {
    case VT_STRING: return kvx::ParseLeadingInt(GetUnquotedText());
    case VT_FLOAT: return TruncateToInt(GetFloat());
    case VT_DOUBLE: return TruncateToInt(GetDouble());
    case VT_BOOLEAN: return GetValueByte();
    case VT_INTEGER: return GetInt();
    default: return 0;
    }
}

std::string CSWFOperand::GetTypeName() const
{
    if (!IsPlainValue() || valueType >= std::size(kOperandValueTypes)) return "*";
    const char* name = kOperandValueTypes[valueType].typeName;
    return name ? std::string(name) : typeName;
}

std::unique_ptr<CSWFOperand> CSWFOperand::Clone() const
{
    std::unique_ptr<CSWFOperand> root = CopyNode(*this);
    // Most copies are of a leaf: no work list.
    if (!child1 && !child2 && !child3) return root;
    // Deep trees are copied with a work list instead of recursion.
    std::vector<std::pair<const CSWFOperand*, CSWFOperand*>> pending{{this, root.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const std::unique_ptr<CSWFOperand>* fromChildren[] = {&from->child1, &from->child2, &from->child3};
        std::unique_ptr<CSWFOperand>* toChildren[] = {&to->child1, &to->child2, &to->child3};
        for (size_t i = 0; i < 3; ++i) {
            if (!*fromChildren[i]) continue;
            *toChildren[i] = CopyNode(**fromChildren[i]);
            // Both pointers aim at heap nodes owned by their trees, so they stay valid while the
            // list grows.
            pending.emplace_back(fromChildren[i]->get(), toChildren[i]->get());
        }
    }
    return root;
}

void CSWFOperand::Assign(const CSWFOperand& source)
{
    // The source may be one of this node's own descendants: copy everything
    // out of it before the old children are freed.
    std::unique_ptr<CSWFOperand> copy = source.Clone();
    valueType = copy->valueType;
    flags = copy->flags;
    prefix = copy->prefix;
    value = copy->value;
    text = std::move(copy->text);
    operatorCode = copy->operatorCode;
    functionStatement = copy->functionStatement;
    raw = copy->raw;
    sourceRegister = copy->sourceRegister;
    duplicateGroup = copy->duplicateGroup;
    vectorLength = copy->vectorLength;
    propertyMultiname = copy->propertyMultiname;
    numericStep = copy->numericStep;
    stepFirst = copy->stepFirst;
    pendingStep = copy->pendingStep;
    // Replacing the children frees the old ones, and the source with them if it was a descendant,
    // so nothing may read source from here on.
    child1 = std::move(copy->child1);
    child2 = std::move(copy->child2);
    child3 = std::move(copy->child3);
}

bool CSWFOperand::UsesRegister(int n) const
{
    std::vector<const CSWFOperand*> pending{this};
    while (!pending.empty()) {
        const CSWFOperand* node = pending.back();
        pending.pop_back();
        // Operator nodes are searched through their children; other nodes are tested themselves.
        // The type check matters because the integer literal 3 and register 3 hold the same value.
        if (node->IsExpression()) {
            for (const auto* child : {&node->child1, &node->child2, &node->child3})
                if (*child) pending.push_back(child->get());
        } else if (node->valueType == VT_REGISTER && node->GetInt() == n) {
            return true;
        }
    }
    return false;
}

} // namespace kvx
