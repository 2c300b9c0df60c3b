// Registers of the compilers' that only carry a call's receiver.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The store of a duplicated value into a register of the compiler's that
// only carries a call's receiver (read once, killed after the call): the
// register reads as the value and nothing is printed. False, and nothing
// changed, for any other store.
bool KeepCallReceiver(AS3MethodContext& m, uint32_t index, const CSWFOperand& value);

} // namespace kvx
