/*
 * Keeps the state that decoding one method body works on and changes step by step. InitMethod ties
 * the context to a class, script and method and must run first, because until then the register
 * count is 0 and stores are refused. BeginInstruction then points the operand cursor at an
 * instruction, and handlers move values between the operand stack, the registers and the scope
 * stack and append statements to the program. Registers exist in the map only once touched, and
 * several lookups take an absent register 0 as proof that it still holds its starting value. Each
 * change of the scope stack gets a new version number, which branches use to name a saved copy.
 */
#include "as3/method_context.h"

#include "script/code_formatter.h"
#include "as3/abc_file.h"
#include "as3/as3_operand.h"
#include "as3/class_source.h"
#include "as3/function_signature.h"
#include "as3/source_writer.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kvx {

namespace {

std::string LocalName(uint32_t index) { return "_loc_" + std::to_string(index); }

// The first trait with the id wins. The pointer leads into the vector passed in, so it lasts only
// as long as that vector stays unchanged.
const AS3TraitInfo* TraitWithSlot(const std::vector<AS3TraitInfo>& traits, uint32_t slotId)
{
    const auto it =
        std::find_if(traits.begin(), traits.end(), [slotId](const AS3TraitInfo& t) { return t.slotId == slotId; });
    return it == traits.end() ? nullptr : &*it;
}

} // namespace

// body must be built from this->code: the plain name means the parameter, which has already been
// moved from. This also relies on code being declared before body in the class.
AS3MethodContext::AS3MethodContext(AS3SourceWriter* writer, std::vector<uint8_t> code)
    : code(std::move(code)), body(this->code), names(writer), writer_(writer)
{
}

void AS3MethodContext::InitMethod(const AS3ClassSource* classSource, const AS3MethodInfo* method,
                                  std::string methodName)
{
    classSource_ = classSource;
    names.SetOwner(classSource);
    method_ = method;
    methodName_ = std::move(methodName);
    // Without a class that has an ABC file, the script comes from the writer, so script slots can
    // still be resolved for code outside a class.
    if (classSource && classSource->GetAbcFile())
        script_ = classSource->GetAbcFile()->ScriptOf(*classSource);
    else
        script_ = writer_ ? writer_->GetScriptBeingWritten() : nullptr;
    ClearRegisters();
    ClearScopeStack();
    declaredSlots_.clear();
    splitFrom_.clear();

    const AS3MethodBody* body = method && !method->bodies.empty() ? method->bodies.front() : nullptr;
    // With no body the count is 0, so SetRegister refuses every store and GetRegister falls back
    // to the "_loc_" names.
    registerCount_ = body ? body->localCount : 0;
    registerZeroName_ = "this";
    if (method && method->isStatic && classSource) {
        const std::string className = classSource->GetName();
        // A class with an empty name leaves the text as "this", though IsThis still says no for a
        // static method.
        if (!className.empty()) registerZeroName_ = CCodeFormatter::GetInstance()->EscapeHtml(className);
    }
    // The names look through the body, decoded here already.
    const bool ownCode = body && body->code == code;
    paramNames_ = method ? AS3Function::ParamNames(writer_, *method, ownCode ? &this->body : nullptr)
                         : std::vector<std::string>();
}

// Any entry for register 0 ends this, not only a store: Touch makes one too, so marking or typing
// register 0 has the same effect.
bool AS3MethodContext::IsThis(const CSWFOperand& value) const
{
    return value.sourceRegister == 0 && !(method_ && method_->isStatic && classSource_) && !registers_.count(0);
}

// Parameters start at register 1. With two parameters, registers 1 and 2 take paramNames_[0] and
// [1], and register 3 becomes "_loc_3", undeclared.
std::unique_ptr<CSWFOperand> AS3MethodContext::InitialRegister(uint32_t index) const
{
    if (index == 0) return kvx::MakeAs3Operand(registerZeroName_, VT_NULL, 0);
    if (index <= paramNames_.size()) return kvx::MakeAs3Operand(paramNames_[index - 1], VT_NULL, OF_NAMED_REGISTER);
    return kvx::MakeAs3Operand(LocalName(index), VT_NULL, OF_LOCAL_REGISTER | OF_UNDECLARED);
}

CSWFOperand* AS3MethodContext::Touch(uint32_t index)
{
    if (index >= registerCount_) return nullptr;
    auto& slot = registers_[index];
    if (!slot) slot = InitialRegister(index);
    return slot.get();
}

// An untouched register is built afresh and not entered in the map. Going through Touch here would
// make a mere read of register 0 stop IsThis from recognising it.
std::unique_ptr<CSWFOperand> AS3MethodContext::GetRegister(uint32_t index) const
{
    if (index >= registerCount_) return kvx::MakeAs3Operand(LocalName(index), VT_NULL, OF_LOCAL_REGISTER);
    const auto it = registers_.find(index);
    return it == registers_.end() ? InitialRegister(index) : kvx::CopyOperandWithinBudget(*it->second);
}

bool AS3MethodContext::SetRegister(uint32_t index, std::unique_ptr<CSWFOperand> operand)
{
    if (index >= registerCount_ || !operand) return false;
    operand->flags |= OF_LOCAL_REGISTER;
    // PopOperand reads this number back to find which register the expression came from.
    if (operand->IsExpression()) operand->SetUInt(index);
    registers_[index] = std::move(operand);
    return true;
}

// Unlike NameRegisterIfUnnamed this ignores parameter names: register 1 becomes "_loc_1" even if
// it is a parameter.
void AS3MethodContext::NameRegister(uint32_t index)
{
    if (index >= registerCount_) return;
    registers_[index] = kvx::MakeAs3Operand(LocalName(index), VT_NULL, OF_LOCAL_REGISTER | OF_UNDECLARED);
}

void AS3MethodContext::NameRegisterIfUnnamed(uint32_t index)
{
    const CSWFOperand* current = Touch(index);
    if (!current || current->IsUndeclared()) return;
    // The fresh operand replaces the old one whole, so a type set by SetRegisterType is lost. A
    // local's initial form carries the undeclared flag, which has to go because this register was
    // already past that state.
    std::unique_ptr<CSWFOperand> named = InitialRegister(index);
    named->flags &= uint16_t(~OF_UNDECLARED);
    registers_[index] = std::move(named);
}

void AS3MethodContext::MarkRegisterDeclared(uint32_t index)
{
    if (CSWFOperand* reg = Touch(index)) reg->flags &= uint16_t(~OF_UNDECLARED);
}

void AS3MethodContext::SetRegisterType(uint32_t index, OperandValueType type, const std::string& typeName)
{
    if (CSWFOperand* reg = Touch(index)) {
        reg->valueType = type;
        reg->typeName = typeName;
    }
}

// Later reads see the initial forms again. The register count and the split registers stay as they
// are.
void AS3MethodContext::ClearRegisters() { registers_.clear(); }

uint32_t AS3MethodContext::AddSplitRegister(uint32_t reg)
{
    const uint32_t index = registerCount_++;
    // Storing the raw register keeps the lookup one step deep. With 5 registers, splitting 2 gives
    // 5, mapped to 2; splitting 5 then gives 6, also mapped to 2 and not to 5.
    splitFrom_.emplace(index, RawRegister(reg));
    return index;
}

uint32_t AS3MethodContext::RawRegister(uint32_t index) const
{
    const auto found = splitFrom_.find(index);
    return found == splitFrom_.end() ? index : found->second;
}

uint32_t AS3MethodContext::LocalAt(uint32_t offset, uint32_t reg) const
{
    const int64_t web = registerWebs.WebOf(offset, reg);
    // The access keeps the body's own register when it belongs to no web, or when its web has no
    // register yet.
    if (web < 0 || size_t(web) >= webRegisters.size() || webRegisters[size_t(web)] == UINT32_MAX) return reg;
    return webRegisters[size_t(web)];
}

int64_t AS3MethodContext::LocalReadOf(const As3Instruction& instruction) const
{
    const int64_t reg = body.LocalReadOf(instruction);
    return reg < 0 ? reg : LocalAt(instruction.offset, uint32_t(reg));
}

int64_t AS3MethodContext::LocalStoreOf(const As3Instruction& instruction) const
{
    const int64_t reg = body.LocalStoreOf(instruction);
    return reg < 0 ? reg : LocalAt(instruction.offset, uint32_t(reg));
}

void AS3MethodContext::PushScope(std::unique_ptr<CSWFOperand> operand)
{
    if (!operand) return;
    scopes_.push_back(std::move(operand));
    // Counted up from the last version given out, not the current one, since RestoreScopes can set
    // the current one back. After a restore from 4 to 3, the next push gives 5; giving 4 again
    // would name two different stacks alike.
    scopesVersion_ = ++lastScopesVersion_;
}

std::unique_ptr<CSWFOperand> AS3MethodContext::PopScope()
{
    // An empty stack is left unchanged, so its version stays too.
    if (scopes_.empty()) return kvx::MakeAs3Null();
    std::unique_ptr<CSWFOperand> top = std::move(scopes_.back());
    scopes_.pop_back();
    scopesVersion_ = ++lastScopesVersion_;
    return top;
}

std::unique_ptr<CSWFOperand> AS3MethodContext::GetScope(size_t index) const
{
    return index < scopes_.size() ? kvx::CopyOperandWithinBudget(*scopes_[index]) : kvx::MakeAs3Null();
}

void AS3MethodContext::ClearScopeStack()
{
    scopes_.clear();
    scopesVersion_ = ++lastScopesVersion_;
}

namespace {

std::vector<std::unique_ptr<CSWFOperand>> CopyScopeStack(const std::vector<std::unique_ptr<CSWFOperand>>& scopes)
{
    std::vector<std::unique_ptr<CSWFOperand>> copies;
    copies.reserve(scopes.size());
    // Each entry is dereferenced unchecked, which holds because PushScope drops null operands.
    for (const std::unique_ptr<CSWFOperand>& scope : scopes) copies.push_back(kvx::CopyOperandWithinBudget(*scope));
    return copies;
}

} // namespace

uint64_t AS3MethodContext::KeepScopes()
{
    if (keptScopes_.empty() || keptScopes_.back().first != scopesVersion_)
        keptScopes_.emplace_back(scopesVersion_, CopyScopeStack(scopes_));
    return scopesVersion_;
}

void AS3MethodContext::RestoreScopes(uint64_t version)
{
    if (version == scopesVersion_) return;
    const auto kept = std::lower_bound(keptScopes_.begin(), keptScopes_.end(), version,
                                       [](const auto& entry, uint64_t wanted) { return entry.first < wanted; });
    if (kept == keptScopes_.end() || kept->first != version) return;
    // Copied rather than moved out, since several branches can share one kept stack and each may
    // come back to it.
    scopes_ = CopyScopeStack(kept->second);
    scopesVersion_ = version;
}

const AS3TraitInfo* AS3MethodContext::FindSlotTrait(uint32_t slotId) const
{
    if (!method_ || method_->bodies.empty() || !method_->bodies.front()) return nullptr;
    return TraitWithSlot(method_->bodies.front()->traits, slotId);
}

const AS3TraitInfo* AS3MethodContext::FindScriptSlotTrait(uint32_t slotId) const
{
    // Id 0 is refused before the search, as it would otherwise match any trait whose slotId is 0.
    return script_ && slotId != 0 ? TraitWithSlot(script_->traits, slotId) : nullptr;
}

namespace {

bool BindsMethod(const std::vector<AS3TraitInfo>& traits, uint32_t method)
{
    return std::any_of(traits.begin(), traits.end(),
                       [&](const AS3TraitInfo& trait) { return trait.IsMethodLike() && trait.methodIndex == method; });
}

} // namespace

// A function bound by no instance trait, such as a closure, gives false even when it sits inside
// an instance method.
bool AS3MethodContext::RunsOnInstance() const
{
    if (!classSource_ || !method_) return false;
    return classSource_->instanceInit == method_->index || BindsMethod(classSource_->instanceTraits, method_->index);
}

// Works in two steps: first decide whether the object can reach the class's slots at all, then
// look the name up in the instance or static traits that it reaches.
std::string AS3MethodContext::DeclaredNumberSlotType(const CSWFOperand& object, uint32_t multiname) const
{
    if (!classSource_ || !method_) return {};
    const bool byClassName = object.sourceRegister < 0 && !object.IsScopeObject() && !object.IsExpression() &&
                             object.text == names.ResolveName(classSource_->name);
    // The scope chain reaches the class's slots only where no with, no
    // closure's scope and no activation of the method's locals comes between.
    const bool ownMethod = RunsOnInstance() || classSource_->classInit == method_->index ||
                           BindsMethod(classSource_->staticTraits, method_->index);
    const bool throughScope = object.IsScopeObject() && ownMethod && withStack.empty() && !usesActivation;
    if (!byClassName && !throughScope && !IsThis(object)) return {};
    const AS3ConstantPool& pool = names.Pool();
    const std::string name = pool.GetMultinameName(multiname);
    auto find = [&](const std::vector<AS3TraitInfo>& traits) -> std::string {
        for (const AS3TraitInfo& trait : traits) {
            // Only the plain names are compared. The first typed slot of that name decides: an int
            // slot gives "int", a String slot gives "" and ends the search.
            if (!trait.IsSlotLike() || trait.typeName == 0 || pool.GetMultinameName(trait.name) != name) continue;
            std::string type = pool.GetMultinameName(trait.typeName);
            return type == "int" || type == "uint" || type == "Number" ? type : std::string();
        }
        return {};
    };
    if (byClassName || !RunsOnInstance()) return find(classSource_->staticTraits);
    std::string type = find(classSource_->instanceTraits);
    // Only a lookup through the scope chain goes on to the static slots; a value that is this
    // stops at the instance's.
    return type.empty() && throughScope ? find(classSource_->staticTraits) : type;
}

const AS3TraitInfo* AS3MethodContext::FindReceiverSlotTrait(const CSWFOperand& object, uint32_t slotId) const
{
    // getglobalscope reads as a copy of the first scope, which register 0
    // may have filled: the global object is still not register 0.
    if (object.sourceRegister != 0 || object.IsScopeObject() || registers_.count(0) || !method_ || slotId == 0)
        return nullptr;
    // Tested ahead of the class, so the initialiser's slots resolve even when there is no class
    // source.
    if (script_ && script_->init == method_->index) return TraitWithSlot(script_->traits, slotId);
    if (!classSource_) return nullptr;
    if (classSource_->classInit == method_->index || BindsMethod(classSource_->staticTraits, method_->index))
        return TraitWithSlot(classSource_->staticTraits, slotId);
    return RunsOnInstance() ? TraitWithSlot(classSource_->instanceTraits, slotId) : nullptr;
}

// Must come before any operand read: Argument() uses the opcode set here, and the one-argument
// LocalAt uses the offset.
void AS3MethodContext::BeginInstruction(const As3Instruction& instruction)
{
    instructionOffset = instruction.offset;
    opcode = instruction.opcode;
    cursor_.Begin(body, instruction);
}

void AS3MethodContext::PushOperand(std::unique_ptr<CSWFOperand> operand)
{
    if (operand) operands.push_back(std::move(operand));
}

CSWFOperand& AS3MethodContext::TopOperand()
{
    if (!operands.empty()) return *operands.back();
    // Each call on an empty stack makes a new spare, so changes written to one never show up in
    // the next. spares_ owns them, which keeps earlier references valid for the life of the
    // context.
    spares_.push_back(kvx::MakeAs3Operand("", VT_NULL, 0));
    return *spares_.back();
}

std::unique_ptr<CSWFOperand> AS3MethodContext::PopOperand()
{
    if (operands.empty()) return kvx::MakeAs3Null();
    std::unique_ptr<CSWFOperand> top = std::move(operands.back());
    operands.pop_back();
    // An expression a register holds is used once, in place.
    if (top->IsLocalRegister() && top->IsExpression()) NameRegisterIfUnnamed(top->GetUInt());
    return top;
}

// Filled from the back because the last value pushed comes off first: with a, b, c on the stack, a
// count of 2 gives b, c. Callers must go by the size of the result, since a count of 10 there
// gives only 3.
std::vector<std::unique_ptr<CSWFOperand>> AS3MethodContext::PopValues(uint64_t count)
{
    // The count is the file's: no more is popped than the stack holds.
    std::vector<std::unique_ptr<CSWFOperand>> values(std::min<uint64_t>(count, operands.size()));
    for (auto it = values.rbegin(); it != values.rend(); ++it) *it = PopOperand();
    return values;
}

std::unique_ptr<CSWFStatement> AS3MethodContext::NewStatement(StatementKind kind, uint16_t code, uint32_t offset,
                                                              std::string text, uint32_t target)
{
    kvx::CapExpressionText(text);
    // Relies on the order of StatementKind: SK_BLOCK and every kind after it count as block
    // statements. They count when made, whether or not they are appended.
    if (kind >= SK_BLOCK) ++blockStatements;
    return std::make_unique<CSWFStatement>(kind, code, offset, std::move(text), target);
}

CSWFStatement* AS3MethodContext::AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text,
                                              uint32_t target)
{
    StatementList& statements = program.Statements();
    statements.push_back(NewStatement(kind, code, offset, std::move(text), target));
    return statements.back().get();
}

// With statements at 10, 20, 20 and 30, offset 20 finds the first 20, or the second with
// lastOfEqual. Offset 15 finds the first 20 either way, as no statement lies exactly there.
StatementProgram::Pos AS3MethodContext::FindStatementAt(StatementProgram::Pos start, int64_t offset, bool lastOfEqual)
{
    const StatementProgram::Pos end = program.end();
    StatementProgram::Pos it = program.FirstAtOrAfter(start, offset);
    if (!lastOfEqual) return it;
    while (it != end && (*it)->offset == offset) {
        const StatementProgram::Pos next = std::next(it);
        // Looks one ahead before moving, so the result stays on the last equal statement instead
        // of passing it.
        if (next == end || (*next)->offset != offset) break;
        it = next;
    }
    return it;
}

} // namespace kvx
