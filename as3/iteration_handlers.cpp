// The enumeration instructions: the "x in o" test the for-in pass
// recognises, and the current name or value of the enumeration.
#include "as3/as3_decompiler.h"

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

void CAS3Decompiler::HandleHasNext()
{
    std::unique_ptr<CSWFOperand> index = PopOperand();
    std::unique_ptr<CSWFOperand> object = PopOperand();
    std::unique_ptr<CSWFOperand> node = NewOperand(index->text + " in " + object->text, VT_OBJECT, OF_EXPRESSION);
    PushOperand(InTest(std::move(node), std::move(object), std::move(index)));
}

// The registers stay as they are: the for-in pass takes the loop apart.
void CAS3Decompiler::HandleHasNext2()
{
    std::unique_ptr<CSWFOperand> object = context_.GetRegister(ReadU30());
    std::unique_ptr<CSWFOperand> index = context_.GetRegister(ReadU30());
    std::unique_ptr<CSWFOperand> node = NewOperand(object->text + " in " + index->text, VT_OBJECT, OF_EXPRESSION);
    PushOperand(InTest(std::move(node), std::move(index), std::move(object)));
}

void CAS3Decompiler::HandleNextName()
{
    std::unique_ptr<CSWFOperand> index = PopOperand();
    std::unique_ptr<CSWFOperand> object = PopOperand();
    std::unique_ptr<CSWFOperand> node = NewOperand(object->text + "[" + index->text + "]", VT_NEXT_NAME, OF_ENUMERATION);
    PushOperand(Element(std::move(node), std::move(object), std::move(index)));
}

// Flagged as an expression, not an enumeration: for each tells itself from for by it.
void CAS3Decompiler::HandleNextValue()
{
    std::unique_ptr<CSWFOperand> index = PopOperand();
    std::unique_ptr<CSWFOperand> object = PopOperand();
    std::unique_ptr<CSWFOperand> node = NewOperand(object->text + "[" + index->text + "]", VT_OBJECT, OF_EXPRESSION);
    PushOperand(Element(std::move(node), std::move(object), std::move(index)));
}

} // namespace kvx
