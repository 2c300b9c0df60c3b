// DefineSprite: a timeline of control tags.
#pragma once

#include "swf/write/writer_object.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class FMovieWriter;

class FDTSprite : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineSprite;
    // An id of 0 takes the writer's next id.
    explicit FDTSprite(FMovieWriter& writer, uint16_t id = 0);
    // Takes ownership; a ShowFrame record counts a frame.
    void AddTag(std::unique_ptr<FObj> record);
    uint32_t FrameCount() const { return frameCount_; }
    uint16_t GetId() const override { return id_; }
    void Write(FBitStream& out) override;

private:
    uint16_t id_;
    uint32_t frameCount_ = 0;
    std::vector<std::unique_ptr<FObj>> records_;
};

} // namespace kvx
