// Handlers of names and properties: the find instructions, property reads,
// stores and deletes, descendants, the default XML namespace and the
// sources of E4X filters.
#include "as3/as3_decompiler.h"
#include "script/operand_copy.h"

#include "as3/as3_operand.h"
#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "as3/abc_file.h"

#include <utility>

namespace kvx {

void CAS3Decompiler::AddAssignment(uint16_t code, std::unique_ptr<CSWFOperand> target,
                                   std::unique_ptr<CSWFOperand> value, std::string text)
{
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, code, uint32_t(instructionOffset_), std::move(text), uint32_t(Pc()));
    statement->children.push_back(std::move(target));
    statement->children.push_back(std::move(value));
}

void CAS3Decompiler::PushName(std::string text)
{
    PushOperand(NewOperand(std::move(text), VT_OBJECT, OF_ENUMERATION));
}

void CAS3Decompiler::HandleFindProperty()
{
    // Only the runtime parts matter: the receiver stands for the scope chain.
    const std::string name = FormatPropertyName(Pool().GetMultiname(ReadU30()), false, false);
    if (name == "UIComponentDescriptor") componentDescriptor_ = true;
    PushOperand(NewOperand("", VT_OBJECT, OF_SCOPE_OBJECT));
}

void CAS3Decompiler::HandleFindDef() { PushName(ResolveName(ReadU30())); }

void CAS3Decompiler::HandleGetLex() { PushName(FormatPropertyName(Pool().GetMultiname(ReadU30()), false, false)); }

void CAS3Decompiler::HandleGetProperty()
{
    const uint32_t multiname = ReadU30();
    PropertyParts parts;
    std::string text = FormatPropertyName(Pool().GetMultiname(multiname), true, false, &parts);
    std::unique_ptr<CSWFOperand> read = NewOperand(std::move(text), VT_OBJECT, OF_ENUMERATION);
    // Parts read from registers or duplicated are kept: a compound assignment
    // stores back through the same registers or copy. Others would only hold
    // text twice.
    if (parts.object && (parts.object->sourceRegister >= 0 || parts.object->duplicateGroup >= 0) &&
        (!parts.runtimeName || parts.runtimeName->sourceRegister >= 0 || parts.runtimeName->duplicateGroup >= 0)) {
        read->propertyMultiname = multiname;
        read->arguments.push_back(std::move(parts.object));
        if (parts.runtimeName) read->arguments.push_back(std::move(parts.runtimeName));
    } else if (parts.object && parts.object->duplicateGroup >= 0) {
        // Only the object, for a call on the same object (o["f"]()); no
        // store goes back through it, so no multiname is kept.
        read->arguments.push_back(std::move(parts.object));
    }
    PushOperand(std::move(read));
}

void CAS3Decompiler::HandleGetSuper() { PushName(FormatPropertyName(Pool().GetMultiname(ReadU30()), true, true)); }

void CAS3Decompiler::HandleSetSuper()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    HandleGetSuper();
    std::unique_ptr<CSWFOperand> target = PopOperand();
    std::string text = target->text + " = " + value->text;
    AddAssignment(opcode_, std::move(target), std::move(value), std::move(text));
}

void CAS3Decompiler::HandleSetProperty()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    const uint32_t multiname = ReadU30();
    PropertyParts parts;
    std::unique_ptr<CSWFOperand> target =
        NewOperand(FormatPropertyName(Pool().GetMultiname(multiname), true, false, &parts), VT_OBJECT, OF_ENUMERATION);
    target->typeName = value->typeName;
    // p = p + 1 made by add is no p++: that would make a number of a string.
    if (kvx::IsIncrementNode(*value) && !value->numericStep) StepAsSum(*value);
    if (FoldVectorLiteralElement(parts, value)) return;
    if (FoldCompoundAssignment(multiname, parts, *value)) return;
    if (FoldDuplicatedCompound(multiname, parts, value)) return;
    if (FoldIndexedStepInExpression(multiname, parts, *value)) return;
    if (FoldSwappedCompound(multiname, parts, *target, value)) return;

    if (kvx::IsIncrementNode(*value)) {
        const bool decrement = value->operatorCode == OP_DECREMENT;
        if (value->child1->text == target->text) {
            // The property stored back incremented: p++ as a statement. When the
            // result was kept in a register as well, the register's store shows it.
            if (value->IsLocalRegister() && !stack_.empty() && stack_.back()->text == value->text) return;
            if (StepPropertyInExpression(*target, *value, decrement)) return;
            std::string text = StepText(target->text, *value, decrement);
            AddAssignment(kSetPropertyCode, std::move(target), std::move(value), std::move(text));
            return;
        }
        // Stored elsewhere it is the sum it stands for.
        StepAsSum(*value);
    }
    if (KeepPropertyStoreAsValue(target, value)) return;
    std::string text = target->text + " = " + value->text;
    AddAssignment(kSetPropertyCode, std::move(target), std::move(value), std::move(text));
}

void CAS3Decompiler::StepAsSum(CSWFOperand& value)
{
    const bool decrement = value.operatorCode == OP_DECREMENT;
    value.operatorCode = decrement ? OP_SUBTRACT : OP_ADD;
    value.child2 = std::move(value.child1);
    value.child1 = NewInteger(1);
    value.text = value.child2->FormatAsOperand(OperatorPrecedence(value.operatorCode), false) +
                 (decrement ? " - 1" : " + 1");
    value.pendingStep = false;
    kvx::CapExpressionText(value.text);
}

bool CAS3Decompiler::StepPropertyInExpression(const CSWFOperand& target, const CSWFOperand& step, bool decrement)
{
    if (stack_.empty()) return false;
    CSWFOperand& kept = *stack_.back();
    // dup before the step keeps the old value (p++), dup after it the new one (++p).
    const bool postfix = step.child1->duplicateGroup >= 0 && kept.duplicateGroup == step.child1->duplicateGroup;
    const bool prefix = !postfix && step.duplicateGroup >= 0 && kept.duplicateGroup == step.duplicateGroup;
    if (!postfix && !prefix) return false;
    const std::string op = decrement ? "--" : "++";
    std::unique_ptr<CSWFOperand> node =
        NewOperand(prefix ? op + target.text : target.text + op, VT_INTEGER, OF_EXPRESSION | OF_SIDE_EFFECT);
    node->operatorCode = decrement ? OP_DECREMENT : OP_INCREMENT;
    node->prefix = prefix;
    node->child1 = kvx::CopyOperandWithinBudget(target);
    stack_.back() = std::move(node);
    return true;
}

void CAS3Decompiler::HandleDeleteProperty()
{
    const std::string name = FormatPropertyName(Pool().GetMultiname(ReadU30()), true, false);
    PushOperand(NewOperand("delete " + name, VT_OBJECT, OF_SIDE_EFFECT));
}

void CAS3Decompiler::HandleGetDescendants()
{
    const std::string name = FormatPropertyName(Pool().GetMultiname(ReadU30()), false, false);
    const std::unique_ptr<CSWFOperand> object = PopOperand();
    // Any name reads as the wildcard: x..*
    PushName(object->text + ".." + (name.empty() ? "*" : name));
}

void CAS3Decompiler::HandleDefaultXmlNamespace()
{
    AddStatement(SK_PLAIN, opcode_, uint32_t(instructionOffset_), "default xml namespace = " + QuotedString(ReadU30()),
                 uint32_t(Pc()));
}

void CAS3Decompiler::HandleDefaultXmlNamespaceLate()
{
    const std::unique_ptr<CSWFOperand> value = PopOperand();
    AddStatement(SK_PLAIN, opcode_, uint32_t(instructionOffset_), "default xml namespace = " + value->text,
                 uint32_t(Pc()));
}

// The value on top is the source of an E4X filter, which the filter pass folds back.
void CAS3Decompiler::HandleCheckFilter() { filterSources_.insert(&TopOperand()); }

// The escaped value stays as it is; the XML literal it goes into is rebuilt with its braces.
void CAS3Decompiler::HandleEscapeXml() { xmlEscapes_[&TopOperand()] = opcode_ == kOpEscapeXmlAttribute; }

} // namespace kvx
