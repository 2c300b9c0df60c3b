#include "swf/write/place_object.h"

#include "swf/records/bit_stream.h"

namespace {
// Shorter raw blocks cannot hold a header and an end marker.
constexpr size_t kMinRawClipActions = 6;
} // namespace

FCTPlaceObject2::FCTPlaceObject2(bool hasClipDepth, bool hasRatio, bool hasCharacter, bool move, uint16_t depth,
                                 uint16_t id, std::optional<FMatrix> matrix,
                                 std::optional<FCXFormWAlpha> colorTransform, uint16_t ratio,
                                 std::optional<std::string> name, uint16_t clipDepth)
    : hasClipDepth_(hasClipDepth), hasRatio_(hasRatio), hasCharacter_(hasCharacter), move_(move), depth_(depth),
      id_(id), matrix_(std::move(matrix)), colorTransform_(std::move(colorTransform)), ratio_(ratio),
      clipDepth_(clipDepth)
{
    if (name) name_.emplace(std::move(*name));
}

void FCTPlaceObject2::SetClipActionData(std::span<const uint8_t> clipActions, uint8_t sourceVersion)
{
    rawClipActions_ = clipActions;
    rawWideEvents_ = kvx::WideClipEvents(sourceVersion);
}

void FCTPlaceObject2::AddClipAction(std::unique_ptr<FClipActionRecord> record)
{
    if (record) addedClipActions_.push_back(std::move(record));
}

bool FCTPlaceObject2::HasRawClipActions() const
{
    return rawClipActions_.size() >= kMinRawClipActions;
}

void FCTPlaceObject2::Write(FBitStream& out)
{
    const bool hasClipActions = HasRawClipActions() || !addedClipActions_.empty();

    FBitStream body;
    for (const bool flag : {hasClipActions, hasClipDepth_, name_.has_value(), hasRatio_, colorTransform_.has_value(),
                            matrix_.has_value(), hasCharacter_, move_})
        body.WriteBits(flag, 1);
    body.WriteWord(depth_);
    if (hasCharacter_) body.WriteWord(id_);
    if (matrix_) matrix_->Write(body);
    if (colorTransform_) colorTransform_->Write(body);
    if (hasRatio_) body.WriteWord(ratio_);
    if (name_) name_->Write(body, true);
    if (hasClipDepth_) body.WriteWord(clipDepth_);
    if (hasClipActions) WriteClipActions(body, out.SwfVersion());
    kvx::WriteTag(out, kCode, body);
}

void FCTPlaceObject2::WriteClipActions(FBitStream& body, uint8_t movieVersion) const
{
    const bool hasRaw = HasRawClipActions();
    // Without a known movie version the raw block keeps its own layout.
    const bool wide = movieVersion != 0 ? kvx::WideClipEvents(movieVersion) : !hasRaw || rawWideEvents_;

    FBitStream records;
    uint32_t allEvents = 0;
    for (const auto& record : addedClipActions_) {
        record->Write(records, wide);
        allEvents |= record->EventFlags(wide);
    }
    if (hasRaw) allEvents |= kvx::WriteRawClipEvents(records, rawClipActions_, rawWideEvents_, wide);

    body.WriteWord(0);
    if (wide) {
        body.WriteDWord(allEvents);
        body.AppendStream(records);
        body.WriteDWord(0);
    } else {
        body.WriteWord(static_cast<uint16_t>(allEvents));
        body.AppendStream(records);
        body.WriteWord(0);
    }
}
