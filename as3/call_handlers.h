// Handlers of calls, and the argument lists and calls they build.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

void HandleCall(AS3MethodContext& m);
void HandleCallMethod(AS3MethodContext& m);
void HandleCallProperty(AS3MethodContext& m);
// Pops count operands (no more than the stack holds): "(a, b)" in the
// order they were pushed, or in pop order. They go to keep, or are freed.
std::string BuildArgumentList(AS3MethodContext& m, uint32_t count, bool popOrder,
                              std::vector<std::unique_ptr<CSWFOperand>>* keep);
// Pushes the call obj.name(args) (a side effect).
void BuildPropertyCall(AS3MethodContext& m, uint32_t argumentCount, uint32_t multiname, bool isSuper);

} // namespace kvx
