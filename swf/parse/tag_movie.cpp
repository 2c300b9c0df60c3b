// Standalone movies of single records: the raw copy of a record, and the
// branches of the record categories that need no more than a few tags.
#include "swf/parse/standalone_movie.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/record_media.h"
#include "swf/parse/tag_movie_branches.h"
#include "swf/parse/timeline_records.h"

#include "util/overwrite_prompt.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_tags.h"
#include "swf/write/sound_tags.h"
#include "swf/records/swf_values.h"

#include <algorithm>
#include <climits>

namespace kvx {

namespace {

// Builds a small movie around one record and writes it to a file. ExportRecordMovie looks up the
// branch for the record's category, and the branch fills a StandaloneMovie with the record, the
// records it refers to and the tags that show or play it. Tags are added in playing order, so a
// definition has to go in before whatever names its id. The branches that show something also set
// movie.rect, which ExportRecordMovie hands back to its caller. MakeRecordBlockTag is the raw
// side: it wraps a record's bytes as a tag, under the old id or a new one.
constexpr uint16_t kMorphFrames = 25;
// The last ratio, 24 * 2621 = 62904, fits the 16-bit field. The two constants have to change
// together: at this step, frame index 26 would give 68146, which the cast would wrap to 2610.
constexpr uint16_t kMorphRatioStep = 2621;

// The bitmaps the fills use as the shape is defined (or, defined later
// under id 0 or again, as it is first shown), DefineBits after the JPEG
// tables it needs.
void AddFillBitmaps(StandaloneMovie& movie, const CSWFTag& shape)
{
    // The same id may be defined more than once, so the lookup goes by the shape's place in the
    // movie. Without a root there are no definitions to search and the shape's linked children are
    // used.
    const std::vector<CSWFTag*> bitmaps =
        movie.Root() ? FillBitmaps(shape, DefinitionsAt(*movie.Root(), shape.recordOffset)) : shape.Children();
    for (const CSWFTag* bitmap : bitmaps) {
        if (bitmap->tagCode == TagCode::DefineBits) movie.AddJpegTables();
        movie.AddBlock(*bitmap, true);
    }
}

bool ShapeMovie(StandaloneMovie& movie, const CSWFTag& shape, bool)
{
    // The shape's copied body names its bitmaps by id, so they go in first and under their old
    // ids.
    AddFillBitmaps(movie, shape);
    movie.AddBlock(shape, true);
    movie.rect = shape.bounds;
    movie.PlaceAndShow(shape.characterId);
    return true;
}

// 25 frames through the morph: ratios 0, 2621, ..., 62904.
bool MorphShapeMovie(StandaloneMovie& movie, const CSWFTag& morph, bool)
{
    AddFillBitmaps(movie, morph);
    movie.AddBlock(morph, true);
    movie.rect = morph.bounds;
    for (uint16_t frame = 0; frame < kMorphFrames; ++frame) {
        // The first frame places the morph at the empty depth 1; later ones set the move flag to
        // replace what already stands there. Only that flag and the ratio differ between frames.
        movie.Add(std::make_unique<FCTPlaceObject2>(false, true, true, frame != 0, 1, morph.characterId,
                                                    IdentityMatrix(), std::nullopt, uint16_t(frame * kMorphRatioStep),
                                                    std::nullopt, 0));
        movie.Add(std::make_unique<FCTShowFrame>());
    }
    return true;
}

int32_t PixelsToTwips(uint32_t pixels)
{
    // The product is formed in 64 bits and capped. At 20 twips a pixel, 800 pixels give 16000,
    // while 107374183 would give 2147483660 and is held at INT32_MAX.
    return int32_t(std::min<int64_t>(int64_t(pixels) * kTwipsPerPixel, INT32_MAX));
}

// The image fills a rectangle shape of its own size.
bool ImageMovie(StandaloneMovie& movie, const CSWFTag& image, bool)
{
    if (image.tagCode == TagCode::DefineBits) movie.AddJpegTables();
    // A new id will do, because the fill style that names the image is built here from the
    // returned id.
    const uint16_t imageId = movie.AddBlock(image, false);
    uint32_t width = 0, height = 0;
    GetBitmapRecordSize(movie.Source(), image, width, height);
    const int32_t w = PixelsToTwips(width), h = PixelsToTwips(height);

    auto shape = std::make_unique<FDTDefineShape>(movie.Writer(), FRect(0, 0, w, h));
    // The matrix scale is 16.16 fixed point. A bitmap pixel counts as one twip in a fill, so
    // scaling by kTwipsPerPixel brings it back to a full pixel.
    shape->AddFillStyle(std::make_unique<FFillStyleBitmap>(
        true, imageId, FMatrix(true, kTwipsPerPixel << 16, kTwipsPerPixel << 16, false, 0, 0, 0, 0)));
    shape->FinishStyles();
    // Selects fill 1; styles count from 1 and 0 means none. There is no move, so the outline
    // starts at the origin.
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, true, false, false, 0, 0, 0, 1, 0, nullptr,
                                                         nullptr));
    // Right, down, left and up, ending where it began. An image of 100 by 50 pixels gives 2000,
    // 1000, -2000 and -1000 twips.
    for (const auto& [dx, dy] : {std::pair{w, 0}, {0, h}, {-w, 0}, {0, -h}})
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(dx, dy));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    // Read before the move below, which leaves the pointer null.
    const uint16_t shapeId = shape->GetId();
    movie.Add(std::move(shape));
    movie.PlaceAndShow(shapeId);
    // TwipsRect takes both x bounds and then both y bounds, unlike the corner order of FRect
    // above.
    movie.rect = {0, w, 0, h};
    return true;
}

bool SoundMovie(StandaloneMovie& movie, const CSWFTag& sound, bool)
{
    FSoundInfo::Params noMultiple;
    noMultiple.syncBits = 0b0001;
    // AddBlock runs while the argument is built, so the sound's definition lands ahead of the tag
    // that starts it.
    movie.Add(std::make_unique<FCTStartSound>(movie.AddBlock(sound, false), noMultiple));
    movie.Add(std::make_unique<FCTShowFrame>());
    return true;
}

// One frame per stream block.
bool StreamSoundMovie(StandaloneMovie& movie, const CSWFTag& head, bool)
{
    movie.AddBlock(head, false);
    for (const CSWFTag* block : head.Children()) {
        movie.AddBlock(*block, false);
        movie.Add(std::make_unique<FCTShowFrame>());
    }
    return true;
}

// The fonts, each with its own dependants (font info, font names), then the text.
bool TextMovie(StandaloneMovie& movie, const CSWFTag& text, bool)
{
    for (const CSWFTag* font : text.Children()) {
        movie.AddBlock(*font, true);
        // Goes one level below the font and no deeper.
        for (const CSWFTag* part : font->Children()) movie.AddBlock(*part, true);
    }
    movie.AddBlock(text, true);
    movie.rect = text.bounds;
    movie.PlaceAndShow(text.characterId);
    return true;
}

// Looks among the root's direct children only and compares the record's sequence, not its
// characterId, with the button's id. Returns the first match, or null if there is none or no root.
CSWFTag* FindButtonSound(const CSWFTag* root, uint16_t buttonId)
{
    if (!root) return nullptr;
    for (CSWFTag* record : root->Children())
        if (record->tagCode == TagCode::DefineButtonSound && record->sequence == buttonId) return record;
    return nullptr;
}

bool ButtonMovie(StandaloneMovie& movie, const CSWFTag& button, bool)
{
    // Added without checking for DefineBits, since the bitmaps may lie deep among the
    // dependencies.
    movie.AddJpegTables();
    movie.rect = button.bounds;
    const CSWFTag* sounds = FindButtonSound(movie.Root(), button.characterId);
    std::vector<CSWFTag*> needed;
    // The list holds a record after those it depends on, so adding it front to back keeps
    // definitions ahead of their users.
    button.CollectDependencies(needed);
    if (sounds) sounds->CollectDependencies(needed);
    for (const CSWFTag* record : needed) movie.AddBlock(*record, true);
    movie.AddBlock(button, true);
    if (sounds) movie.AddBlock(*sounds, true);
    movie.PlaceAndShow(button.characterId);
    return true;
}

// Each frame of the stream shown by moving the placement to its number.
bool VideoStreamMovie(StandaloneMovie& movie, const CSWFTag& stream, bool)
{
    movie.rect = stream.bounds;
    movie.AddBlock(stream, true);
    // No frame is shown yet; the first video frame below shares its ShowFrame with this placement.
    movie.Add(PlaceAtDepthOne(stream.characterId));
    for (const CSWFTag* frame : stream.Children()) {
        if (frame->tagCode != TagCode::VideoFrame) continue;
        movie.AddBlock(*frame, false);
        // A move without a character: the flag is off, so the 0 is no id. The ratio field carries
        // the frame's number, which is how a placed video picks its picture.
        movie.Add(std::make_unique<FCTPlaceObject2>(false, true, false, true, 1, 0, IdentityMatrix(), std::nullopt,
                                                    frame->sequence, std::nullopt, 0));
        movie.Add(std::make_unique<FCTShowFrame>());
    }
    return true;
}

struct CategoryBranch {
    ResourceCategory category;
    TagMovieBranch build;
};

// Categories without a row make a movie of the background colour alone.
constexpr CategoryBranch kBranches[] = {
    {ResourceCategory::Shape, ShapeMovie},
    {ResourceCategory::MorphShape, MorphShapeMovie},
    {ResourceCategory::Image, ImageMovie},
    {ResourceCategory::Sound, SoundMovie},
    {ResourceCategory::StreamSoundHead, StreamSoundMovie},
    {ResourceCategory::Font, BuildFontMovie},
    {ResourceCategory::Text, TextMovie},
    {ResourceCategory::Sprite, BuildSpriteMovie},
    {ResourceCategory::Button, ButtonMovie},
    {ResourceCategory::VideoStream, VideoStreamMovie},
};

} // namespace

// Returns null for a record shorter than the two bytes of a short header. With keepId false, the
// id passed on is 0, which makes the block take a new one.
std::unique_ptr<FDTDefineBlockTag> MakeRecordBlockTag(const CSWFBaseParse& source, FMovieWriter& writer,
                                                      const RecordSpan& record, bool keepId)
{
    const std::span<const uint8_t> bytes = source.GetRecordBytes(record);
    if (bytes.size() < 2) return nullptr;
    RecordReader reader(bytes);
    const uint16_t code = ReadRecordHeader(reader).code;
    const uint64_t bodyStart = reader.Position();
    bool hasId = IsDefinitionTag(code);
    const uint16_t id = hasId ? reader.U16() : 0;
    // The block would take a new id in place of 0; a kept 0 stays in the body.
    if (hasId && keepId && id == 0) hasId = false;
    // With a short header, a definition's body starts at byte 4, after the id; with a kept id of 0
    // it starts at byte 2 and includes it. The cap keeps the offset within the span, as subspan
    // requires.
    const auto body = bytes.subspan(std::min<uint64_t>(hasId ? reader.Position() : bodyStart, bytes.size()));
    return std::make_unique<FDTDefineBlockTag>(writer, code, body, hasId, keepId ? id : 0);
}

// Returns false if the user declines to overwrite, a branch fails or the file is not written. In
// the first two cases nothing is written and rect stays as the caller passed it.
bool ExportRecordMovie(const CSWFBaseParse& source, const std::string& path, const CSWFTag& record, TwipsRect& rect,
                       bool includeScripts)
{
    if (!ConfirmOverwriteFile(path)) return false;
    StandaloneMovie movie(source, source.MovieRoot());
    for (const CategoryBranch& branch : kBranches)
        if (branch.category == record.GetCategory() && !branch.build(movie, record, includeScripts)) return false;
    const bool written = movie.Write(path);
    // Set even when writing failed, so the return value has to be checked separately.
    rect = movie.rect;
    return written;
}

} // namespace kvx
