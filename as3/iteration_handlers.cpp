// The enumeration instructions: the "x in o" test the for-in pass
// recognises, and the current name or value of the enumeration.
#include "as3/iteration_handlers.h"
#include "as3/as3_operand.h"

#include <utility>

namespace kvx {

namespace {

// The "in" test of an enumeration; its second child is marked as enumerated.
std::unique_ptr<CSWFOperand> InTest(std::unique_ptr<CSWFOperand> node, std::unique_ptr<CSWFOperand> first,
                                    std::unique_ptr<CSWFOperand> second)
{
    node->operatorCode = OP_IN;
    second->flags |= OF_ENUMERATION;
    node->child1 = std::move(first);
    node->child2 = std::move(second);
    return node;
}

// The current name or value: object[index].
std::unique_ptr<CSWFOperand> Element(std::unique_ptr<CSWFOperand> node, std::unique_ptr<CSWFOperand> object,
                                     std::unique_ptr<CSWFOperand> index)
{
    node->child1 = std::move(object);
    node->child2 = std::move(index);
    return node;
}

} // namespace

void HandleHasNext(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> index = m.PopOperand();
    std::unique_ptr<CSWFOperand> object = m.PopOperand();
    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand(index->text + " in " + object->text, VT_OBJECT, OF_EXPRESSION);
    m.PushOperand(InTest(std::move(node), std::move(object), std::move(index)));
}

// The registers stay as they are: the for-in pass takes the loop apart.
void HandleHasNext2(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> object = m.GetRegister(m.LocalAt(m.ReadU30()));
    std::unique_ptr<CSWFOperand> index = m.GetRegister(m.LocalAt(m.ReadU30()));
    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand(object->text + " in " + index->text, VT_OBJECT, OF_EXPRESSION);
    m.PushOperand(InTest(std::move(node), std::move(index), std::move(object)));
}

void HandleNextName(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> index = m.PopOperand();
    std::unique_ptr<CSWFOperand> object = m.PopOperand();
    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand(object->text + "[" + index->text + "]", VT_NEXT_NAME, OF_ENUMERATION);
    m.PushOperand(Element(std::move(node), std::move(object), std::move(index)));
}

// Flagged as an expression, not an enumeration: for each tells itself from for by it.
void HandleNextValue(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> index = m.PopOperand();
    std::unique_ptr<CSWFOperand> object = m.PopOperand();
    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand(object->text + "[" + index->text + "]", VT_OBJECT, OF_EXPRESSION);
    m.PushOperand(Element(std::move(node), std::move(object), std::move(index)));
}

} // namespace kvx
