// The short warning sound of a command that has nothing to do (Back at the
// first folder, Up at the top, an empty quick-open path).
#pragma once

#include <functional>

namespace kvx {

void MessageBeep();
// Tests count the beeps instead of hearing them; null restores the bell.
void SetMessageBeepHook(std::function<void()> hook);

} // namespace kvx
