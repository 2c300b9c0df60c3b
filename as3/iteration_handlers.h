// Handlers of the enumeration instructions.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

void HandleHasNext(AS3MethodContext& m);
void HandleHasNext2(AS3MethodContext& m);
void HandleNextName(AS3MethodContext& m);
void HandleNextValue(AS3MethodContext& m);

} // namespace kvx
