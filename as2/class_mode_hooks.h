// Where the member, register and call handlers of ActionScript 1/2 meet
// the compiler's form of an ActionScript 2 class: they recognise it and
// record what it defines.
#pragma once

#include "as2/action_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kvx::as2 {

// GetMember of the global class object right before the If that guards
// its definition: class mode starts, or the class path grows by a package.
void RecognizeClass(ActionContext& cx, const CSWFOperand& object, const CSWFOperand& name);
// A read of the class by its path right before Not, Not, If, when the
// code after the If defines the class at that path (MTASC's guard).
void RecognizeClassGuardedByName(ActionContext& cx, std::string_view path);
// Each returns true when it has done the handler's work itself.
bool ClassGetMember(ActionContext& cx, CSWFOperand& object, const CSWFOperand& name);
bool ClassSetMember(ActionContext& cx, std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name,
                    std::unique_ptr<CSWFOperand>& value);
bool ClassKeepsRegister(ActionContext& cx, uint8_t number, const CSWFOperand& value);
// A call of the compiler's own set-up of a class at its own level: a
// function (no object) or a method of the class's register.
bool IsClassSetUpCall(ActionContext& cx, const CSWFOperand* object, const std::string& function);
// A property read through its getter: accessors define it, here or in a base class.
void NoteAccessorProperty(ActionContext& cx, const std::string& property);
// Records a member named on `objectText` (delete).
void NoteClassMember(ActionContext& cx, std::string_view objectText, const CSWFOperand& name);

} // namespace kvx::as2
