// The registers and scope stack of one method being decompiled.
#pragma once

#include "script/operand.h"
#include "as3/abc_records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvx {

class AS3ClassSource;
class AS3SourceWriter;

class AS3MethodContext {
public:
    // Parameter names that depend on a type name take it through the writer
    // (when there is one): its class being written decides the name's text.
    explicit AS3MethodContext(AS3SourceWriter* writer = nullptr) : writer_(writer) {}
    AS3MethodContext(const AS3MethodContext&) = delete;
    AS3MethodContext& operator=(const AS3MethodContext&) = delete;

    // Names the registers of the method's first body: 0 is "this" (or the
    // class's short name in a static method), then the parameters, then
    // "_loc_" + number, undeclared.
    void InitMethod(const AS3ClassSource* classSource, const AS3MethodInfo* method, std::string methodName);

    // The body's local count. Registers are made when first touched, so a
    // count from a hostile file costs nothing.
    uint32_t GetRegisterCount() const { return registerCount_; }
    // A copy of the register (within the expression-text budget); past the
    // registers "_loc_" + index.
    std::unique_ptr<CSWFOperand> GetRegister(uint32_t index) const;
    // Stores the operand with the local-register flag; an operator expression
    // also learns the register's number. False (and the operand dropped) past
    // the registers.
    bool SetRegister(uint32_t index, std::unique_ptr<CSWFOperand> operand);
    // The register reads "_loc_" + index again, undeclared.
    void NameRegister(uint32_t index);
    // Unless the register is undeclared, it reads by its name again: a
    // parameter by its parameter name, a local as "_loc_" + index.
    void NameRegisterIfUnnamed(uint32_t index);
    void MarkRegisterDeclared(uint32_t index);
    void SetRegisterType(uint32_t index, OperandValueType type, const std::string& typeName);
    void ClearRegisters();

    void PushScope(std::unique_ptr<CSWFOperand> operand);
    // The top entry; a "null" operand when the stack is empty.
    std::unique_ptr<CSWFOperand> PopScope();
    // A copy of the entry; "null" past the end.
    std::unique_ptr<CSWFOperand> GetScope(size_t index) const;
    size_t GetScopeDepth() const { return scopes_.size(); }
    void ClearScopeStack();
    // The scope stack as a branch leaves it, and back for the code the branch
    // continues at (the code before that may have ended with other scopes).
    // The stack changes far less often than code branches: every branch
    // between two changes shares one copy, named by the stack's version, and
    // a stack unchanged since is not copied back.
    uint64_t KeepScopes();
    void RestoreScopes(uint64_t version);

    // The trait of the method's first body with that slot id, or null.
    const AS3TraitInfo* FindSlotTrait(uint32_t slotId) const;
    // The trait of the method's script with that slot id (what the global
    // object holds there), or null.
    const AS3TraitInfo* FindScriptSlotTrait(uint32_t slotId) const;
    // The trait at a slot of what register 0 holds from the start: the
    // instance of the class for its constructor and instance methods, the
    // class for its static ones, the global object for the script's
    // initialiser. Null for any other object or method.
    const AS3TraitInfo* FindReceiverSlotTrait(const CSWFOperand& object, uint32_t slotId) const;
    // The method is the constructor or an instance method of the class it is decompiled for.
    bool RunsOnInstance() const;
    std::set<uint32_t>& DeclaredSlots() { return declaredSlots_; }

    const AS3ClassSource* GetClassSource() const { return classSource_; }
    const AS3MethodInfo* GetMethodInfo() const { return method_; }
    const std::string& GetMethodName() const { return methodName_; }
    // The value is this, the receiver of an instance method or closure, as
    // register 0 holds it from the start (a static method's holds its class).
    bool IsThis(const CSWFOperand& value) const;

private:
    // The register as the method starts: its name and flags.
    std::unique_ptr<CSWFOperand> InitialRegister(uint32_t index) const;
    // The register, made from its initial form on first touch; null past the registers.
    CSWFOperand* Touch(uint32_t index);

    AS3SourceWriter* writer_;
    const AS3ClassSource* classSource_ = nullptr;
    const AS3MethodInfo* method_ = nullptr;
    const AS3ScriptInfo* script_ = nullptr;
    std::string methodName_;
    uint32_t registerCount_ = 0;
    std::string registerZeroName_;
    std::vector<std::string> paramNames_;
    std::map<uint32_t, std::unique_ptr<CSWFOperand>> registers_;  // the touched ones
    std::vector<std::unique_ptr<CSWFOperand>> scopes_;
    // Changed with every change of scopes_: equal versions, equal stacks.
    uint64_t scopesVersion_ = 0;
    uint64_t lastScopesVersion_ = 0;
    // The stacks kept, by rising version.
    std::vector<std::pair<uint64_t, std::vector<std::unique_ptr<CSWFOperand>>>> keptScopes_;
    std::set<uint32_t> declaredSlots_;
};

} // namespace kvx
