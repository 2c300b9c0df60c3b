// A new tag body for one record of the movie being re-written, and the list
// of them that one apply run gathers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

class CSWFTag;
class FDTDefineBlockTag;
class FMovieWriter;
class FObj;

struct ReplacePayload {
    // The tag code of the replaced record stays.
    static constexpr int32_t kKeepTagCode = -1;

    // The record replaced; none adds the body as a new tag.
    const CSWFTag* target = nullptr;
    // A tag body without its record header; a definition's starts with its id.
    std::vector<uint8_t> body;
    int32_t tagCode = kKeepTagCode;
    // A new definition whose id its producer took from the run already (and
    // that other payloads refer to): the driver keeps it.
    bool keepsId = false;

    // The tag of a payload without a target, written as its body holds it.
    // The tag borrows the body, which must outlive the movie's emission.
    std::unique_ptr<FDTDefineBlockTag> MakeTag(FMovieWriter& writer) const;
};

class ReplacePayloadVector {
public:
    // Stores a copy: the producer keeps its own.
    void PushBack(const ReplacePayload& payload) { payloads_.push_back(payload); }
    size_t size() const { return payloads_.size(); }
    bool empty() const { return payloads_.empty(); }
    ReplacePayload& operator[](size_t i) { return payloads_[i]; }
    const ReplacePayload& operator[](size_t i) const { return payloads_[i]; }
    auto begin() const { return payloads_.begin(); }
    auto end() const { return payloads_.end(); }

private:
    std::vector<ReplacePayload> payloads_;
};

// A tag of `code` over the borrowed body, which must outlive the movie's
// emission: withId puts `id` (0 included) in place of the body's first two
// bytes, else the body is written as it stands.
std::unique_ptr<FDTDefineBlockTag> MakeTagFromBody(FMovieWriter& writer, uint16_t code,
                                                   std::span<const uint8_t> body, bool withId, uint16_t id);
// The body of a tag object as it writes itself, after its record header.
std::vector<uint8_t> WrittenTagBody(FObj& tag);

struct WrittenTag {
    uint16_t code = 0;
    std::vector<uint8_t> body;  // after the record header
};
// Every tag of the writer as it writes them, in order.
std::vector<WrittenTag> WrittenTags(FMovieWriter& writer);

} // namespace kvx
