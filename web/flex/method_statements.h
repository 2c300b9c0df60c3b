// The one step every rebuilding pass uses to read a method: its first body
// decompiled for the class, as the decompiler's statements. Behind an
// interface so that the passes can be tested on statement lists built by
// hand, without byte code.
#pragma once

#include "script/statement.h"

#include <memory>
#include <string>

namespace kvx {

class AS3ClassSource;
class AS3SourceWriter;
class CAS3Decompiler;
struct AS3MethodInfo;

// The statements of one decompiled method; they live as long as it does.
class DecompiledMethod {
public:
    // The writer gave the decompiler its block and type names.
    DecompiledMethod(std::unique_ptr<AS3SourceWriter> writer, std::unique_ptr<CAS3Decompiler> decompiler);
    DecompiledMethod(StatementList statements, bool componentDescriptor);
    ~DecompiledMethod();
    DecompiledMethod(const DecompiledMethod&) = delete;
    DecompiledMethod& operator=(const DecompiledMethod&) = delete;

    const StatementList& Statements() const;
    // The body constructs a UIComponentDescriptor.
    bool HasComponentDescriptor() const;

private:
    std::unique_ptr<AS3SourceWriter> writer_;
    std::unique_ptr<CAS3Decompiler> decompiler_;
    StatementList statements_;
    bool componentDescriptor_ = false;
};

class MethodStatementsProvider {
public:
    virtual ~MethodStatementsProvider() = default;
    // The method's first body decompiled for the class under the name (the
    // class's short name for a constructor, "" for a class initialiser);
    // null when the method has no body.
    virtual std::unique_ptr<DecompiledMethod> Decompile(const AS3ClassSource& classSource, const AS3MethodInfo& method,
                                                        const std::string& name) = 0;
};

// Decompiles with the ActionScript 3 decompiler; the text it writes is discarded.
class As3MethodStatements : public MethodStatementsProvider {
public:
    std::unique_ptr<DecompiledMethod> Decompile(const AS3ClassSource& classSource, const AS3MethodInfo& method,
                                                const std::string& name) override;
};

// The operand at the index, or null when the statement has fewer.
const CSWFOperand* OperandAt(const CSWFStatement& statement, size_t index);
// The text of the operand at the index; null when the statement has fewer.
const std::string* OperandText(const CSWFStatement& statement, size_t index);

} // namespace kvx
