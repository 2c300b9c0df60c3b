// o[k] += v and o[k]++ from the registers compilers keep their parts in:
//     o, dup, setlocal A; k, dup, setlocal B; getproperty; v, add; setlocal C;
//     getlocal A; getlocal B; getlocal C; setproperty
// Printed store by store this is four statements with temporaries, and the
// number conversion of ++ is lost; folded it is the statement the source had.
#include "as3/compound_assignment.h"
#include "as3/operator_handlers.h"
#include "as3/property_handlers.h"
#include "as3/as3_operand.h"
#include "as3/chained_assignment.h"

#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "as3/register_liveness.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"

#include <iterator>
#include <optional>
#include <vector>
#include <utility>

namespace kvx {

namespace {

bool IsCompoundOperator(OperatorCode op)
{
    switch (op) {
    case OP_ADD:
    case OP_SUBTRACT:
    case OP_MULTIPLY:
    case OP_DIVIDE:
    case OP_MODULO:
    case OP_SHIFT_LEFT:
    case OP_SHIFT_RIGHT:
    case OP_SHIFT_RIGHT_UNSIGNED:
    case OP_BIT_AND:
    case OP_BIT_XOR:
    case OP_BIT_OR: return true;
    default: return false;
    }
}

bool IsCompoundSum(const CSWFOperand& sum)
{
    return sum.IsExpression() && IsCompoundOperator(sum.operatorCode) && sum.child1 && sum.child2;
}

// The object of the property read (without a runtime name) that a compound
// sum starts with; null for any other value.
const CSWFOperand* CompoundReadObject(const CSWFOperand& sum, uint32_t multiname)
{
    if (!IsCompoundSum(sum)) return nullptr;
    const CSWFOperand& read = *sum.child2;
    return read.propertyMultiname == multiname && read.arguments.size() == 1 ? read.arguments[0].get() : nullptr;
}

bool ReadsSameRegister(const CSWFOperand& a, const CSWFOperand& b)
{
    return a.sourceRegister >= 0 && a.sourceRegister == b.sourceRegister;
}

// The store's object is the one the read took: the same register, or the
// same expression worked out again (newer compilers look m[0] up twice for
// m[0][k] op= v, as the source does).
bool ReadsSameObject(const CSWFOperand& read, const CSWFOperand& stored)
{
    if (ReadsSameRegister(read, stored)) return true;
    return read.sourceRegister < 0 && stored.sourceRegister < 0 && read.duplicateGroup < 0 &&
           stored.duplicateGroup < 0 && !read.IsScopeObject() && read.text == stored.text;
}

bool ReadsRegister(const CSWFOperand& root, int32_t index)
{
    std::vector<const CSWFOperand*> pending{&root};
    while (!pending.empty()) {
        const CSWFOperand* node = pending.back();
        pending.pop_back();
        if (node->sourceRegister == index) return true;
        for (const auto* child : {&node->child1, &node->child2, &node->child3})
            if (*child) pending.push_back(child->get());
        for (const auto& argument : node->arguments)
            if (argument) pending.push_back(argument.get());
    }
    return false;
}

// The part the read took is the one the store reads back: the same
// register, or the copy of the value the register's store kept (a constant
// key stays on the stack as itself).
bool ReadsPart(const CSWFOperand& readPart, const CSWFOperand& storedPart, const std::optional<CAS3Decompiler::StatementPos>& store)
{
    if (ReadsSameRegister(readPart, storedPart)) return true;
    if (!store) return false;
    const CSWFOperand& stored = *(**store)->children[1];
    return stored.duplicateGroup >= 0 && stored.duplicateGroup == readPart.duplicateGroup;
}

// The register is read after the current instruction (or after the place given).
bool RegisterReadLater(const AS3MethodContext& m, int32_t index, std::optional<size_t> from = {})
{
    const AS3MethodInfo* method = m.GetMethodInfo();
    static const std::vector<AS3ExceptionInfo> kNoHandlers;
    const std::vector<AS3ExceptionInfo>& handlers =
        method && !method->bodies.empty() ? method->bodies.front()->exceptions : kNoHandlers;
    return kvx::IsRegisterReadLater(m.code, handlers, m.RawRegister(uint32_t(index)), from.value_or(m.Pc()));
}

// The instruction right after the store reads the register, and nothing
// after it does: the stored value used once more (s += o[k] *= 2). Its
// place, or none.
std::optional<uint32_t> SoleReadBack(const AS3MethodContext& m, int32_t index)
{
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t next = m.body.IndexAt(m.Pc());
    if (next >= instructions.size() || m.branchTargets[instructions[next].offset] ||
        m.LocalReadOf(instructions[next]) != index || RegisterReadLater(m, index, instructions[next].end))
        return std::nullopt;
    return instructions[next].offset;
}

As3PartStores FindPartStores(AS3MethodContext& m, StatementProgram::Pos end, const As3PropertyParts& parts,
                                                          const CSWFOperand& operand)
{
    // The stores of the object's and the name's registers just before, in
    // that order, give the values the registers stand for.
    const int32_t objectRegister = parts.object->sourceRegister;
    const int32_t nameRegister = parts.runtimeName ? parts.runtimeName->sourceRegister : -1;
    As3PartStores stores;
    for (auto it = end; it != m.program.begin();) {
        --it;
        if (!stores.name && !stores.object && nameRegister != objectRegister && IsStoreIntoRegister(**it, nameRegister))
            stores.name = it;
        else if (!stores.object && IsStoreIntoRegister(**it, objectRegister))
            stores.object = it;
        else
            break;
    }
    // A register the operand reads too, or that is read later, keeps its
    // store; so does a store whose value stores too (a for..in's variable).
    auto keeps = [&](int32_t index) { return ReadsRegister(operand, index) || RegisterReadLater(m, index); };
    auto storesToo = [](StatementProgram::Pos store) { return (*store)->children[1]->operatorCode == OP_ASSIGN; };
    if (stores.object && storesToo(*stores.object)) stores.object.reset();
    if (stores.name && storesToo(*stores.name)) stores.name.reset();
    if (stores.object && keeps(objectRegister)) stores.object.reset();
    if (stores.name && keeps(nameRegister)) stores.name.reset();
    return stores;
}

// The folded store no longer shows: a local it declared is declared by its next store.
void ForgetStore(AS3MethodContext& m, StatementProgram::Pos store)
{
    const int32_t index = (*store)->children[0]->sourceRegister;
    if (const auto found = m.localDeclarations.find(uint32_t(index));
        found != m.localDeclarations.end() && found->second.statement == store->get()) {
        m.localDeclarations.erase(found);
        m.NameRegister(uint32_t(index));
    }
    m.program.Remove(store);
}

// The property's text with its parts read back from those stores' values.
std::string StoredPropertyText(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                                               const std::optional<StatementProgram::Pos>& objectStore,
                                               const std::optional<StatementProgram::Pos>& nameStore)
{
    m.PushOperand(kvx::CopyOperandWithinBudget(objectStore ? *(**objectStore)->children[1] : *parts.object));
    if (parts.runtimeName)
        m.PushOperand(kvx::CopyOperandWithinBudget(nameStore ? *(**nameStore)->children[1] : *parts.runtimeName));
    return FormatPropertyName(m, m.names.Pool().GetMultiname(multiname), true, false);
}

// The value a part of a read stored into the register right where the read
// took it: (r = a[1])[s = 0]; null when the part is no such store.
const CSWFOperand* StoredInline(const AS3MethodContext& m, const CSWFOperand& readPart, const CSWFOperand& storedPart)
{
    if (readPart.operatorCode != OP_ASSIGN || !readPart.child1 || !readPart.child2 || storedPart.sourceRegister < 0 ||
        readPart.child2->sourceRegister != storedPart.sourceRegister || RegisterReadLater(m, storedPart.sourceRegister))
        return nullptr;
    return readPart.child1.get();
}

// The compound store as a statement, or as the value dup kept of it for
// the expression around it (w = o.p += v).
void StoreCompound(AS3MethodContext& m, std::string text, std::unique_ptr<CSWFOperand> value)
{
    std::unique_ptr<CSWFOperand> target = MakeCappedAs3Operand(text, VT_OBJECT, OF_ENUMERATION);
    if (KeepPropertyStoreAsValue(m, target, value, text)) return;
    AddAssignment(m, kSetPropertyCode, std::move(target), std::move(value), std::move(text));
}
} // namespace

std::string CompoundAssignmentText(std::string target, const CSWFOperand& sum)
{
    const bool step = sum.numericStep && kvx::IsIntegerOne(*sum.child1) &&
                      (sum.operatorCode == OP_ADD || sum.operatorCode == OP_SUBTRACT);
    if (step) return StepText(target, sum, sum.operatorCode == OP_SUBTRACT);
    target += " " + OperatorSymbol(sum.operatorCode) + "= " + sum.child1->text;
    kvx::CapExpressionText(target);
    return target;
}

// o, dup, getproperty x, v, add, setproperty x: the object is evaluated once,
// as in o.x += v (and count += v through the scope chain).
bool FoldDuplicatedCompound(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                                            std::unique_ptr<CSWFOperand>& value)
{
    if (!parts.object || parts.object->duplicateGroup < 0 || parts.runtimeName) return false;
    const CSWFOperand& sum = *value;
    const CSWFOperand* object = CompoundReadObject(sum, multiname);
    if (!object || object->duplicateGroup != parts.object->duplicateGroup) return false;
    m.PushOperand(kvx::CopyOperandWithinBudget(*parts.object));
    std::string text = CompoundAssignmentText(FormatPropertyName(m, m.names.Pool().GetMultiname(multiname), true, false), sum);
    StoreCompound(m, std::move(text), std::move(value));
    return true;
}

// v computed from o.x, then getlocal o, swap, setproperty x: compilers read a
// local object again for o.x op= v instead of keeping it with dup; o.x =
// o.x op v reads it first.
bool FoldSwappedCompound(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                         const CSWFOperand& target, std::unique_ptr<CSWFOperand>& value)
{
    if (!parts.object || parts.runtimeName || !IsCompoundSum(*value)) return false;
    const CSWFOperand& sum = *value;
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t at = m.body.IndexAt(m.instructionOffset);
    if (at < 2 || instructions[at - 1].opcode != kOpSwap || m.branchTargets[instructions[at - 1].offset])
        return false;
    // The object read again from the local the value's read took it from,
    // or worked out again with the same text.
    const CSWFOperand* object = CompoundReadObject(sum, multiname);
    const bool sameLocal = object && ReadsSameRegister(*object, *parts.object) &&
                           !m.branchTargets[instructions[at - 2].offset] &&
                           m.LocalReadOf(instructions[at - 2]) == parts.object->sourceRegister;
    if (!sameLocal && sum.child2->text != target.text) return false;
    std::string text = CompoundAssignmentText(target.text, sum);
    StoreCompound(m, std::move(text), std::move(value));
    return true;
}

// o[k] = o[k] || v is how compilers write o[k] ||= v (and &&=): the key
// kept in a register of their own goes back into the brackets.
bool FoldLogicalAssignment(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                           const CSWFOperand& target, std::unique_ptr<CSWFOperand>& value)
{
    const OperatorCode op = OperatorCode(value->operatorCode);
    if (!parts.object || !value->IsExpression() || (op != OP_LOGICAL_OR && op != OP_LOGICAL_AND) || !value->child1 ||
        !value->child2 || value->child2->text != target.text)
        return false;
    auto [objectStore, nameStore] = FindPartStores(m, m.program.end(), parts, *value->child1);
    std::string text = StoredPropertyText(m, multiname, parts, objectStore, nameStore) + " " + OperatorSymbol(op) +
                       "= " + value->child1->text;
    kvx::CapExpressionText(text);
    if (nameStore) ForgetStore(m, *nameStore);
    if (objectStore) ForgetStore(m, *objectStore);
    StoreCompound(m, std::move(text), std::move(value));
    return true;
}

bool IsCompoundOfRegister(const CSWFOperand& sum, uint32_t index, const std::string& name)
{
    return IsCompoundSum(sum) && sum.child2->sourceRegister == int32_t(index) && sum.child2->text == name;
}

bool FoldCompoundAssignment(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts, const CSWFOperand& value)
{
    if (!parts.object || m.program.Statements().empty()) return false;
    const auto valueStore = std::prev(m.program.end());
    if (!IsStoreIntoRegister(**valueStore, value.sourceRegister)) return false;
    const CSWFOperand& sum = *(*valueStore)->children[1];
    if (!IsCompoundSum(sum)) return false;
    const CSWFOperand& read = *sum.child2;
    if (read.propertyMultiname != multiname || read.arguments.empty() ||
        !ReadsSameObject(*read.arguments[0], *parts.object))
        return false;
    if (parts.runtimeName && read.arguments.size() < 2) return false;
    std::optional<uint32_t> readBack;
    if (RegisterReadLater(m, value.sourceRegister) && !(readBack = SoleReadBack(m, value.sourceRegister))) return false;
    auto [objectStore, nameStore] = FindPartStores(m, valueStore, parts, *sum.child1);
    if (parts.runtimeName && !ReadsPart(*read.arguments[1], *parts.runtimeName, nameStore)) return false;
    std::string text = CompoundAssignmentText(StoredPropertyText(m, multiname, parts, objectStore, nameStore), sum);

    std::unique_ptr<CSWFOperand> target = MakeCappedAs3Operand(text, VT_OBJECT, OF_ENUMERATION);
    std::unique_ptr<CSWFOperand> stored = kvx::CopyOperandWithinBudget(sum);
    ForgetStore(m, valueStore);
    if (nameStore) ForgetStore(m, *nameStore);
    if (objectStore) ForgetStore(m, *objectStore);
    // The read back takes the store as its value; were it apart, the target holds the new value too.
    if (readBack)
        m.chainedStore = As3ChainedStore{uint32_t(value.sourceRegister), *readBack, m.program.Statements().size(),
                                         kvx::CopyOperandWithinBudget(*target)};
    AddAssignment(m, kSetPropertyCode, std::move(target), std::move(stored), std::move(text));
    return true;
}

// o[k]++ used as a value through the same registers: the store of the step
// into C already left o[k]++ (or ++o[k]) as the kept value; the store of C
// back into the property folds into it and makes no statement.
bool FoldIndexedStepInExpression(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                                                 const CSWFOperand& value)
{
    if (!parts.object || parts.object->sourceRegister < 0 || value.sourceRegister < 0 || m.operands.empty()) return false;
    if ((value.operatorCode != OP_INCREMENT && value.operatorCode != OP_DECREMENT) || !value.child1) return false;
    const CSWFOperand& read = *value.child1;
    const CSWFOperand& kept = *m.operands.back();
    if (read.propertyMultiname != multiname || kept.operatorCode != value.operatorCode ||
        kept.prefix != value.prefix || kept.text != value.text || RegisterReadLater(m, value.sourceRegister))
        return false;
    // The copies dup made of the read lost its parts: the registers' stores
    // tie them, each a statement just before (in the compiler's order) or
    // inside the kept step's own read where values before it stay on the
    // stack: (r = a[1])[s = 0].
    auto [objectStore, nameStore] = FindPartStores(m, m.program.end(), parts, read);
    const std::vector<std::unique_ptr<CSWFOperand>> noParts;
    const auto& readParts = kept.child1 ? kept.child1->arguments : noParts;
    const size_t partCount = parts.runtimeName ? 2 : 1;
    const CSWFOperand* object = objectStore ? (**objectStore)->children[1].get()
                                : readParts.size() == partCount ? StoredInline(m, *readParts[0], *parts.object)
                                                                : nullptr;
    const CSWFOperand* name = !parts.runtimeName ? nullptr
                              : nameStore        ? (**nameStore)->children[1].get()
                              : readParts.size() == partCount ? StoredInline(m, *readParts[1], *parts.runtimeName)
                                                              : nullptr;
    if (!object || (parts.runtimeName && !name)) return false;
    m.PushOperand(kvx::CopyOperandWithinBudget(*object));
    if (name) m.PushOperand(kvx::CopyOperandWithinBudget(*name));
    std::unique_ptr<CSWFOperand> target = MakeCappedAs3Operand(
        FormatPropertyName(m, m.names.Pool().GetMultiname(multiname), true, false), VT_OBJECT, OF_ENUMERATION);
    if (nameStore) ForgetStore(m, *nameStore);
    if (objectStore) ForgetStore(m, *objectStore);
    m.operands.back() = MakeStepOperand(std::move(target), value.operatorCode == OP_DECREMENT, value.prefix);
    return true;
}

} // namespace kvx
