/*
 * Claims an id and a nesting level together, or neither, until the scope ends.
 */
#include "as3/writer_state.h"

#include "util/limits.h"

namespace kvx {

AS3WritingGuard::AS3WritingGuard(AS3WriterState& state, std::set<uint32_t>& items, uint32_t id)
    : state_(state), items_(items), id_(id),
      entered_(state.nesting < kvx::GetLimits().renderDepth.load() && items.insert(id).second)
{
    if (entered_) ++state_.nesting;
}

AS3WritingGuard::~AS3WritingGuard()
{
    // A refused guard must not erase the id an outer guard still holds.
    if (!entered_) return;
    items_.erase(id_);
    --state_.nesting;
}

} // namespace kvx
