// Named function expressions, function down(k) { ... }, as compilers wrap them.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The placeholder of a literal that only wraps a named function
// expression (the compilers' closure that binds its name): the named
// literal's placeholder, else empty.
std::string NamedFunctionExpression(const AS3MethodContext& m, std::string_view wrapperText);
// At a pushwith: the named function literal older compilers put in scope
// through a with of its own replaces the object on the stack, and
// decoding goes on after the with. False, and nothing changed, otherwise.
bool NamedFunctionInWith(AS3MethodContext& m);

} // namespace kvx
