// Handlers of names and properties: the find instructions, property reads,
// stores and deletes, descendants, the default XML namespace and the
// sources of E4X filters.
#include "as3/property_handlers.h"
#include "as3/chained_assignment.h"
#include "as3/compound_assignment.h"
#include "as3/local_declarations.h"
#include "as3/operator_handlers.h"
#include "as3/vector_literals.h"
#include "script/operand_copy.h"

#include "as3/as3_operand.h"
#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "as3/abc_file.h"

#include <utility>

namespace kvx {

namespace {

// x + 1 (or x - 1) that no increment made: the sum it stands for.
void StepAsSum(CSWFOperand& value)
{
    const bool decrement = value.operatorCode == OP_DECREMENT;
    value.operatorCode = decrement ? OP_SUBTRACT : OP_ADD;
    value.child2 = std::move(value.child1);
    value.child1 = MakeAs3Integer(1);
    value.text = value.child2->FormatAsOperand(OperatorPrecedence(value.operatorCode), false) +
                 (decrement ? " - 1" : " + 1");
    value.pendingStep = false;
    kvx::CapExpressionText(value.text);
}

// A part of a property read that a store after it can take again: read
// from a register, duplicated, or stored into a register right there (a[k++]++
// used as a value).
bool KeptForStore(const CSWFOperand& part)
{
    return part.sourceRegister >= 0 || part.duplicateGroup >= 0 ||
           (part.operatorCode == OP_ASSIGN && part.child2 && part.child2->sourceRegister >= 0);
}

bool IsNumberLiteral(const CSWFOperand& value)
{
    const bool numeric = value.valueType == VT_INTEGER || value.valueType == VT_UINT || value.valueType == VT_DOUBLE ||
                         value.valueType == VT_FLOAT;
    return numeric && value.IsPlainValue();
}

} // namespace

void AddAssignment(AS3MethodContext& m, uint16_t code, std::unique_ptr<CSWFOperand> target,
                                   std::unique_ptr<CSWFOperand> value, std::string text)
{
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, code, uint32_t(m.instructionOffset), std::move(text), uint32_t(m.Pc()));
    statement->children.push_back(std::move(target));
    statement->children.push_back(std::move(value));
}

void PushName(AS3MethodContext& m, std::string text)
{
    m.PushOperand(MakeCappedAs3Operand(std::move(text), VT_OBJECT, OF_ENUMERATION));
}

void HandleFindProperty(AS3MethodContext& m)
{
    // Only the runtime parts matter: the receiver stands for the scope chain.
    const std::string name = FormatPropertyName(m, m.names.Pool().GetMultiname(m.ReadU30()), false, false);
    if (name == "UIComponentDescriptor") m.componentDescriptor = true;
    m.PushOperand(MakeCappedAs3Operand("", VT_OBJECT, OF_SCOPE_OBJECT));
}

void HandleFindDef(AS3MethodContext& m) { PushName(m, m.names.ResolveName(m.ReadU30())); }

void HandleGetLex(AS3MethodContext& m) { PushName(m, FormatPropertyName(m, m.names.Pool().GetMultiname(m.ReadU30()), false, false)); }

void HandleGetProperty(AS3MethodContext& m)
{
    const uint32_t multiname = m.ReadU30();
    As3PropertyParts parts;
    std::string text = FormatPropertyName(m, m.names.Pool().GetMultiname(multiname), true, false, &parts);
    std::unique_ptr<CSWFOperand> read = MakeCappedAs3Operand(std::move(text), VT_OBJECT, OF_ENUMERATION);
    // Parts read from registers or duplicated are kept: a compound assignment
    // stores back through the same registers or copy. Others would only hold
    // text twice.
    // A key in a register is kept whatever the object: newer compilers work
    // the object out again for the store.
    const bool keyInRegister = parts.runtimeName && parts.runtimeName->sourceRegister >= 0;
    if (parts.object && (KeptForStore(*parts.object) || keyInRegister) &&
        (!parts.runtimeName || KeptForStore(*parts.runtimeName))) {
        read->propertyMultiname = multiname;
        read->arguments.push_back(std::move(parts.object));
        if (parts.runtimeName) read->arguments.push_back(std::move(parts.runtimeName));
    } else if (parts.object && parts.object->duplicateGroup >= 0) {
        // Only the object, for a call on the same object (o["f"]()); no
        // store goes back through it, so no multiname is kept.
        read->arguments.push_back(std::move(parts.object));
    }
    m.PushOperand(std::move(read));
}

void HandleGetSuper(AS3MethodContext& m) { PushName(m, FormatPropertyName(m, m.names.Pool().GetMultiname(m.ReadU30()), true, true)); }

void HandleSetSuper(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    HandleGetSuper(m);
    std::unique_ptr<CSWFOperand> target = m.PopOperand();
    std::string text = target->text + " = " + value->text;
    AddAssignment(m, m.opcode, std::move(target), std::move(value), std::move(text));
}

void HandleSetProperty(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    const uint32_t multiname = m.ReadU30();
    As3PropertyParts parts;
    std::unique_ptr<CSWFOperand> target =
        MakeCappedAs3Operand(FormatPropertyName(m, m.names.Pool().GetMultiname(multiname), true, false, &parts), VT_OBJECT, OF_ENUMERATION);
    target->typeName = value->typeName;
    // A step of a number slot keeps the slot's type as a value: compilers
    // convert it no further for a local of that type.
    if (kvx::IsIncrementNode(*value) && value->numericStep && parts.object && !parts.runtimeName)
        if (std::string type = m.DeclaredNumberSlotType(*parts.object, multiname); !type.empty())
            target->typeName = std::move(type);
    // p = p + 1 made by add is no p++: that would make a number of a string.
    if (kvx::IsIncrementNode(*value) && !value->numericStep) StepAsSum(*value);
    if (FoldVectorLiteralElement(m, parts, value)) return;
    if (FoldCompoundAssignment(m, multiname, parts, *value)) return;
    if (FoldDuplicatedCompound(m, multiname, parts, value)) return;
    if (FoldIndexedStepInExpression(m, multiname, parts, *value)) return;
    if (FoldSwappedCompound(m, multiname, parts, *target, value)) return;
    if (FoldLogicalAssignment(m, multiname, parts, *target, value)) return;

    if (kvx::IsIncrementNode(*value)) {
        const bool decrement = value->operatorCode == OP_DECREMENT;
        if (value->child1->text == target->text) {
            // The property stored back incremented: p++ as a statement. When the
            // result was kept in a register as well, the register's store shows it.
            if (value->IsLocalRegister() && !m.operands.empty() && m.operands.back()->text == value->text) return;
            if (StepPropertyInExpression(m, *target, *value, decrement)) return;
            std::string text = StepText(target->text, *value, decrement);
            AddAssignment(m, kSetPropertyCode, std::move(target), std::move(value), std::move(text));
            return;
        }
        // Stored elsewhere it is the sum it stands for.
        StepAsSum(*value);
    }
    if (KeepPropertyStoreAsValue(m, target, value)) return;
    std::string text = target->text + " = " + value->text;
    AddAssignment(m, kSetPropertyCode, std::move(target), std::move(value), std::move(text));
}

bool StepPropertyInExpression(AS3MethodContext& m, const CSWFOperand& target, const CSWFOperand& step, bool decrement)
{
    if (m.operands.empty()) return false;
    CSWFOperand& kept = *m.operands.back();
    // dup before the step keeps the old value (p++), dup after it the new one (++p).
    const bool postfix = step.child1->duplicateGroup >= 0 && kept.duplicateGroup == step.child1->duplicateGroup;
    const bool prefix = !postfix && step.duplicateGroup >= 0 && kept.duplicateGroup == step.duplicateGroup;
    if (!postfix && !prefix) return false;
    m.operands.back() = MakeStepOperand(kvx::CopyOperandWithinBudget(target), decrement, prefix);
    return true;
}

void HandleDeleteProperty(AS3MethodContext& m)
{
    const std::string name = FormatPropertyName(m, m.names.Pool().GetMultiname(m.ReadU30()), true, false);
    m.PushOperand(MakeCappedAs3Operand("delete " + name, VT_OBJECT, OF_SIDE_EFFECT));
}

void HandleGetDescendants(AS3MethodContext& m)
{
    const std::string name = FormatPropertyName(m, m.names.Pool().GetMultiname(m.ReadU30()), false, false);
    const std::unique_ptr<CSWFOperand> object = m.PopOperand();
    // Any name reads as the wildcard: x..*
    PushName(m, object->text + ".." + (name.empty() ? "*" : name));
}

void HandleDefaultXmlNamespace(AS3MethodContext& m)
{
    m.AddStatement(SK_PLAIN, m.opcode, uint32_t(m.instructionOffset), "default xml namespace = " + m.names.QuotedString(m.ReadU30()),
                 uint32_t(m.Pc()));
}

void HandleDefaultXmlNamespaceLate(AS3MethodContext& m)
{
    const std::unique_ptr<CSWFOperand> value = m.PopOperand();
    m.AddStatement(SK_PLAIN, m.opcode, uint32_t(m.instructionOffset), "default xml namespace = " + value->text,
                 uint32_t(m.Pc()));
}

// The value on top is the source of an E4X filter, which the filter pass folds back.
void HandleCheckFilter(AS3MethodContext& m) { m.filterSources.insert(&m.TopOperand()); }

// The escaped value stays as it is; the XML literal it goes into is rebuilt with its braces.
void HandleEscapeXml(AS3MethodContext& m)
{
    const CSWFOperand& value = m.TopOperand();
    m.xmlEscapes[&value] = {m.opcode == kOpEscapeXmlAttribute, value.text};
}

std::string FormatPropertyName(AS3MethodContext& m, const AS3Multiname& multiname, bool hasObject, bool isSuper,
                                              As3PropertyParts* parts)
{
    std::unique_ptr<CSWFOperand> runtimeName;
    std::unique_ptr<CSWFOperand> runtimeNamespace;
    if (multiname.flags & AS3Multiname::RuntimeName) runtimeName = m.PopOperand();
    if (multiname.flags & AS3Multiname::RuntimeNamespace) runtimeNamespace = m.PopOperand();

    std::string prefix;
    std::unique_ptr<CSWFOperand> object;
    if (hasObject) object = m.PopOperand();
    const bool scopeLookup = !object || object->IsScopeObject();
    if (scopeLookup) NoteNameUse(m, multiname);
    // Only a name the scope chain looks up can be a definition of a package
    // open there; an object's property of the same name is no such thing.
    std::string name = (scopeLookup && !isSuper) || multiname.kind != AS3Multiname::Multiname
                           ? m.names.FormatTypeText(multiname)
                           : m.names.LocalName(multiname);
    if (hasObject) {
        // findpropstrict's receiver stands for the scope chain: no prefix,
        // except for super, which is only ever read from this.
        if (isSuper && object->IsScopeObject()) {
            name = m.names.LocalName(multiname);
            prefix = "super";
        } else if (!object->IsScopeObject()) {
            prefix = object->text;
            if (m.IsThis(*object)) {
                // Members of this class print short, imported or not.
                name = m.names.LocalName(multiname);
                if (isSuper) prefix = "super";
            } else if (object->IsExpression() || IsNumberLiteral(*object)) {
                // 255.toString() would read "255." as the number: (255).toString().
                prefix = "(" + prefix + ")";
            } else if (prefix.starts_with(kvx::Keyword("new") + " ") && prefix.find('(') == std::string::npos) {
                // new T.x would make a T.x: new T().x (a member of that, new T().x.y, has its parentheses).
                prefix += "()";
            }
        }
    }

    if (parts) parts->object = std::move(object);
    const bool attribute = multiname.flags & AS3Multiname::Attribute;
    std::string qualifier = runtimeNamespace ? runtimeNamespace->text : std::string();
    // o.ns::name and o.@ns::[name]: the attribute's @ goes before the namespace.
    const auto qualified = [&](const std::string& rest) {
        return (prefix.empty() ? std::string() : prefix + ".") + (attribute ? "@" : "") +
               (qualifier.empty() ? std::string() : qualifier + "::") + rest;
    };
    if (runtimeNamespace && !prefix.empty() && !IsDottedName(qualifier)) {
        // Only a name stands before "::": any other namespace value goes into
        // a QName, which looks up the same property.
        std::string local = runtimeName ? runtimeName->text
                                        : m.names.QuotedText(m.names.Pool().GetString(multiname.name));
        if (parts && runtimeName) parts->runtimeName = std::move(runtimeName);
        return prefix + (attribute ? ".@" : "") + "[" + kvx::Keyword("new") + " QName(" + qualifier + ", " + local +
               ")]";
    }
    if (runtimeName) {
        // o.ns::[name] names its namespace at run time or by a set of that one namespace.
        if (qualifier.empty()) qualifier = m.names.SoleNamespaceText(multiname);
        // A name looked up on the scope chain as ns::["x"] stops the compiler: ns::x looks up the same.
        if (prefix.empty() && !qualifier.empty() && !attribute && runtimeName->IsIdentifier())
            return qualified(runtimeName->GetUnquotedText());
        const std::string index = "[" + runtimeName->text + "]";
        std::string text = qualifier.empty() && !attribute ? prefix + index : qualified(index);
        if (parts) parts->runtimeName = std::move(runtimeName);
        return text;
    }
    // A name in a namespace the block declares is qualified by it: o.ns::name.
    if (qualifier.empty() && IsUserNamespaceKind(m.names.Pool().GetQualifiedNamespaceKind(multiname)))
        qualifier = m.names.DeclaredNamespaceText(multiname.ns, false);
    if (!qualifier.empty()) {
        const std::string shortName = m.names.StripAttributeMark(m.names.LocalName(multiname));
        return qualified(shortName.empty() ? "*" : shortName);
    }
    if (prefix.empty()) return name;
    if (name.empty()) name = "*";
    else if ((multiname.flags & AS3Multiname::Attribute) && name == "@") name = "@*";
    return prefix + "." + name;
}

} // namespace kvx
