// The declared types of a method's locals and the declarations shown apart
// from their stores: the byte code keeps a local's type only in the
// coercion before its stores, a local whose first store the passes folded
// away (a for-in variable) is declared where the fold shows it, and a
// variable a closure captures lives in the activation and is declared at
// the start.
#include "as3/local_declarations.h"
#include "as3/as3_operand.h"

#include "as3/conversion_type.h"
#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "script/operator_code.h"
#include "script/expression_text.h"
#include "script/function_placeholder.h"
#include "script/source_text.h"

#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>
#include <span>
#include <vector>

namespace kvx {

namespace {

// The value a local of the type holds before any store, which compilers
// store at the start for a local declared without one.
bool IsDefaultOf(const std::string& type, const CSWFOperand& value)
{
    if (!value.IsPlainValue()) return false;
    if (type == "int" || type == "uint")
        return (value.valueType == VT_INTEGER || value.valueType == VT_UINT) && value.GetInt() == 0;
    if (type == "Number") return value.text == "NaN";
    if (type == "Boolean") return value.valueType == VT_BOOLEAN && value.GetValueByte() == 0;
    if (type == "*") return value.valueType == VT_UNDEFINED && value.text != "NaN";
    return value.valueType == VT_NULL;
}

// var name:type = value becomes var name:* = value.
bool DeclareUntyped(CSWFStatement& store, const std::string& name, const std::string& type)
{
    const std::string head = kvx::Keyword("var") + " " + name + ":";
    if (!store.text.starts_with(head + type + " = ")) return false;
    store.text.replace(head.size(), type.size(), "*");
    return true;
}

// The class's name when every store into the register but the
// declaring one stores this, else "*".
std::string StoredThisType(AS3MethodContext& m, uint32_t index, StatementProgram::Pos declaring)
{
    const AS3ClassSource* owner = m.GetClassSource();
    bool stored = false;
    for (auto it = m.program.begin(); it != m.program.end() && m.program.SpendWork(1); ++it) {
        if (it == declaring || !IsStoreIntoRegister(**it, int32_t(index))) continue;
        if ((*it)->children.size() < 2 || !m.IsThis(*(*it)->children[1])) return "*";
        stored = true;
    }
    return stored && owner ? owner->GetName() : "*";
}

// The store at the offset takes a constant pushed just before, unconverted.
bool StoresPushedConstant(const AS3MethodContext& m, uint32_t storeOffset)
{
    const size_t at = m.body.IndexAt(storeOffset);
    if (at == 0 || at >= m.body.Instructions().size()) return false;
    const uint8_t pushed = m.body.Instructions()[at - 1].opcode;
    return pushed == kOpPushNull || pushed == kOpPushUndefined || pushed == kOpPushByte || pushed == kOpPushFalse ||
           pushed == kOpPushNaN;
}

// The locals given their type's default at the start are declared
// without a value, among the other declarations by register. Returns
// those declarations.
std::vector<const CSWFStatement*> DeclareDefaultedLocals(AS3MethodContext& m, const As3DeclaringStores& declaring)
{
    StatementList& statements = m.program.Statements();
    std::map<uint32_t, StatementProgram::Pos> defaulted;
    for (auto it = statements.begin(); it != statements.end(); ++it) {
        if ((*it)->kind == SK_HIDDEN) continue;
        const auto found = declaring.find(it->get());
        // The defaults come in the order of the registers: a lower one is a value of the code.
        if (found == declaring.end() || (*it)->children.size() < 2 ||
            (!defaulted.empty() && found->second < defaulted.rbegin()->first))
            break;
        if (!StoresPushedConstant(m, (*it)->offset)) break;
        As3LocalDeclaration& declaration = m.localDeclarations.at(found->second);
        if (declaration.type == "*" && (*it)->children[1]->valueType == VT_NULL)
            declaration.type = StoredThisType(m, found->second, it);
        if (!IsDefaultOf(declaration.type, *(*it)->children[1])) break;
        defaulted.emplace(found->second, it);
    }
    std::vector<const CSWFStatement*> bare;
    if (defaulted.empty()) return bare;
    // The other declarations in order.
    std::vector<std::pair<uint32_t, StatementProgram::Pos>> others;
    for (auto it = statements.begin(); it != statements.end() && m.program.SpendWork(1); ++it) {
        if ((*it)->code != kStoreCode) continue;
        const auto found = declaring.find(it->get());
        if (found != declaring.end() && !defaulted.contains(found->second)) others.emplace_back(found->second, it);
    }
    // Lowest first: each goes after the last declaration numbered below it,
    // after those placed there already.
    std::optional<StatementProgram::Pos> anchor;
    StatementProgram::Pos lastPlaced = statements.end();
    for (const auto& [index, pos] : defaulted) {
        bare.push_back(pos->get());
        const As3LocalDeclaration& declaration = m.localDeclarations.at(index);
        (*pos)->text = kvx::Keyword("var") + " " + declaration.name + ":" + declaration.type;
        std::optional<StatementProgram::Pos> below;
        for (auto other = others.rbegin(); other != others.rend() && !below; ++other)
            if (other->first < index) below = other->second;
        if (!below) continue;
        StatementProgram::Pos after = anchor && *anchor == *below ? lastPlaced : *below;
        // A hidden declaration is the start of the for loop after it: what
        // is numbered after it goes first in the loop's body.
        if (const auto loop = m.program.FirstShown(std::next(after));
            after == *below && (*after)->kind == SK_HIDDEN && loop != statements.end() && (*loop)->kind == SK_FOR)
            after = loop;
        statements.splice(std::next(after), statements, pos);
        anchor = below;
        lastPlaced = pos;
    }
    return bare;
}

// var a = x, b = y: compilers number b, then a. Declarations in a row
// numbered that way are joined into one, which numbers them the same again.
void JoinDeclarationLists(AS3MethodContext& m, const As3DeclaringStores& declaring)
{
    const std::string var = kvx::Keyword("var") + " ";
    StatementList& statements = m.program.Statements();
    // A hidden declaration is shown elsewhere (the start of a for loop).
    const auto joinable = [&](const std::unique_ptr<CSWFStatement>& statement) {
        return statement->kind != SK_HIDDEN && statement->text.starts_with(var);
    };
    for (auto first = statements.begin(); first != statements.end() && m.program.SpendWork(1); ++first) {
        if ((*first)->code != kStoreCode) continue;
        const auto head = declaring.find(first->get());
        if (head == declaring.end() || !joinable(*first)) continue;
        // The rest: in a row, numbered upwards, the first numbered after the last of them.
        auto end = std::next(first);
        uint32_t last = 0;
        for (; end != statements.end() && m.program.SpendWork(1); ++end) {
            const auto found = declaring.find(end->get());
            if (found == declaring.end() || found->second >= head->second || found->second <= last || !joinable(*end))
                break;
            last = found->second;
        }
        if (end == std::next(first) || last + 1 != head->second) continue;
        for (auto it = std::next(first); it != end; ++it) {
            (*first)->text += ", " + (*it)->text.substr(var.size());
            (*it)->kind = SK_HIDDEN;
        }
        kvx::CapExpressionText((*first)->text);
        first = std::prev(end);
    }
}

// A parameter's or declared local's type; empty when not known yet.
std::string RegisterType(const AS3MethodContext& m, uint32_t index)
{
    if (const auto found = m.localTypes.find(index); found != m.localTypes.end()) return found->second;
    if (const auto declared = m.localDeclarations.find(index); declared != m.localDeclarations.end())
        return declared->second.scopeHolder ? std::string() : declared->second.type;
    const AS3MethodInfo* method = m.GetMethodInfo();
    if (method && index <= method->paramTypes.size())
        return method->paramTypes[index - 1] ? m.names.FormatTypeText(m.names.Pool().GetMultiname(method->paramTypes[index - 1])) : "*";
    return {};
}
} // namespace

void ScanLocalTypes(AS3MethodContext& m)
{
    std::map<uint32_t, std::string> coercedStores;
    std::string pendingType;
    for (const As3Instruction& instruction : m.body.Instructions()) {
        const uint8_t opcode = instruction.opcode;
        // coerce and setlocal carry one u30.
        const std::span<const As3Operand> operands = m.body.OperandsOf(instruction);
        const uint32_t operand = operands.empty() ? 0 : operands[0].value;
        std::string type;
        if (opcode == kOpCoerce) {
            type = m.names.FormatTypeText(m.names.Pool().GetMultiname(operand));
        } else if (const char* converted = ConversionType(opcode)) {
            type = converted;
        } else {
            uint32_t index = UINT32_MAX;
            if (opcode == kOpSetLocal)
                index = operand;
            else if (opcode >= kOpSetLocal0 && opcode <= kOpSetLocal3)
                index = opcode - kOpSetLocal0;
            // The first typed store decides: compilers coerce every store alike.
            if (index != UINT32_MAX && !pendingType.empty()) {
                m.localTypes.emplace(index, pendingType);
                coercedStores.emplace(instruction.offset, pendingType);
            }
        }
        if (opcode == kOpNewActivation) m.usesActivation = true;
        // A store of a converted value that is also used (convert_i, dup, setlocal) keeps the type.
        if (opcode == kOpDup) continue;
        pendingType = std::move(type);
    }
    std::span<const AS3ExceptionInfo> handlers;
    if (const AS3MethodInfo* method = m.GetMethodInfo(); method && !method->bodies.empty())
        handlers = method->bodies.front()->exceptions;
    m.registerWebs = FindRegisterWebs(m.body, handlers, m.FirstLocal(), coercedStores);
    m.webRegisters.assign(m.registerWebs.webs.size(), UINT32_MAX);
}

namespace {

// The type a value stored without a coercion gives its local.
std::string StoredValueType(const AS3MethodContext& m, const CSWFOperand& value)
{
    // Compilers coerce no value that has the local's type already: the
    // value's own type is the local's.
    if (m.IsThis(value) && m.RunsOnInstance()) return m.names.ResolveName(m.GetClassSource()->name);
    if (value.IsExpression())
        if (const char* type = OperatorResultType(value.operatorCode)) return type;
    // A slot's step (++C.hits) has the slot's type.
    if (value.IsExpression() && (value.operatorCode == OP_INCREMENT || value.operatorCode == OP_DECREMENT) &&
        !value.typeName.empty())
        return value.typeName;
    // A null or undefined start says nothing of the type.
    if (value.IsPlainValue() && (value.valueType == VT_NULL || value.valueType == VT_UNDEFINED)) return "*";
    // Another local or a parameter, read as it is: its type.
    if (value.sourceRegister > 0)
        if (std::string type = RegisterType(m, uint32_t(value.sourceRegister)); !type.empty()) return type;
    // Made by new, or coerced away from the store.
    if (value.valueType == VT_TYPED && !value.typeName.empty()) return value.typeName;
    // A uint constant, which its local keeps without a conversion.
    if (value.valueType == VT_UINT) return "uint";
    return value.GetTypeName();
}

} // namespace

std::string DeclaredLocalType(const AS3MethodContext& m, uint32_t index, const CSWFOperand& value)
{
    const auto found = m.localTypes.find(index);
    // One of the variables of a register that holds several: its own
    // coercion's type, else its value's rather than another one's coercion
    // (an untyped local's coerce_a types them all).
    if (const int64_t web = m.registerWebs.WebOf(uint32_t(m.instructionOffset), index); web >= 0) {
        const As3RegisterWeb& own = m.registerWebs.webs[size_t(web)];
        if (!own.coercedType.empty()) return own.coercedType;
        // A default nothing reads says nothing of the type.
        if (std::string type = StoredValueType(m, value);
            own.read && type != "*" && (found == m.localTypes.end() || found->second != "*"))
            return type;
    }
    if (found != m.localTypes.end()) return found->second;
    return StoredValueType(m, value);
}

uint32_t StoredRegister(AS3MethodContext& m, uint32_t index, const CSWFOperand& value)
{
    const int64_t found = m.registerWebs.WebOf(uint32_t(m.instructionOffset), index);
    if (found < 0) return index;
    uint32_t& decided = m.webRegisters[size_t(found)];
    if (decided != UINT32_MAX) return decided;
    decided = index;
    const As3RegisterWeb& web = m.registerWebs.webs[size_t(found)];
    // Decided at the web's first store, before any of its reads.
    const auto declared = m.localDeclarations.find(index);
    if (!web.separable || web.firstStore != m.instructionOffset || declared == m.localDeclarations.end() ||
        declared->second.scopeHolder)
        return index;
    // Neither variable coerced its values: the register declared untyped
    // takes both as the original did.
    const CSWFStatement* declaring = declared->second.statement;
    const int64_t first = declaring ? m.registerWebs.WebOf(declaring->offset, index) : -1;
    const bool firstCoerced = first >= 0 && !m.registerWebs.webs[size_t(first)].coercedType.empty();
    if (web.coercedType.empty() && !firstCoerced) return index;
    const std::string type = web.coercedType.empty() ? StoredValueType(m, value) : web.coercedType;
    if (type == "*" || type == declared->second.type) return index;
    decided = m.AddSplitRegister(index);
    if (!web.coercedType.empty()) m.localTypes.emplace(decided, web.coercedType);
    return decided;
}

namespace {

// The store being decoded takes the result of a generic arithmetic
// instruction as it is: a local of the type would have converted it first
// (an int local a sum, a String local a difference).
bool StoresUnconvertedArithmetic(const AS3MethodContext& m, const std::string& type)
{
    constexpr uint8_t kOpAdd = 0xA0, kOpModulo = 0xA4;
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    size_t at = m.body.IndexAt(m.instructionOffset);
    if (at >= instructions.size() || m.body.LocalStoreOf(instructions[at]) < 0) return false;
    if (at > 0 && instructions[at - 1].opcode == kOpDup) --at;
    if (at == 0) return false;
    const uint8_t made = instructions[at - 1].opcode;
    const bool sum = made == kOpAdd;
    const bool number = (made > kOpAdd && made <= kOpModulo) || made == kOpIncrement || made == kOpDecrement;
    if (type == "int" || type == "uint" || type == "Boolean") return sum || number;
    return type == "String" && number;
}

} // namespace

void WidenDeclaredType(AS3MethodContext& m, uint32_t index, const CSWFOperand& value)
{
    // The type was read from the first value: a later value of another known
    // type, stored without a coercion too, says the local takes any value.
    if (m.localTypes.contains(index)) return;
    const auto declared = m.localDeclarations.find(index);
    if (declared == m.localDeclarations.end() || !declared->second.statement || declared->second.type == "*") return;
    const std::string type = DeclaredLocalType(m, index, value);
    if ((type == "*" || type == declared->second.type) && !StoresUnconvertedArithmetic(m, declared->second.type))
        return;
    As3LocalDeclaration& declaration = declared->second;
    if (DeclareUntyped(*declaration.statement, declaration.name, declaration.type)) declaration.type = "*";
}

void UntypeRedeclaredLocals(AS3MethodContext& m)
{
    for (const uint32_t index : m.retypedLocals) {
        As3LocalDeclaration& declaration = m.localDeclarations.at(index);
        const std::string head = kvx::Keyword("var") + " " + declaration.name + ":";
        for (const std::unique_ptr<CSWFStatement>& statement : m.program.Statements()) {
            if (statement->code != kStoreCode || !statement->text.starts_with(head)) continue;
            const size_t end = statement->text.find(" = ", head.size());
            if (end != std::string::npos)
                DeclareUntyped(*statement, declaration.name, statement->text.substr(head.size(), end - head.size()));
        }
        declaration.type = "*";
    }
}

void NoteNameUse(AS3MethodContext& m, const AS3Multiname& multiname)
{
    const AS3MethodInfo* method = m.GetMethodInfo();
    if (!m.usesActivation || !method || method->bodies.empty()) return;
    const std::string name = multiname.FormatName(&m.names.Pool());
    for (const AS3TraitInfo& trait : method->bodies.front()->traits)
        if (trait.IsSlotLike() && m.names.Pool().GetMultinameName(trait.name) == name) m.slotsUsedByName.insert(trait.slotId);
}

bool IsEntryStore(const AS3MethodContext& m, const CSWFStatement& statement)
{
    return statement.kind == SK_PLAIN && m.entryStores.hiddenStores.count(statement.offset) &&
           IsEntryStoreCode(statement.code);
}

void HideEntryStores(AS3MethodContext& m)
{
    if (m.entryStores.hiddenStores.empty()) return;
    for (const std::unique_ptr<CSWFStatement>& statement : m.program.Statements())
        if (IsEntryStore(m, *statement)) statement->kind = SK_HIDDEN;
}

void DeclareNestedFunctions(AS3MethodContext& m)
{
    const AS3MethodInfo* method = m.GetMethodInfo();
    if (m.entryStores.functionDeclarations.empty() || !method || method->bodies.empty()) return;
    const AS3MethodBody& body = *method->bodies.front();
    for (const std::unique_ptr<CSWFStatement>& statement : m.program.Statements()) {
        const auto found = m.entryStores.functionDeclarations.find(statement->offset);
        if (found == m.entryStores.functionDeclarations.end() || statement->kind != SK_PLAIN ||
            !IsEntryStoreCode(statement->code))
            continue;
        const uint32_t closure = found->second.method;
        // A method that makes itself as a closure would expand without end;
        // a closure that is no method stays a plain store.
        const AS3MethodInfo* made = m.names.File() ? m.names.File()->GetMethodInfo(closure) : nullptr;
        if (!made || made == method) continue;
        const AS3TraitInfo& trait = body.traits[found->second.slot];
        m.declaredFunctionSlots.insert(trait.slotId);
        // The placeholder's head carries the declared name to the writer.
        statement->code = kOpNewFunction;
        statement->text = MakeFunctionMarker(m.names.ResolveName(trait.name), closure);
    }
}

// Compilers number locals in the order they are declared and store the
// defaults of those declared without a value first of all: declared bare
// after the locals numbered below, they are numbered the same again.
void OrderLocalDeclarations(AS3MethodContext& m)
{
    As3DeclaringStores declaring;
    for (const auto& [index, declaration] : m.localDeclarations)
        if (declaration.statement && !declaration.scopeHolder) declaring.emplace(declaration.statement, index);
    if (declaring.empty()) return;
    for (const CSWFStatement* bare : DeclareDefaultedLocals(m, declaring)) declaring.erase(bare);
    if (declaring.size() > 1) JoinDeclarationLists(m, declaring);
}

void DeclareHoistedLocals(AS3MethodContext& m)
{
    std::vector<std::string> declarations;
    // The variables a closure captures live in the activation's slots, all
    // declared first: a closure may be made before the first store.
    if (const AS3MethodInfo* method = m.GetMethodInfo(); method && !method->bodies.empty())
        for (const AS3TraitInfo& trait : method->bodies.front()->traits) {
            if (!trait.IsSlotLike() || m.entryStores.parameterSlots.count(trait.slotId) ||
                m.declaredFunctionSlots.count(trait.slotId) ||
                (!m.slotsUsedByName.count(trait.slotId) && !m.DeclaredSlots().count(trait.slotId)))
                continue;
            const std::string type = trait.typeName ? m.names.ResolveName(trait.typeName) : "*";
            declarations.push_back(kvx::Keyword("var") + " " + m.names.ResolveName(trait.name) + ":" + type);
        }
    declarations.insert(declarations.end(), m.declaredFirst.begin(), m.declaredFirst.end());
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it)
        m.program.Statements().push_front(m.NewStatement(SK_PLAIN, kStoreCode, 0, std::move(*it), 0));
}

} // namespace kvx
