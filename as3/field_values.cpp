#include "as3/field_values.h"

#include "as3/opcode_codes.h"

#include <algorithm>
#include <cctype>

namespace kvx {

namespace {

bool IsStore(const CSWFStatement& statement)
{
    return statement.kind == SK_PLAIN && (statement.code == kSetPropertyCode || statement.code == kOpSetSlot) &&
           statement.children.size() == 2;
}

// A statement that is an expression alone: a call or a store into a property.
bool IsExpression(const CSWFStatement& statement)
{
    return statement.kind == SK_PLAIN && (IsStore(statement) || statement.code == kOpPop ||
                                          statement.code == kOpCallPropVoid || statement.code == kOpCallSuperVoid);
}

// The field a store sets, through this or bare; "" for another target.
std::string StoredField(const CSWFStatement& statement, const std::set<std::string>& fields)
{
    if (!IsStore(statement)) return {};
    std::string target = statement.children[0]->text;
    if (target.starts_with("this.")) target.erase(0, 5);
    // A field of a namespace of the class's own (mx_internal::VERSION).
    if (const size_t qualifier = target.rfind("::"); qualifier != std::string::npos) target.erase(0, qualifier + 2);
    return fields.contains(target) ? target : std::string();
}

// Whether the text names one of the words (as a whole identifier).
bool NamesAny(const std::string& text, const std::vector<std::string>& words)
{
    const auto identifier = [](char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '$'; };
    for (const std::string& word : words)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const size_t end = at + word.size();
            if ((at == 0 || !identifier(text[at - 1])) && (end == text.size() || !identifier(text[end]) ||
                                                          word.back() == '_'))
                return true;
        }
    return false;
}

} // namespace

AS3FieldValues TakeFieldValues(const StatementList& statements, const std::set<std::string>& fields,
                               const std::vector<std::string>* locals)
{
    // Past this many statements a value reads no better for holding them:
    // they stay where they are, as before the value.
    constexpr size_t kMostFolded = 4;
    AS3FieldValues values;
    // A constructor that never calls its base class's sets no field values.
    const auto baseCall = [](const auto& statement) { return statement->code == kOpConstructSuper; };
    if (locals && std::none_of(statements.begin(), statements.end(), baseCall)) return values;
    std::vector<CSWFStatement*> pending;
    for (const auto& statement : statements) {
        if (baseCall(statement)) break;
        if (statement->kind == SK_HIDDEN || statement->code == kOpReturnVoid) continue;
        const std::string field = StoredField(*statement, fields);
        // A constructor's field values come first and name none of its
        // parameters or locals; any other code ends them.
        if (locals && (field.empty() || values.contains(field) || NamesAny(statement->children[1]->text, *locals)))
            break;
        if (!field.empty() && !values.contains(field)) {
            AS3FieldValue& value = values[field];
            if (pending.size() <= kMostFolded) {
                for (const CSWFStatement* folded : pending) value.text += folded->text + ", ";
                value.statements = std::move(pending);
            }
            value.text += statement->children[1]->text;
            if (!value.statements.empty()) value.text = "(" + value.text + ")";
            pending.clear();
            value.statements.push_back(statement.get());
            continue;
        }
        if (!IsExpression(*statement)) break;
        pending.push_back(statement.get());
    }
    return values;
}

} // namespace kvx
