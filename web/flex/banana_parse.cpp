#include "web/flex/banana_parse.h"

#include "as3/abc_file.h"
#include "as3/class_imports.h"
#include "as3/source_writer.h"
#include "script/code_formatter.h"

CBananaParse::CBananaParse(std::shared_ptr<MethodStatementsProvider> provider) : provider_(std::move(provider))
{
    if (!provider_) provider_ = std::make_shared<As3MethodStatements>();
}

CBananaParse::~CBananaParse() = default;

void CBananaParse::ResetClassState()
{
    members.clear();
    methods.clear();
    root.reset();
    bindings.clear();
    cssRules.clear();
    xmlLists.clear();
}

bool CBananaParse::ParseClass(const AS3ClassSource& classSource)
{
    ResetClassState();
    root = kvx::CreateRootNode();
    currentClass = &classSource;
    abcFile = classSource.GetAbcFile();
    writer_ = abcFile ? std::make_unique<AS3SourceWriter>(*abcFile) : nullptr;
    className = ResolveTypeName(classSource.name);
    CollectMembers(classSource);
    return true;
}

std::unique_ptr<DecompiledMethod> CBananaParse::DecompileMethod(uint32_t methodIndex, const std::string& name)
{
    if (!currentClass || !abcFile) return nullptr;
    const AS3MethodInfo* method = abcFile->GetMethodInfo(methodIndex);
    if (!method) return nullptr;
    return provider_->Decompile(*currentClass, *method, name);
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

namespace kvx {

std::string Unquote(std::string_view text)
{
    if (text == "\"\"") return {};
    if (text.size() > 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string Unbrace(std::string_view text)
{
    if (text.size() >= 3 && text.front() == '{' && text.back() == '}') return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

} // namespace kvx
