// Chained assignments, a.x = b.y = v: the inner store is the outer one's value.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The store of a duplicated value into a register of the compiler's
// that a chained store reads once after the inner store: nothing is
// printed, and the read takes the inner store as its value. False, and
// nothing changed, for any other store.
bool KeepChainedStore(AS3MethodContext& m, uint32_t index, const CSWFOperand& value);
// That read: the inner store's statement becomes the value pushed. False for any other read.
bool PushChainedStore(AS3MethodContext& m, uint32_t index);
// A property store whose value's dup copy is still on the stack: the
// copy becomes target = value (or the store's own text, o.p += v) and no
// statement is made.
bool KeepPropertyStoreAsValue(AS3MethodContext& m, std::unique_ptr<CSWFOperand>& target,
                              std::unique_ptr<CSWFOperand>& value, std::string text = {});

} // namespace kvx
