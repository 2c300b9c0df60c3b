#include "web/flex/banana_parse.h"

#include "as3/abc_file.h"
#include "as3/class_imports.h"
#include "as3/source_writer.h"
#include "exportkit/xml_writer.h"
#include "script/code_formatter.h"
#include "script/function_placeholder.h"

#include <algorithm>

namespace kvx {

CBananaParse::CBananaParse(std::shared_ptr<MethodStatementsProvider> provider) : provider_(std::move(provider))
{
    if (!provider_) provider_ = std::make_shared<As3MethodStatements>();
}

CBananaParse::~CBananaParse() = default;

void CBananaParse::ResetClassState()
{
    // The asset lists are left alone, as they belong to the movie and ApplyEmbedBindings runs
    // after this reset.
    members.clear();
    methods.clear();
    root.reset();
    bindings.clear();
    cssRules.clear();
    xmlLists.clear();
    followedFactories_.clear();
    descriptorDepth_ = 0;
}

bool CBananaParse::ParseClass(const AS3ClassSource& classSource)
{
    ResetClassState();
    root = kvx::CreateRootNode();
    currentClass = &classSource;
    abcFile = classSource.GetAbcFile();
    writer_ = abcFile ? std::make_unique<AS3SourceWriter>(*abcFile) : nullptr;
    // Comes after the writer is set: ResolveTypeName returns an empty name without it, and
    // GeneratedPrefix builds on this name.
    className = ResolveTypeName(classSource.name);
    CollectMembers(classSource);
    ParseInstanceConstructor(classSource);
    ParseBindings();
    ParseStyles();
    ApplyEmbedBindings();
    DropElementMembers();
    return true;
}

std::unique_ptr<DecompiledMethod> CBananaParse::DecompileMethod(uint32_t methodIndex, const std::string& name)
{
    if (!currentClass || !abcFile) return nullptr;
    const AS3MethodInfo* method = abcFile->GetMethodInfo(methodIndex);
    if (!method) return nullptr;
    return provider_->Decompile(*currentClass, *method, name);
}

const AS3MethodInfo* CBananaParse::FunctionOfText(std::string_view text, std::string& name) const
{
    if (!abcFile || !kvx::Contains(text, kFunctionMarker)) return nullptr;
    const int index = ParseFunctionMarker(text, 0);
    // Testing for 1 or more before the cast keeps a negative result from becoming a huge index.
    // `name` is untouched when null is returned.
    const AS3MethodInfo* method = index >= 1 ? abcFile->GetMethodInfo(uint32_t(index)) : nullptr;
    // A method info's name is a string of the pool, not a multiname.
    if (method) name = abcFile->GetConstantPool().GetString(method->name);
    return method;
}

std::unique_ptr<DecompiledMethod> CBananaParse::DecompileMethodOfRole(int role)
{
    const auto method =
        std::find_if(methods.begin(), methods.end(), [&](const ScriptMethod& m) { return m.role == role; });
    // Only the first method of the role counts; if it has no trait, later ones are not tried.
    if (method == methods.end() || !method->trait) return nullptr;
    return DecompileMethod(method->trait->methodIndex, method->name);
}

std::string CBananaParse::ResolveTypeName(uint32_t multiname)
{
    if (!writer_ || !currentClass) return {};
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    return writer_->ImportsOf(*currentClass).ResolveTypeName(multiname);
}

std::string CBananaParse::GeneratedPrefix() const
{
    return "_" + className + "_";
}

std::string Unquote(std::string_view text)
{
    if (text == "\"\"") return {};
    // Takes off just the outer pair and leaves escapes inside as they are. A lone quote is too
    // short and stays.
    if (text.size() > 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string Unbrace(std::string_view text)
{
    // The minimum of three leaves "{}" whole.
    if (text.size() >= 3 && text.front() == '{' && text.back() == '}') return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool AddMarkupAttribute(MxmlNode& node, std::string_view name, std::string_view value)
{
    if (!IsXmlName(name)) return false;
    node.AddAttribute(name, value);
    return true;
}

} // namespace kvx
