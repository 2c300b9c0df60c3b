// PlaceObject2 with optional raw clip actions copied from a movie and clip
// action records added by the caller.
#pragma once

#include "swf/records/placement_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/clip_actions.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class FCTPlaceObject2 : public FCT {
public:
    static constexpr uint16_t kCode = TagCode::PlaceObject2;
    FCTPlaceObject2(bool hasClipDepth, bool hasRatio, bool hasCharacter, bool move, uint16_t depth, uint16_t id,
                    std::optional<FMatrix> matrix, std::optional<FCXFormWAlpha> colorTransform, uint16_t ratio,
                    std::optional<std::string> name, uint16_t clipDepth);

    // A whole CLIPACTIONS block as stored in a movie of the given version
    // (borrowed: it must outlive the movie's emission). Blocks of 5 bytes or
    // less are not written.
    void SetClipActionData(std::span<const uint8_t> clipActions, uint8_t sourceVersion);
    void AddClipAction(std::unique_ptr<FClipActionRecord> record);
    void Write(FBitStream& out) override;

private:
    bool HasRawClipActions() const;
    // The added records and the raw block's in the layout of the version;
    // the raw records stay as stored when the layouts agree.
    void AddClipActions(kvx::PlaceObject2Record& place, kvx::PlaceObject2Layout& layout, uint8_t version,
                        FBitStream& faults) const;

    kvx::PlaceObject2Record record_;
    std::optional<FMatrix> matrix_;
    std::optional<FCXFormWAlpha> colorTransform_;
    std::string name_;
    kvx::ByteView rawClipActions_;
    uint8_t rawVersion_ = 0;
    std::vector<std::unique_ptr<FClipActionRecord>> addedClipActions_;
};

} // namespace kvx
