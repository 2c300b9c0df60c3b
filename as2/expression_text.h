// Keeps expression texts within the expression-text cap.
#pragma once

#include <string>

namespace kvx {

// Cuts a text longer than the cap and ends it with the cut marker (a comment).
// The cut never splits a UTF-8 sequence and, in HTML mode, never a tag or an
// entity, and closes the colour spans it leaves open.
void CapExpressionText(std::string& text);

} // namespace kvx
