#include "swf/write/sprite_tag.h"

#include "swf/records/bit_stream.h"
#include "swf/records/control_records.h"
#include "swf/write/movie_writer.h"

#include <algorithm>

namespace kvx {

FDTSprite::FDTSprite(FMovieWriter& writer, uint16_t id) : id_(id != 0 ? id : writer.NextCharacterId()) {}

void FDTSprite::AddTag(std::unique_ptr<FObj> record)
{
    if (!record) return;
    if (record->IsShowFrame()) ++frameCount_;
    records_.push_back(std::move(record));
}

void FDTSprite::Write(FBitStream& out)
{
    FBitStream body;
    body.SetSwfVersion(out.SwfVersion());
    kvx::WriteDefineSpriteHeader(body, {id_, static_cast<uint16_t>(std::min<uint32_t>(frameCount_, 0xFFFF))});
    for (const auto& record : records_) record->Write(body);
    body.WriteTagHeader(TagCode::End, 0);
    kvx::WriteTag(out, kCode, body);
}

} // namespace kvx
