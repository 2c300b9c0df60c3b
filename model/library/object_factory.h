// The model class that a library stream's type word names.
#pragma once

#include "model/object/zel_obj.h"

#include <cstdint>
#include <memory>

namespace kvx {

struct ObjectClass {
    uint16_t type;
    // Null where the model has no class of its own for the type yet.
    std::unique_ptr<zelObj> (*make)();
};

// The row of a type the library stream may hold, or null for a type word
// that no library stream holds.
const ObjectClass* FindObjectClass(uint16_t type);

} // namespace kvx
