// o[k] += v and o[k]++ from the registers compilers keep their parts in:
//     o, dup, setlocal A; k, dup, setlocal B; getproperty; v, add; setlocal C;
//     getlocal A; getlocal B; getlocal C; setproperty
// Printed store by store this is four statements with temporaries, and the
// number conversion of ++ is lost; folded it is the statement the source had.
#include "as3/as3_decompiler.h"
#include "as3/as3_operand.h"

#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "as3/register_liveness.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"

#include <iterator>
#include <optional>
#include <vector>
#include <utility>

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

bool ReadsSameRegister(const CSWFOperand& a, const CSWFOperand& b)
{
    return a.sourceRegister >= 0 && a.sourceRegister == b.sourceRegister;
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

} // namespace

void CAS3Decompiler::ForgetStore(StatementPos store)
{
    const int32_t index = (*store)->children[0]->sourceRegister;
    if (const auto found = localDeclarations_.find(uint32_t(index));
        found != localDeclarations_.end() && found->second.statement == store->get()) {
        localDeclarations_.erase(found);
        context_.NameRegister(uint32_t(index));
    }
    program_.Remove(store);
}

std::string CAS3Decompiler::CompoundAssignmentText(std::string target, const CSWFOperand& sum) const
{
    const bool step = sum.numericStep && kvx::IsIntegerOne(*sum.child1) &&
                      (sum.operatorCode == OP_ADD || sum.operatorCode == OP_SUBTRACT);
    if (step)
        target += sum.operatorCode == OP_ADD ? "++" : "--";
    else
        target += " " + OperatorSymbol(sum.operatorCode) + "= " + sum.child1->text;
    kvx::CapExpressionText(target);
    return target;
}

// o, dup, getproperty x, v, add, setproperty x: the object is evaluated once,
// as in o.x += v (and count += v through the scope chain).
bool CAS3Decompiler::FoldDuplicatedCompound(uint32_t multiname, const PropertyParts& parts,
                                            std::unique_ptr<CSWFOperand>& value)
{
    if (!parts.object || parts.object->duplicateGroup < 0 || parts.runtimeName) return false;
    const CSWFOperand& sum = *value;
    if (!sum.IsExpression() || !IsCompoundOperator(sum.operatorCode) || !sum.child1 || !sum.child2) return false;
    const CSWFOperand& read = *sum.child2;
    if (read.propertyMultiname != multiname || read.arguments.size() != 1 ||
        read.arguments[0]->duplicateGroup != parts.object->duplicateGroup)
        return false;
    PushOperand(kvx::CopyOperandWithinBudget(*parts.object));
    std::string text = CompoundAssignmentText(FormatPropertyName(Pool().GetMultiname(multiname), true, false), sum);
    AddAssignment(kSetPropertyCode, NewOperand(text, VT_OBJECT, OF_ENUMERATION), std::move(value), std::move(text));
    return true;
}

bool CAS3Decompiler::FoldCompoundAssignment(uint32_t multiname, const PropertyParts& parts, const CSWFOperand& value)
{
    if (!parts.object || program_.Statements().empty()) return false;
    const auto valueStore = std::prev(program_.end());
    if (!IsStoreIntoRegister(**valueStore, value.sourceRegister)) return false;
    const CSWFOperand& sum = *(*valueStore)->children[1];
    if (!IsCompoundOperator(sum.operatorCode) || !sum.child1 || !sum.child2) return false;
    const CSWFOperand& read = *sum.child2;
    if (read.propertyMultiname != multiname || read.arguments.empty() ||
        !ReadsSameRegister(*read.arguments[0], *parts.object))
        return false;
    if (parts.runtimeName && (read.arguments.size() < 2 || !ReadsSameRegister(*read.arguments[1], *parts.runtimeName)))
        return false;

    const AS3MethodInfo* method = context_.GetMethodInfo();
    static const std::vector<AS3ExceptionInfo> kNoHandlers;
    const std::vector<AS3ExceptionInfo>& handlers =
        method && !method->bodies.empty() ? method->bodies.front()->exceptions : kNoHandlers;
    auto readLater = [&](int32_t index) { return kvx::IsRegisterReadLater(code_, handlers, uint32_t(index), Pc()); };
    if (readLater(value.sourceRegister)) return false;

    // The stores of the object's and the name's registers just before, in
    // that order, give the values the registers stand for.
    const int32_t objectRegister = parts.object->sourceRegister;
    const int32_t nameRegister = parts.runtimeName ? parts.runtimeName->sourceRegister : -1;
    std::optional<StatementPos> objectStore;
    std::optional<StatementPos> nameStore;
    for (auto it = valueStore; it != program_.begin();) {
        --it;
        if (!nameStore && !objectStore && nameRegister != objectRegister && IsStoreIntoRegister(**it, nameRegister))
            nameStore = it;
        else if (!objectStore && IsStoreIntoRegister(**it, objectRegister))
            objectStore = it;
        else
            break;
    }
    // A register the operand reads too, or that is read later, keeps its store.
    auto keeps = [&](int32_t index) { return ReadsRegister(*sum.child1, index) || readLater(index); };
    if (objectStore && keeps(objectRegister)) objectStore.reset();
    if (nameStore && keeps(nameRegister)) nameStore.reset();

    PushOperand(kvx::CopyOperandWithinBudget(objectStore ? *(**objectStore)->children[1] : *parts.object));
    if (parts.runtimeName)
        PushOperand(kvx::CopyOperandWithinBudget(nameStore ? *(**nameStore)->children[1] : *parts.runtimeName));
    std::string text = CompoundAssignmentText(FormatPropertyName(Pool().GetMultiname(multiname), true, false), sum);

    std::unique_ptr<CSWFOperand> target = NewOperand(text, VT_OBJECT, OF_ENUMERATION);
    std::unique_ptr<CSWFOperand> stored = kvx::CopyOperandWithinBudget(sum);
    ForgetStore(valueStore);
    if (nameStore) ForgetStore(*nameStore);
    if (objectStore) ForgetStore(*objectStore);
    AddAssignment(kSetPropertyCode, std::move(target), std::move(stored), std::move(text));
    return true;
}
