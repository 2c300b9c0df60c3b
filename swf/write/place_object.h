// PlaceObject2 with optional raw clip actions copied from a movie and clip
// action records added by the caller.
#pragma once

#include "swf/write/basic_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/clip_actions.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
    void WriteClipActions(FBitStream& body, uint8_t movieVersion) const;

    bool hasClipDepth_, hasRatio_, hasCharacter_, move_;
    uint16_t depth_, id_;
    std::optional<FMatrix> matrix_;
    std::optional<FCXFormWAlpha> colorTransform_;
    uint16_t ratio_;
    std::optional<FString> name_;
    uint16_t clipDepth_;
    std::span<const uint8_t> rawClipActions_;
    bool rawWideEvents_ = true;
    std::vector<std::unique_ptr<FClipActionRecord>> addedClipActions_;
};
