// The style sheet of a compiled MXML document, read back from its styles
// initialiser (one style declaration and factory function per selector)
// and written as CSS text.
#include "web/flex/banana_parse.h"

#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "script/function_placeholder.h"

#include <algorithm>

namespace kvx {

namespace {


constexpr std::string_view kGetDeclaration = "StyleManager.getStyleDeclaration(\"";
// The closing quote and parenthesis after the selector.
constexpr size_t kSelectorTail = 2;
constexpr std::string_view kNullClass = "ClassReference(null)";
constexpr std::string_view kStyleLineEnd = "\r\n";
constexpr std::string_view kRuleIndent = "        ";
constexpr std::string_view kPropertyIndent = "            ";

bool HoldsFunction(std::string_view text)
{
    return Contains(text, kFunctionMarker) && ParseFunctionMarker(text, 0) >= 1;
}

} // namespace

void CBananaParse::ParseStyles()
{
    const std::unique_ptr<DecompiledMethod> decompiled = DecompileMethodOfRole(kStylesInitMethod);
    if (!decompiled) return;
    const StatementList& statements = decompiled->Statements();
    for (auto cursor = statements.begin(); cursor != statements.end(); ++cursor) {
        const std::string& text = (*cursor)->text;
        const size_t at = (*cursor)->code == kOpSetSlot ? text.find(kGetDeclaration) : std::string::npos;
        if (at == std::string::npos) continue;
        const size_t start = at + kGetDeclaration.size();
        // A text too short to hold a selector and its closing is no declaration.
        if (start + kSelectorTail > text.size()) continue;
        const std::string selector = text.substr(start, text.size() - kSelectorTail - start);

        std::string_view factoryText = text;
        if (!HoldsFunction(factoryText)) {
            // The factory is installed by a later statement; the ones between
            // are not read as selectors. Without one the walk ends here.
            const auto factory = std::find_if(std::next(cursor), statements.end(),
                                              [](const auto& s) { return HoldsFunction(s->text); });
            if (factory == statements.end()) break;
            cursor = factory;
            factoryText = (*cursor)->text;
        }
        std::string name;
        const AS3MethodInfo* method = FunctionOfText(factoryText, name);
        const std::unique_ptr<DecompiledMethod> factory = method ? DecompileMethod(method->index, name) : nullptr;
        if (!factory) continue;
        CssRule rule;
        rule.selector = selector;
        for (const auto& statement : factory->Statements()) {
            if (Contains(statement->text, "return")) break;
            if (statement->children.size() != 2) continue;
            std::string property = Unquote(*OperandText(*statement, 0));
            if (Contains(property, "this.")) property.erase(0, 5);
            std::string value = Unquote(*OperandText(*statement, 1));
            if (value == "null") value = kNullClass;
            rule.AddProperty(std::move(property), kvx::StripSquareBrackets(value));
        }
        cssRules.push_back(std::move(rule));
    }
}

std::string CBananaParse::GetCssText()
{
    std::string css;
    for (const CssRule& rule : cssRules) {
        css += std::string(kStyleLineEnd) + std::string(kRuleIndent) + rule.selector + std::string(kStyleLineEnd) +
               std::string(kRuleIndent) + "{" + std::string(kStyleLineEnd);
        for (size_t i = 0; i < rule.propertyNames.size() && i < rule.propertyValues.size(); ++i) {
            std::string value = rule.propertyValues[i];
            // An embedded skin names the member that holds its asset class.
            if (value != kNullClass && Contains(value, "_embed")) {
                const auto asset = std::find_if(assets.begin(), assets.end(),
                                                [&](const EmbedAsset& a) { return a.targetName == value; });
                if (asset != assets.end()) value = "ClassReference(\"" + asset->className + "\")";
            }
            css += std::string(kPropertyIndent) + rule.propertyNames[i] + " : " + value + ";" + std::string(kStyleLineEnd);
        }
        css += std::string(kRuleIndent) + "}" + std::string(kStyleLineEnd) + "    ";
    }
    return css;
}

} // namespace kvx
