// The blocks the action format closes only by offset: function bodies,
// with and try blocks, conditional and logical expressions.
#pragma once

#include "as2/action_context.h"

namespace kvx::as2 {

// Closes every block that ends at pc, innermost first.
void CloseBlocksEndingAtPc(ActionContext& cx);

} // namespace kvx::as2
