// The words the source view colours as keywords.
#pragma once

namespace kvx {

// Blank-separated: C-style keywords, then ActionScript's keywords, global
// names, classes, properties, methods, event handlers and constants.
extern const char kActionScriptKeywords[];

} // namespace kvx
