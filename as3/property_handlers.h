// Handlers of names and properties, and the text of a property reference.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// What a property reference popped: its object and runtime name (null when it has none).
struct As3PropertyParts {
    std::unique_ptr<CSWFOperand> object;
    std::unique_ptr<CSWFOperand> runtimeName;
};

// Appends a store statement with the target and the value as its children.
void AddAssignment(AS3MethodContext& m, uint16_t code, std::unique_ptr<CSWFOperand> target,
                   std::unique_ptr<CSWFOperand> value, std::string text);
// Pushes a property or name result (the name flag).
void PushName(AS3MethodContext& m, std::string text);
void HandleFindProperty(AS3MethodContext& m);
void HandleFindDef(AS3MethodContext& m);
void HandleGetLex(AS3MethodContext& m);
void HandleGetProperty(AS3MethodContext& m);
void HandleGetSuper(AS3MethodContext& m);
void HandleSetSuper(AS3MethodContext& m);
void HandleSetProperty(AS3MethodContext& m);
// A property stored back stepped while dup kept its old value (p++) or
// its new one (++p) on the stack: that value becomes the step used as a
// value, and no statement is made. False when nothing was kept.
bool StepPropertyInExpression(AS3MethodContext& m, const CSWFOperand& target, const CSWFOperand& step, bool decrement);
void HandleDeleteProperty(AS3MethodContext& m);
void HandleGetDescendants(AS3MethodContext& m);
void HandleDefaultXmlNamespace(AS3MethodContext& m);
void HandleDefaultXmlNamespaceLate(AS3MethodContext& m);
// checkfilter: the value on top is the source of an E4X filter.
void HandleCheckFilter(AS3MethodContext& m);
void HandleEscapeXml(AS3MethodContext& m);
// The text of a property reference; pops the runtime name and namespace
// the multiname needs, then the object when there is one. With parts the
// object and runtime name go there, else they are freed.
std::string FormatPropertyName(AS3MethodContext& m, const AS3Multiname& multiname, bool hasObject, bool isSuper,
                               As3PropertyParts* parts = nullptr);

} // namespace kvx
