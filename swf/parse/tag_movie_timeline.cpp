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

// The tags inside the DefineSprite record up to its End, each copied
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
        // The movie's own End closes the copy.
        if (code == TagCode::End) break;
        if (code == TagCode::ShowFrame) {
            movie.Add(std::make_unique<FCTShowFrame>());
        } else if (includeScripts || !IsScript(code)) {
            const CSWFTag tag(0, code, 0, uint32_t(bodyOffset + start), uint32_t(end - start));
            movie.AddBlock(tag, true);
        }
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
    // An id defined again (ffmpeg's pictures, all under id 0) shows its last
    // definition: the ones before it stay out, and the bitmaps a shape
    // fills with come before it, as players look them up when they read it.
    if (const CSWFTag* root = movie.Root()) {
        const ShownDefinitions shown = DefinitionsAt(*root, frame.recordOffset);
        for (const CSWFTag* record : root->Children()) {
            if (record->recordOffset >= frame.recordOffset || IsTimelineMedia(record->tagCode)) continue;
            if (IsDefinitionTag(record->tagCode) && !record->isPlaceholder && shown.at(record->characterId) != record)
                continue;
            for (const CSWFTag* bitmap : FillBitmaps(*record, shown))
                if (bitmap->recordOffset < frame.recordOffset) movie.AddBlock(*bitmap, true);
            movie.AddBlock(*record, true);
        }
        AddShownVideoFrames(movie, *root, frame);
    }
    for (const CSWFCharacter& entry : frame.Characters())
        movie.Add(entry.value->ToPlaceObject2(includeScripts, source));
    for (const RecordSpan& record : frame.Records())
        if (record.tagCode == TagCode::StartSound || record.tagCode == TagCode::DoAction)
            movie.AddControlRecord(record);
    movie.Add(std::make_unique<FCTShowFrame>());
    const bool written = movie.Write(path);
    rect = movie.rect;
    return written;
}

} // namespace kvx
