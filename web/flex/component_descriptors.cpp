// The element tree of a compiled MXML document, rebuilt from the
// UIComponentDescriptor constructions of its class constructor, with the
// generated event handler methods inlined into event attributes.
#include "web/flex/banana_parse.h"

#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "util/limits.h"

#include <algorithm>

namespace kvx {

namespace {


// This wider text picks out statements and operands that mention the type; the one with "new "
// below picks out the constructions themselves.
constexpr std::string_view kDescriptorType = "UIComponentDescriptor";
constexpr std::string_view kNewDescriptor = "new UIComponentDescriptor";
constexpr std::string_view kThisPrefix = "this.";
// Statements of the compiler's binding and namespace plumbing, never markup.
constexpr std::string_view kSkippedWords[] = {
    "return", "_bindings", "_watchers", "_bindingsByDestination", "_bindingsBeginWithWord", "mx_internal",
};
constexpr std::string_view kRootSettings[] = {"layout", "name", "viewSourceURL"};

// Removes a single leading "this.": "this.logo" gives "logo", while "logo" comes back unchanged.
std::string WithoutThis(std::string_view text)
{
    return std::string(text.starts_with(kThisPrefix) ? text.substr(kThisPrefix.size()) : text);
}

// The values of the object literal's keys that a descriptor uses; a later
// key overwrites an earlier one, a key without a value is dropped.
struct DescriptorKeys {
    // A key missing from the literal leaves its string empty, and BuildDescriptor tests id and
    // events for that.
    std::string type, properties, styles, id, events;

    explicit DescriptorKeys(const CSWFOperand& literal)
    {
        const auto& pairs = literal.arguments;
        // Keys and values alternate. With five arguments, i takes the values 0 and 2, and the
        // fifth argument is not read.
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            if (!pairs[i] || !pairs[i + 1]) continue;
            const std::string key = Unquote(pairs[i]->text);
            std::string value = Unquote(pairs[i + 1]->text);
            if (key == "type") type = std::move(value);
            else if (key == "propertiesFactory") properties = std::move(value);
            else if (key == "stylesFactory") styles = std::move(value);
            else if (key == "id") id = std::move(value);
            else if (key == "events") events = std::move(value);
        }
    }
};

// The "name:handler" pairs of an events literal's text, each pair after
// the comma and space that end the one before.
std::vector<std::pair<std::string, std::string>> EventPairs(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // For "click:onA, change:onB" the comma is at 9, so the first pair is "click:onA" and the next
    // search starts at 11. A text ending in a bare comma puts start one past the size; the bound
    // then ends the loop before substr could throw.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string_view pair = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // The split is at the first colon, so further colons stay in the handler. A pair without a
        // colon is dropped.
        const size_t colon = pair.find(':');
        if (colon != std::string_view::npos)
            pairs.emplace_back(std::string(pair.substr(0, colon)), Unquote(pair.substr(colon + 1)));
        if (comma == std::string_view::npos) break;
        start = comma + 2;
    }
    return pairs;
}

} // namespace

void CBananaParse::ParseInstanceConstructor(const AS3ClassSource& classSource)
{
    const std::unique_ptr<DecompiledMethod> constructor = DecompileMethod(classSource.instanceInit, className);
    if (constructor) ParseConstructor(constructor->Statements(), root.get());
}

// Sorts the constructor's statements by operation code first and by words in their text second;
// the first branch that matches takes the statement. rootNode may be null: the markup branches
// then add nothing, but the asset branch still records target names.
void CBananaParse::ParseConstructor(const StatementList& statements, MxmlNode* rootNode)
{
    for (const auto& statement : statements) {
        if (statement->kind != SK_PLAIN) continue;
        const std::string& text = statement->text;
        if (statement->code == kOpCallPropVoid) {
            if (!rootNode || !Contains(text, "this.addEventListener")) continue;
            const CSWFOperand* call = OperandAt(*statement, 0);
            // Exactly two arguments are accepted, the event name and the handler. A call that
            // passes more, such as a priority, is left out of the markup.
            if (!call || call->arguments.size() != 2 || !call->arguments[0] || !call->arguments[1]) continue;
            kvx::AddMarkupAttribute(*rootNode, Unquote(call->arguments[0]->text),
                                    InlineListenerHandler(call->arguments[1]->text));
            continue;
        }
        if (statement->code != kOpSetProperty && statement->code != kOpReturnValue) continue;
        // This test looks at the whole text and runs before the branches below, so a statement
        // with one of these words is dropped even if it also mentions a descriptor.
        if (std::any_of(std::begin(kSkippedWords), std::end(kSkippedWords),
                        [&](std::string_view word) { return Contains(text, word); }))
            continue;
        // Must come before the root settings: a descriptor's text can itself contain "name" or
        // "layout", and would then be taken for a plain attribute instead of an element tree.
        if (Contains(text, kDescriptorType)) {
            if (!rootNode) continue;
            for (const auto& operand : statement->children)
                if (operand && Contains(operand->text, kDescriptorType)) FindDescriptors(*operand, *rootNode);
        } else if (std::any_of(std::begin(kRootSettings), std::end(kRootSettings),
                               [&](std::string_view word) { return Contains(text, word); })) {
            // The first operand is the property and the second its value: "this.layout" has 11
            // characters, passes the size test against 5 and gives the attribute name "layout".
            const std::string* property = OperandText(*statement, 0);
            const std::string* value = OperandText(*statement, 1);
            // The property is read past its "this.": shorter texts name nothing.
            if (!rootNode || !property || !value || property->size() <= kThisPrefix.size()) continue;
            kvx::AddMarkupAttribute(*rootNode, property->substr(kThisPrefix.size()), Unquote(*value));
        } else if (Contains(text, "styleDeclaration.defaultFactory")) {
            ParseDefaultStyles(text, rootNode);
        } else if (const std::string* member = OperandText(*statement, 0)) {
            // The member that holds an asset class, by its own name.
            for (EmbedAsset& asset : assets)
                if (!asset.className.empty() && Contains(text, asset.className))
                    asset.targetName = WithoutThis(Unquote(*member));
        }
    }
}

// Finds the outermost descriptor constructions below an operand and builds each under parent. It
// does not look inside a construction it has found, because BuildDescriptor reaches the nested
// ones through their properties factory.
void CBananaParse::FindDescriptors(const CSWFOperand& operand, MxmlNode& parent)
{
    // Depth first, in argument order, without recursion: argument trees
    // from byte code may be deep.
    std::vector<const CSWFOperand*> pending{&operand};
    while (!pending.empty()) {
        const CSWFOperand* current = pending.back();
        pending.pop_back();
        if (current->text.starts_with(kNewDescriptor)) {
            BuildDescriptor(*current, parent);
            continue;
        }
        // Pushed in reverse because the vector is popped from its end: for arguments A and B, B
        // goes in first and A is handled first, which keeps siblings in source order. An argument
        // whose text holds no construction is not visited at all.
        for (auto argument = current->arguments.rbegin(); argument != current->arguments.rend(); ++argument)
            if (*argument && Contains((*argument)->text, kNewDescriptor)) pending.push_back(argument->get());
    }
}

// Turns one descriptor into an element and fills it from the factories and events its literal
// names. It calls ParsePropertiesFactory, which calls back here for the child descriptors, so the
// two recurse together. Without a first argument there is no literal to read and nothing is added.
void CBananaParse::BuildDescriptor(const CSWFOperand& operand, MxmlNode& parent)
{
    if (operand.arguments.empty() || !operand.arguments[0]) return;
    const DescriptorKeys keys(*operand.arguments[0]);
    MxmlNode* element = &parent;
    // While parent still bears the name "mx:root", the descriptor describes the root itself, so it
    // renames that element instead of adding a child. Once renamed, the root takes later
    // descriptors as children. An id in the root's descriptor is not written.
    if (parent.GetQualifiedName() == "mx:root") {
        parent.SetName("mx", keys.type);
    } else {
        auto child = std::make_unique<MxmlNode>();
        child->SetName("mx", keys.type);
        if (!keys.id.empty()) child->AddAttribute("id", keys.id);
        element = &parent.AddChild(std::move(child));
    }

    std::string name;
    if (const AS3MethodInfo* factory = FunctionOfText(keys.properties, name)) {
        // Each factory is followed once per class and only so deep: byte code
        // may name a factory that builds its own descriptor again.
        if (descriptorDepth_ < kvx::GetLimits().renderDepth.load() &&
            followedFactories_.insert(factory->index).second) {
            // The depth test stands before the insert in the condition, so a factory refused for
            // its depth is not marked as followed and can still be read when met at a shallower
            // level.
            ++descriptorDepth_;
            ParsePropertiesFactory(*factory, name, *element);
            --descriptorDepth_;
        }
    }
    // Needs no depth guard: ParseStylesFactory adds attributes and does not come back to
    // BuildDescriptor.
    if (const AS3MethodInfo* factory = FunctionOfText(keys.styles, name))
        ParseStylesFactory(*factory, name, *element);
    if (keys.events.empty()) return;
    // The braces must go before the split, or they would end up in the first event name and the
    // last handler.
    for (const auto& [event, handler] : EventPairs(kvx::Unbrace(keys.events)))
        kvx::AddMarkupAttribute(*element, event, InlineDescriptorHandler(handler));
}

// Reads the object literal that the factory returns, again as alternating keys and values. Plain
// keys become attributes of element, while the child descriptors become elements below it.
void CBananaParse::ParsePropertiesFactory(const AS3MethodInfo& method, const std::string& name, MxmlNode& element)
{
    const std::unique_ptr<DecompiledMethod> factory = DecompileMethod(method.index, name);
    if (!factory) return;
    for (const auto& statement : factory->Statements()) {
        if (statement->code != kOpReturnValue) continue;
        const CSWFOperand* literal = OperandAt(*statement, 0);
        if (!literal) continue;
        const auto& pairs = literal->arguments;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            if (!pairs[i] || !pairs[i + 1]) continue;
            const std::string key = Unquote(pairs[i]->text);
            if (key != "childDescriptors") {
                kvx::AddMarkupAttribute(element, key, Unquote(pairs[i + 1]->text));
                continue;
            }
            // The value is an array whose arguments are the children, visited in order. Entries
            // that do not begin with a construction are passed over.
            for (const auto& child : pairs[i + 1]->arguments)
                if (child && child->text.starts_with(kNewDescriptor)) BuildDescriptor(*child, element);
        }
    }
}

// Takes one style from each statement with two operands: "this.fontSize" and "12" are passed on as
// fontSize and 12. Statements with fewer operands are skipped.
void CBananaParse::ParseStylesFactory(const AS3MethodInfo& method, const std::string& name, MxmlNode& element)
{
    const std::unique_ptr<DecompiledMethod> factory = DecompileMethod(method.index, name);
    if (!factory) return;
    for (const auto& statement : factory->Statements()) {
        // A bare return ends the styles; statements after it are not read.
        if (Unquote(statement->text) == "return") break;
        const std::string* style = OperandText(*statement, 0);
        const std::string* value = OperandText(*statement, 1);
        if (!style || !value) continue;
        kvx::AddMarkupAttribute(element, WithoutThis(Unquote(*style)), Unquote(*value));
    }
}

void CBananaParse::ParseDefaultStyles(const std::string& text, MxmlNode* rootNode)
{
    std::string name;
    const AS3MethodInfo* method = FunctionOfText(text, name);
    const std::unique_ptr<DecompiledMethod> factory = method ? DecompileMethod(method->index, name) : nullptr;
    if (!factory) return;
    for (const auto& statement : factory->Statements()) {
        // The words are looked for in the whole statement, and verticalAlign is tested first, so a
        // statement holding both counts as verticalAlign.
        const std::string unquoted = Unquote(statement->text);
        // Only these two default styles are taken over into the markup.
        const char* style = Contains(unquoted, "verticalAlign")     ? "verticalAlign"
                            : Contains(unquoted, "backgroundColor") ? "backgroundColor"
                                                                     : nullptr;
        const std::string* value = OperandText(*statement, 1);
        if (style && rootNode && value) rootNode->AddAttribute(style, Unquote(*value));
        if (unquoted == "return") break;
    }
}

std::string CBananaParse::InlineHandlerBody(const ScriptMethod& method, const std::string& handlerName)
{
    const std::unique_ptr<DecompiledMethod> handler =
        method.trait ? DecompileMethod(method.trait->methodIndex, handlerName) : nullptr;
    std::string body;
    if (handler) {
        for (const auto& statement : handler->Statements()) {
            const std::string unquoted = Unquote(statement->text);
            if (unquoted != "return") body += unquoted + ";";
        }
    }
    // The text becomes an attribute value in double quotes.
    std::replace(body.begin(), body.end(), '"', '\'');
    return "{" + body + "}";
}

// Looks the method up by the name as given and then without "this.". No match gives an empty
// string, unlike the "{}" of a method that was found but has no readable body.
std::string CBananaParse::InlineListenerHandler(const std::string& handlerName)
{
    // The decompiler reads the handler off this: the method bears the bare name.
    const std::string bare = WithoutThis(handlerName);
    const auto named = [&](const std::string& name) {
        return std::find_if(methods.begin(), methods.end(), [&](const ScriptMethod& m) { return m.name == name; });
    };
    auto method = named(handlerName);
    if (method == methods.end()) method = named(bare);
    if (method == methods.end()) return {};
    // The iterator points into the shared method list, so the role stays on that entry after the
    // call.
    method->role = kRootListenerMethod;
    return InlineHandlerBody(*method, method->name);
}

// Matches the name exactly, with no second try for a "this." prefix. Entries of that name get the
// handler role even when they are not method-like; the search goes on past those until a
// method-like one decides the result.
std::string CBananaParse::InlineDescriptorHandler(const std::string& handlerName)
{
    for (ScriptMethod& method : methods) {
        if (method.name != handlerName) continue;
        method.role = kComponentHandlerMethod;
        if (!method.trait || !method.trait->IsMethodLike()) continue;
        // The trait's resolved name must agree with the handler's name as well; otherwise the
        // result is empty and no body is inlined.
        return ResolveTypeName(method.trait->name) == handlerName ? InlineHandlerBody(method, handlerName)
                                                                  : std::string();
    }
    return {};
}

} // namespace kvx
