// Handlers of slot reads and writes, and the names of slots.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

void HandleGetSlot(AS3MethodContext& m);
void HandleSetSlot(AS3MethodContext& m);
void HandleGetGlobalSlot(AS3MethodContext& m);
void HandleSetGlobalSlot(AS3MethodContext& m);

} // namespace kvx
