#include "swf/write/place_object.h"

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

namespace kvx {

namespace {

// Shorter raw blocks cannot hold a header and an end marker.
constexpr size_t kMinRawClipActions = 6;
// Without a movie version, added records take the 32-bit layout.
constexpr uint8_t kWideVersion = 6;

} // namespace

FCTPlaceObject2::FCTPlaceObject2(bool hasClipDepth, bool hasRatio, bool hasCharacter, bool move, uint16_t depth,
                                 uint16_t id, std::optional<FMatrix> matrix,
                                 std::optional<FCXFormWAlpha> colorTransform, uint16_t ratio,
                                 std::optional<std::string> name, uint16_t clipDepth)
    : matrix_(std::move(matrix)), colorTransform_(std::move(colorTransform)), name_(name.value_or(""))
{
    const auto flag = [](bool set, uint16_t bit) { return set ? bit : uint16_t(0); };
    record_.flags = flag(move, kPlaceMove) | flag(hasCharacter, kPlaceHasCharacter) |
                    flag(matrix_.has_value(), kPlaceHasMatrix) |
                    flag(colorTransform_.has_value(), kPlaceHasColorTransform) | flag(hasRatio, kPlaceHasRatio) |
                    flag(name.has_value(), kPlaceHasName) | flag(hasClipDepth, kPlaceHasClipDepth);
    record_.depth = depth;
    record_.characterId = id;
    record_.ratio = ratio;
    record_.clipDepth = clipDepth;
}

void FCTPlaceObject2::SetClipActionData(std::span<const uint8_t> clipActions, uint8_t sourceVersion)
{
    rawClipActions_ = clipActions;
    rawVersion_ = sourceVersion;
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
    FBitStream body;
    kvx::PlaceObject2Record place = record_;
    place.name = name_;
    kvx::PlaceObject2Layout layout;
    if (matrix_) layout.matrix = [this](FBitStream& to) { matrix_->Write(to); };
    if (colorTransform_) layout.colorTransform = [this](FBitStream& to) { colorTransform_->Write(to); };
    // Without a known movie version the raw block keeps its own layout.
    const uint8_t version = out.SwfVersion() != 0 ? out.SwfVersion() : HasRawClipActions() ? rawVersion_ : kWideVersion;
    if (HasRawClipActions() || !addedClipActions_.empty()) AddClipActions(place, layout, version, body);
    kvx::WritePlaceObject2(body, place, version, layout);
    kvx::WriteTag(out, kCode, body);
}

void FCTPlaceObject2::AddClipActions(kvx::PlaceObject2Record& place, kvx::PlaceObject2Layout& layout,
                                     uint8_t version, FBitStream& faults) const
{
    place.flags |= kPlaceHasClipActions;
    kvx::ClipActions& actions = place.clipActions;
    for (const auto& added : addedClipActions_) {
        if (const auto record = added->Record(version, faults)) {
            actions.records.push_back(*record);
            actions.allEvents |= record->events;
        }
    }
    if (!HasRawClipActions()) return;
    kvx::RecordReader in(rawClipActions_);
    const kvx::ClipActions raw = kvx::ReadClipActions(in, rawVersion_);
    if (kvx::WideClipEvents(rawVersion_) == kvx::WideClipEvents(version)) {
        actions.allEvents |= raw.allEvents;
        layout.storedClipEvents = kvx::StoredClipEventRecords(rawClipActions_, rawVersion_);
        return;
    }
    actions.allEvents |= kvx::WideClipEvents(version) ? raw.allEvents : raw.allEvents & 0xFFFF;
    for (const kvx::ClipActionRecord& record : raw.records)
        if (const auto converted = kvx::InClipLayout(record, version)) actions.records.push_back(*converted);
}

} // namespace kvx
