// The last structuring pass of both decompilers: makes the opening and
// closing statements nest, so that the renderer always sees a balanced list
// whatever the branches of the code did. Compiled code is balanced already;
// crafted jumps are not.
#pragma once

#include "script/statement.h"
#include "script/statement_index.h"

#include <cstdint>

// What ends a finally block besides its own end: ActionScript 3 decoding
// ends it as a catch block until the finally pass finds its dispatch.
namespace kvx {

enum class FinallyEnd { kOwnOnly, kCatchEndToo };

// Blocks still open at the end close there (at an offset no further than
// codeEnd); a closer that would cross a function's end is hidden; one that
// ends an outer block closes the inner ones with it. Every change goes
// through the index.
void RepairBlockNesting(StatementList& statements, StatementIndex& index, uint32_t codeEnd, FinallyEnd finallyEnd);

} // namespace kvx
