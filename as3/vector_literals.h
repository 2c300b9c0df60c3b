// Vector literals, new <T>[a, b], as compilers fill them.
#pragma once

#include "as3/method_context.h"
#include "as3/property_handlers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// new Vector.<T>(n) of a literal n may be the start of a vector literal.
void MarkVectorLiteral(CSWFOperand& made, std::string_view constructorName,
                       const std::vector<std::unique_ptr<CSWFOperand>>& arguments);
// A store of the next element into the copy dup made of a vector literal
// being built on top of the stack: the value joins the literal.
bool FoldVectorLiteralElement(AS3MethodContext& m, const As3PropertyParts& parts, std::unique_ptr<CSWFOperand>& value);

} // namespace kvx
