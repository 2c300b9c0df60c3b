// Markup the Flex compiler turned into generated methods: data bindings
// (put back as braced attribute values), validators and other id-ed
// non-visual elements such as effects (elements under the root) and XMLList
// declarations.
#include "web/flex/banana_parse.h"

#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "exportkit/xml_writer.h"

#include <algorithm>

namespace kvx {

namespace {


constexpr std::string_view kNewBinding = "new Binding";
constexpr std::string_view kValidatorWord = "Validator";
constexpr std::string_view kXmlList = "XMLList";
// "XMLList(" and the opening quote of the string passed to it.
constexpr size_t kXmlTextOffset = 9;
// The closing quote and parenthesis after the XML text.
constexpr size_t kXmlTextTail = 2;
constexpr std::string_view kValidatorLocal = "_loc_1.";

// The validator's type from its factory's name: up to and with the last
// "Validator", after the last "_" before it.
std::string ValidatorType(std::string_view methodName)
{
    const size_t word = methodName.rfind(kValidatorWord);
    if (word == std::string_view::npos) return {};
    const std::string_view head = methodName.substr(0, word + kValidatorWord.size());
    const size_t underscore = head.rfind('_');
    return std::string(underscore == std::string_view::npos ? head : head.substr(underscore + 1));
}

// The text of the string literal handed to the XMLList constructor in the
// statement's second operand; false when it holds none.
bool XmlListText(const CSWFStatement& statement, std::string& xml)
{
    const std::string* value = OperandText(statement, 1);
    if (!value) return false;
    const size_t at = value->find(kXmlList);
    if (at == std::string::npos || at + kXmlTextOffset + kXmlTextTail > value->size()) return false;
    const size_t start = at + kXmlTextOffset;
    xml = value->substr(start, value->size() - kXmlTextTail - start);
    return true;
}

} // namespace

void CBananaParse::ParseBindings()
{
    const std::unique_ptr<DecompiledMethod> decompiled = DecompileMethodOfRole(kBindingsSetupMethod);
    if (!decompiled) return;
    for (const auto& statement : decompiled->Statements()) {
        if (statement->kind != SK_PLAIN || statement->code != kOpSetSlot || !Contains(statement->text, kNewBinding))
            continue;
        const auto construction = std::find_if(statement->children.begin(), statement->children.end(),
                                               [](const auto& o) { return o && Contains(o->text, kNewBinding); });
        if (construction == statement->children.end()) continue;
        const auto& arguments = (*construction)->arguments;
        // Binding(document, source function, destination function, destination text).
        if (arguments.size() < 4 || !arguments[1] || !arguments[3]) continue;
        MxmlBinding binding;
        const std::string destination = Unquote(arguments[3]->text);
        if (const size_t dot = destination.find('.'); dot != std::string::npos) {
            binding.targetId = destination.substr(0, dot);
            binding.targetProperty = destination.substr(dot + 1);
        }
        std::string name;
        if (const AS3MethodInfo* source = FunctionOfText(arguments[1]->text, name))
            ParseBindingSource(*source, name, binding);
        bindings.push_back(std::move(binding));
    }
    for (const MxmlBinding& binding : bindings) ApplyBinding(root.get(), binding);
}

void CBananaParse::ParseBindingSource(const AS3MethodInfo& method, const std::string& name, MxmlBinding& binding)
{
    const std::unique_ptr<DecompiledMethod> decompiled = DecompileMethod(method.index, name);
    if (!decompiled) return;
    const StatementList& statements = decompiled->Statements();
    if (statements.empty()) return;
    const CSWFStatement& first = *statements.front();
    if (statements.size() == 1 && first.children.size() == 1) {
        binding.source = Unquote(*OperandText(first, 0));
    } else if (statements.size() >= 2 && first.children.size() == 2) {
        // The expression is stored in a local that the function then returns.
        binding.source = Unquote(*OperandText(first, 1));
    }
}

MxmlNode* CBananaParse::ApplyBinding(MxmlNode* element, const MxmlBinding& binding)
{
    // A destination without an id or a property names no attribute.
    if (binding.targetId.empty() || binding.targetProperty.empty()) return nullptr;
    MxmlNode* target = kvx::FindNodeByAttribute(element, binding.targetId, false);
    if (!target) return nullptr;
    // Every binding in braces: unbraced, the compiler reads "!hideBar" as a
    // literal text, which a Boolean or a style name does not take. The
    // expression is kept as it is, past the naming rules for literal values
    // (a colour's hex digits, a data provider's own braces).
    if (!kvx::IsXmlName(binding.targetProperty)) return nullptr;
    target->attributeNames.push_back(binding.targetProperty);
    target->attributeValues.push_back("{" + binding.source + "}");
    return target;
}

void CBananaParse::BuildValidator(const ScriptMethod& method)
{
    const std::unique_ptr<DecompiledMethod> decompiled =
        method.trait ? DecompileMethod(method.trait->methodIndex, method.name) : nullptr;
    // The factory builds the validator, sets its properties and returns it.
    constexpr size_t kFewestStatements = 6;
    if (!decompiled || decompiled->Statements().size() < kFewestStatements || !root) return;
    const std::string type = ValidatorType(method.name);
    // The id is the name without the factory's "_i".
    if (type.empty() || method.name.size() <= 2) return;
    auto validator = std::make_unique<MxmlNode>();
    validator->SetName("mx", type);
    validator->AddAttribute("id", std::string_view(method.name).substr(0, method.name.size() - 2));
    MxmlNode& element = root->AddChild(std::move(validator));

    const StatementList& statements = decompiled->Statements();
    for (auto statement = std::next(statements.begin()); statement != statements.end(); ++statement) {
        const std::string* property = OperandText(**statement, 0);
        const std::string* value = OperandText(**statement, 1);
        if (!Contains((*statement)->text, kValidatorLocal) || !property || !value) break;
        const size_t dot = property->find('.');
        if (dot == std::string::npos) break;
        kvx::AddMarkupAttribute(element, property->substr(dot + 1), Unquote(*value));
    }
}

bool CBananaParse::BuildFactoryElement(const ScriptMethod& method)
{
    const std::unique_ptr<DecompiledMethod> decompiled =
        method.trait ? DecompileMethod(method.trait->methodIndex, method.name) : nullptr;
    if (!decompiled || decompiled->Statements().empty() || !root) return false;
    const StatementList& statements = decompiled->Statements();
    // var local = new Type(); local.property = value; ...; this.id = local
    const std::string* local = OperandText(*statements.front(), 0);
    const std::string* construction = OperandText(*statements.front(), 1);
    if (!local || local->empty() || !construction || !construction->starts_with("new ")) return false;
    const size_t open = construction->find('(');
    std::string type = construction->substr(4, open == std::string::npos ? std::string::npos : open - 4);
    if (const size_t qualifier = type.find_last_of(".:"); qualifier != std::string::npos) type.erase(0, qualifier + 1);
    auto element = std::make_unique<MxmlNode>();
    element->SetName("mx", type);
    std::string id;
    for (auto statement = std::next(statements.begin()); statement != statements.end() && id.empty(); ++statement) {
        const std::string* target = OperandText(**statement, 0);
        const std::string* value = OperandText(**statement, 1);
        if (!target || !value || (*statement)->children.size() != 2) break;
        if (target->starts_with(*local + "."))
            kvx::AddMarkupAttribute(*element, target->substr(local->size() + 1), Unquote(*value));
        else if (*value == *local)
            id = target->starts_with("this.") ? target->substr(5) : *target;
        else
            break;
    }
    if (type.empty() || id.empty() || !kvx::IsXmlName(type) || !kvx::IsXmlName(id)) return false;
    element->attributeNames.insert(element->attributeNames.begin(), "id");
    element->attributeValues.insert(element->attributeValues.begin(), id);
    root->AddChild(std::move(element));
    return true;
}

void CBananaParse::ParseXmlList(const ScriptMethod& method)
{
    const std::unique_ptr<DecompiledMethod> decompiled =
        method.trait ? DecompileMethod(method.trait->methodIndex, method.name) : nullptr;
    if (!decompiled) return;
    const StatementList& statements = decompiled->Statements();
    // The construction stands in the first or the second statement; the
    // statement after it stores the list in the member that names it.
    auto used = statements.end();
    std::string xml;
    auto statement = statements.begin();
    for (int tries = 0; tries < 2 && statement != statements.end(); ++tries, ++statement) {
        if (XmlListText(**statement, xml)) {
            used = statement;
            break;
        }
    }
    if (used == statements.end()) return;
    const auto next = std::next(used);
    const std::string* store = next == statements.end() ? nullptr : OperandText(**next, 0);
    std::string id = store ? *store : std::string();
    // The store reads this.<id>: the declaration's id is the member's own name.
    if (id.starts_with("this.")) id.erase(0, 5);
    if (id.empty()) return;
    xmlLists.push_back({std::move(id), std::move(xml)});
}

} // namespace kvx
