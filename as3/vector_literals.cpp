// Vector literals: compilers build new <T>[a, b] as new Vector.<T>(2) that
// they fill in order through dup before anything else reads it.
#include "as3/vector_literals.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/string_util.h"

namespace kvx {

namespace {

// The element type of Vector.<T> as the name prints it (escaped in HTML mode); "" for other names.
std::string_view ElementType(std::string_view constructorName)
{
    const std::string open = CCodeFormatter::GetInstance()->EscapeHtml(".<");
    const std::string close = CCodeFormatter::GetInstance()->EscapeHtml(">");
    const size_t at = constructorName.find("Vector" + open);
    if (at == std::string_view::npos || constructorName.size() < close.size() ||
        constructorName.substr(constructorName.size() - close.size()) != close)
        return {};
    const size_t from = at + 6 + open.size();
    if (from + close.size() > constructorName.size()) return {};
    return constructorName.substr(from, constructorName.size() - close.size() - from);
}

}  // namespace

void MarkVectorLiteral(CSWFOperand& made, std::string_view constructorName,
                                       const std::vector<std::unique_ptr<CSWFOperand>>& arguments)
{
    if (arguments.size() != 1 || !arguments[0]->IsPlainValue() || arguments[0]->valueType != VT_INTEGER) return;
    const int32_t length = arguments[0]->GetInt();
    if (length <= 0 || ElementType(constructorName).empty()) return;
    made.vectorLength = length;
    made.typeName = std::string(constructorName);
}

bool FoldVectorLiteralElement(AS3MethodContext& m, const As3PropertyParts& parts, std::unique_ptr<CSWFOperand>& value)
{
    if (!parts.object || !parts.runtimeName || m.operands.empty()) return false;
    CSWFOperand& vector = *m.operands.back();
    const CSWFOperand& index = *parts.runtimeName;
    // Only the copy dup made of the vector on top, filled at the next index.
    if (vector.vectorLength < 0 || parts.object->duplicateGroup < 0 ||
        parts.object->duplicateGroup != vector.duplicateGroup || !index.IsPlainValue() ||
        index.valueType != VT_INTEGER || index.GetInt() != int32_t(vector.arguments.size()) ||
        index.GetInt() >= vector.vectorLength)
        return false;
    const std::string type(ElementType(vector.typeName));
    if (type.empty()) return false;
    vector.arguments.push_back(std::move(value));
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    std::string text = kvx::Keyword("new") + " " + formatter->EscapeHtml("<") + type +
                       formatter->EscapeHtml(">") + "[";
    for (size_t i = 0; i < vector.arguments.size(); ++i) {
        if (i > 0) kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, vector.arguments[i]->text);
    }
    kvx::AppendCapped(text, "]");
    // Until every element is set, the rest stay the type's default values.
    const int32_t unset = vector.vectorLength - int32_t(vector.arguments.size());
    if (unset > 0) {
        kvx::AppendCapped(text, ".concat(" + kvx::Keyword("new") + " " + vector.typeName + "(" +
                                    std::to_string(unset) + "))");
    }
    vector.text = std::move(text);
    return true;
}

} // namespace kvx
