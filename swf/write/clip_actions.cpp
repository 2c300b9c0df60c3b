/*
 * Gathers the actions of one clip event and encodes them into a record laid out for a given movie
 * version.
 */
#include "swf/write/clip_actions.h"

#include "swf/records/bit_stream.h"

namespace kvx {

void FClipActionRecord::AddAction(std::unique_ptr<FActionRecord> action)
{
    if (action) actions_.push_back(std::move(action));
}

std::optional<kvx::ClipActionRecord> FClipActionRecord::Record(uint8_t swfVersion, FBitStream& faults) const
{
    kvx::ClipActionRecord record;
    record.events = eventFlags_;
    if (eventFlags_ & kKeyPress) record.keyCode = keyCode_;
    // Settled before any action is encoded, so a record left without events returns early and
    // reports no fault.
    std::optional<kvx::ClipActionRecord> placed = kvx::InClipLayout(record, swfVersion);
    if (!placed) return std::nullopt;
    FBitStream actions;
    for (const auto& action : actions_) action->Write(actions);
    if (!noEndAction_) actions.WriteByte(0);
    if (!actions.Error().empty()) faults.SetError(actions.Error());
    encoded_ = actions.TakeBytes();
    placed->actions = encoded_;
    return placed;
}

} // namespace kvx
