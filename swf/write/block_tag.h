// A tag written from a raw body, as copied from a loaded movie.
#pragma once

#include "swf/write/writer_object.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

class FMovieWriter;

class FDTDefineBlockTag : public FDT {
public:
    // With hasId set the id is written before the body; an id of 0 takes the
    // writer's next id. The borrowed body must outlive the movie's emission.
    FDTDefineBlockTag(FMovieWriter& writer, uint16_t code, std::span<const uint8_t> borrowedBody, bool hasId,
                      uint16_t id);
    FDTDefineBlockTag(FMovieWriter& writer, uint16_t code, std::vector<uint8_t> ownedBody, bool hasId,
                      uint16_t id);

    uint16_t GetId() const override { return hasId_ ? id_ : 0; }
    void Write(FBitStream& out) override;

private:
    uint16_t code_;
    bool hasId_;
    uint16_t id_;
    std::vector<uint8_t> owned_;
    std::span<const uint8_t> body_;
};

} // namespace kvx
