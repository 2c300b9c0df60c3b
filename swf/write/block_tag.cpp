/*
 * Writes a tag from a code and raw body bytes, with a character id in front when asked. The
 * constructors differ in who owns the bytes; Write reads both kinds through one view.
 */
#include "swf/write/block_tag.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

namespace kvx {

FDTDefineBlockTag::FDTDefineBlockTag(FMovieWriter& writer, uint16_t code, std::span<const uint8_t> borrowedBody,
                                     bool hasId, uint16_t id)
    : code_(code), hasId_(hasId), id_(hasId && id == 0 ? writer.NextCharacterId() : id), body_(borrowedBody)
{
}

// owned_ is declared before body_, so the moved bytes are in place when the view is taken.
FDTDefineBlockTag::FDTDefineBlockTag(FMovieWriter& writer, uint16_t code, std::vector<uint8_t> ownedBody,
                                     bool hasId, uint16_t id)
    : code_(code), hasId_(hasId), id_(hasId && id == 0 ? writer.NextCharacterId() : id),
      owned_(std::move(ownedBody)), body_(owned_)
{
}

void FDTDefineBlockTag::Write(FBitStream& out)
{
    FBitStream body;
    if (hasId_) body.WriteWord(id_);
    body.Append(body_.data(), body_.size());
    kvx::WriteTag(out, code_, body);
}

} // namespace kvx
