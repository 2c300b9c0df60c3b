#include "web/flex/method_statements.h"

#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/source_writer.h"
#include "script/code_formatter.h"

namespace kvx {

DecompiledMethod::DecompiledMethod(std::unique_ptr<AS3SourceWriter> writer, std::unique_ptr<CAS3Decompiler> decompiler)
    : writer_(std::move(writer)), decompiler_(std::move(decompiler))
{
}

DecompiledMethod::DecompiledMethod(StatementList statements, bool componentDescriptor)
    : statements_(std::move(statements)), componentDescriptor_(componentDescriptor)
{
}

DecompiledMethod::~DecompiledMethod() = default;

const StatementList& DecompiledMethod::Statements() const
{
    return decompiler_ ? decompiler_->GetStatements() : statements_;
}

bool DecompiledMethod::HasComponentDescriptor() const
{
    return decompiler_ ? decompiler_->HasComponentDescriptor() : componentDescriptor_;
}

std::unique_ptr<DecompiledMethod> As3MethodStatements::Decompile(const AS3ClassSource& classSource,
                                                                 const AS3MethodInfo& method, const std::string& name)
{
    // Just the first body is read, so an empty first entry gives null even if others follow.
    if (method.bodies.empty() || !method.bodies.front() || !classSource.GetAbcFile()) return nullptr;
    // The passes compare statement texts: no colour spans in them.
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    auto writer = std::make_unique<AS3SourceWriter>(*classSource.GetAbcFile());
    auto decompiler = std::make_unique<CAS3Decompiler>(writer.get(), nullptr, method.bodies.front()->code);
    decompiler->GetContext().InitMethod(&classSource, &method, name);
    decompiler->Decompile();
    return std::make_unique<DecompiledMethod>(std::move(writer), std::move(decompiler));
}

const CSWFOperand* OperandAt(const CSWFStatement& statement, size_t index)
{
    return index < statement.children.size() ? statement.children[index].get() : nullptr;
}

const std::string* OperandText(const CSWFStatement& statement, size_t index)
{
    const CSWFOperand* operand = OperandAt(statement, index);
    return operand ? &operand->text : nullptr;
}

} // namespace kvx
