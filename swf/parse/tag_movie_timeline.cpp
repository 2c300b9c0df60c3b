// Standalone movies of timelines: a sprite's own tags replayed on the main
// timeline, and one frame of the movie with what it places.
#include "swf/parse/standalone_movie.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/tag_movie_branches.h"
#include "swf/parse/timeline_records.h"

#include "util/overwrite_prompt.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"

#include <algorithm>

namespace kvx {

namespace {

// Ids and frame count ahead of a sprite's tags.
constexpr uint64_t kSpriteFields = 4;

bool IsScript(uint16_t code)
{
    return code == TagCode::DoAction || code == TagCode::DoInitAction || code == TagCode::DoAbc || code == TagCode::DoAbc2;
}

// The tags inside the DefineSprite record, End included, each copied
// through a record that spans it; a tag running past the sprite ends them.
void CopySpriteTags(StandaloneMovie& movie, const CSWFTag& sprite, bool includeScripts)
{
    const std::span<const uint8_t> body = movie.Source().GetRecordBody(sprite);
    const uint64_t bodyOffset = uint64_t(sprite.recordOffset) + (sprite.recordLength - body.size());
    kvx::RecordReader reader(body);
    reader.Skip(kSpriteFields);
    while (reader.Position() + 2 <= body.size()) {
        const uint64_t start = reader.Position();
        const RecordHeader header = ReadRecordHeader(reader);
        const uint16_t code = header.code;
        const uint64_t end = reader.Position() + header.bodyLength;
        if (end > body.size()) break;
        if (code == TagCode::ShowFrame) {
            movie.Add(std::make_unique<FCTShowFrame>());
        } else if (includeScripts || !IsScript(code)) {
            const CSWFTag tag(0, code, 0, uint32_t(bodyOffset + start), uint32_t(end - start));
            movie.AddBlock(tag, true);
        }
        if (code == TagCode::End) break;
        reader.Seek(end);
    }
}

} // namespace

bool BuildSpriteMovie(StandaloneMovie& movie, const CSWFTag& sprite, bool includeScripts)
{
    movie.AddJpegTables();
    movie.rect = sprite.bounds;
    std::vector<CSWFTag*> needed;
    sprite.CollectDependencies(needed);
    for (const CSWFTag* record : needed)
        if (!IsTimelineMedia(record->tagCode)) movie.AddBlock(*record, true);
    CopySpriteTags(movie, sprite, includeScripts);
    return true;
}

bool ExportFrameMovie(const CSWFBaseParse& source, const std::string& path, const CSWFFrame& frame, TwipsRect& rect,
                      bool includeScripts)
{
    if (!ConfirmOverwriteFile(path)) return false;
    StandaloneMovie movie(source, source.MovieRoot());
    movie.AddJpegTables();
    // Stream sound and video play only on their own timeline: packed into one
    // frame they would sound every earlier block at once and make a movie of
    // many frames cost the square of its size. A placed video keeps the
    // pictures its frame is decoded from.
    if (const CSWFTag* root = movie.Root()) {
        for (const CSWFTag* record : root->Children())
            if (record->recordOffset < frame.recordOffset && !IsTimelineMedia(record->tagCode))
                movie.AddBlock(*record, true);
        AddShownVideoFrames(movie, *root, frame);
    }
    for (const CSWFCharacter& entry : frame.Characters())
        movie.Add(entry.value->ToPlaceObject2(includeScripts, source));
    for (const RecordSpan& record : frame.Records())
        if (record.tagCode == TagCode::StartSound || record.tagCode == TagCode::DoAction)
            movie.AddControlRecord(record);
    movie.Add(std::make_unique<FCTShowFrame>());
    rect = movie.rect;
    return movie.Write(path);
}

} // namespace kvx
