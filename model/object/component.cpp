/*
 * Clones by setting the type on a new component, then running Copy; a negative result gives null.
 */
#include "model/object/component.h"

namespace kvx {

std::unique_ptr<zelObj> zelComponent::Clone() const
{
    auto copy = std::make_unique<zelComponent>();
    copy->type = type;
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

} // namespace kvx
