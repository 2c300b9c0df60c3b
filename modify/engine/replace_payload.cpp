/*
 * Converts between raw tag bodies and the writer's tag objects. One direction wraps a body in a
 * block tag, with or without a new id; the other lets tags write themselves to a stream and cuts
 * the bytes back into bodies without record headers.
 */
#include "modify/engine/replace_payload.h"

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/write/block_tag.h"
#include "swf/write/movie_writer.h"

#include <algorithm>

namespace kvx {

std::unique_ptr<FDTDefineBlockTag> ReplacePayload::MakeTag(FMovieWriter& writer) const
{
    // A definition's body already starts with its id: written as it stands.
    return kvx::MakeTagFromBody(writer, uint16_t(tagCode), body, false, 0);
}

std::unique_ptr<FDTDefineBlockTag> MakeTagFromBody(FMovieWriter& writer, uint16_t code,
                                                   std::span<const uint8_t> body, bool withId, uint16_t id)
{
    if (!withId) return std::make_unique<FDTDefineBlockTag>(writer, code, body, false, 0);
    // Drops the old id; a body shorter than two bytes gives an empty rest instead of a span past
    // its end.
    const std::span<const uint8_t> rest = body.subspan(std::min<size_t>(2, body.size()));
    if (id != 0) return std::make_unique<FDTDefineBlockTag>(writer, code, rest, true, id);
    // The block tag would take a new id in place of 0.
    std::vector<uint8_t> owned(2, 0);
    // The zero id is made part of the body, so 05 00 AA is written as 00 00 AA. This tag is given
    // its own bytes instead of a borrowed span.
    owned.insert(owned.end(), rest.begin(), rest.end());
    return std::make_unique<FDTDefineBlockTag>(writer, code, std::move(owned), false, 0);
}

std::vector<uint8_t> WrittenTagBody(FObj& tag)
{
    FBitStream stream;
    tag.Write(stream);
    std::vector<uint8_t> bytes = stream.TakeBytes();
    RecordReader header(bytes);
    // A record header takes 2 bytes, or 6 in its long form, so its size has to be read from the
    // bytes.
    const size_t headerBytes = ReadRecordHeader(header).headerBytes;
    bytes.erase(bytes.begin(), bytes.begin() + std::min(headerBytes, bytes.size()));
    return bytes;
}

std::vector<WrittenTag> WrittenTags(FMovieWriter& writer)
{
    FBitStream stream;
    writer.WriteTags(stream);
    const std::vector<uint8_t> bytes = stream.TakeBytes();
    std::vector<WrittenTag> tags;
    RecordReader in(bytes);
    while (in.Position() < bytes.size()) {
        const RecordHeader header = ReadRecordHeader(in);
        const uint64_t length = header.bodyLength;
        // A record that claims more bytes than remain ends the list, and the tags before it are
        // still returned.
        if (in.Overran() || in.Position() + length > bytes.size()) break;
        const auto start = bytes.begin() + ptrdiff_t(in.Position());
        tags.push_back({header.code, std::vector<uint8_t>(start, start + ptrdiff_t(length))});
        // Reading the header leaves the position at the body, which must be skipped to reach the
        // next header.
        in.Seek(in.Position() + length);
    }
    return tags;
}

} // namespace kvx
