// Handlers of construction: new expressions, super(), type application,
// object and array literals, classes and nested functions.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

void HandleConstruct(AS3MethodContext& m);
void HandleConstructProp(AS3MethodContext& m);
void HandleConstructSuper(AS3MethodContext& m);
void HandleApplyType(AS3MethodContext& m);
void HandleNewObject(AS3MethodContext& m);
void HandleNewArray(AS3MethodContext& m);
void HandleNewClass(AS3MethodContext& m);
void HandleNewFunction(AS3MethodContext& m);

} // namespace kvx
