#include "swf/parse/standalone_movie.h"
#include "swf/records/tag_code.h"

#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"

namespace kvx {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The authoring tool's default stage, 550 x 400 pixels, in twips.
constexpr TwipsRect kDefaultStage{0, 11000, 0, 8000};

} // namespace

// A colour of our own would paint the stage where the movie leaves it to the player.
StandaloneMovie::StandaloneMovie(const CSWFBaseParse& source, CSWFTag* root)
    : rect(source.GetStageRect()), rate(source.GetFrameRate()), source_(source), root_(root)
{
    if (!source.HasBackgroundColor()) return;
    const uint32_t color = source.GetBackgroundColor();
    Add(std::make_unique<FCTSetBackgroundColor>(FColor(uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color))));
}

uint32_t StandaloneMovie::Background() const
{
    return source_.HasBackgroundColor() ? source_.GetBackgroundColor() : kWhite;
}

void StandaloneMovie::Add(std::unique_ptr<FObj> tag)
{
    if (tag) tags_.push_back(std::move(tag));
}

uint16_t StandaloneMovie::AddBlock(const CSWFTag& record, bool keepId)
{
    // A placeholder spans the text that names its font.
    return record.isPlaceholder ? 0 : AddSpan(record, keepId);
}

uint16_t StandaloneMovie::AddSpan(const RecordSpan& record, bool keepId)
{
    if (copiedOffsets_.contains(record.recordOffset)) return 0;
    std::unique_ptr<FDTDefineBlockTag> block = MakeRecordBlockTag(source_, writer_, record, keepId);
    if (!block) return 0;
    copiedOffsets_.insert(record.recordOffset);
    const uint16_t id = block->GetId();
    if (record.tagCode == TagCode::FileAttributes)
        tags_.insert(tags_.begin(), std::move(block));
    else
        tags_.push_back(std::move(block));
    return id;
}

void StandaloneMovie::AddJpegTables()
{
    if (const CSWFTag* tables = source_.GetJpegTablesRecord()) AddBlock(*tables, false);
}

void StandaloneMovie::PlaceAndShow(uint16_t id)
{
    Add(PlaceAtDepthOne(id));
    Add(std::make_unique<FCTShowFrame>());
}

bool StandaloneMovie::Write(const std::string& path)
{
    // A movie of no frame on an empty stage (a sprite of no frames) would be
    // shorter than readers take a movie to be.
    if (rect.xmax <= rect.xmin || rect.ymax <= rect.ymin) rect = source_.GetStageRect();
    if (rect.xmax <= rect.xmin || rect.ymax <= rect.ymin) rect = kDefaultStage;
    for (auto& tag : tags_) writer_.AddTag(std::move(tag));
    tags_.clear();
    if (writer_.FrameCount() == 0) writer_.AddTag(std::make_unique<FCTShowFrame>());
    return writer_.CreateMovie(path, rect.xmin, rect.xmax, rect.ymin, rect.ymax, rate, source_.GetVersion(), false);
}

bool IsTimelineMedia(uint16_t code)
{
    return code == TagCode::SoundStreamHead || code == TagCode::SoundStreamBlock || code == TagCode::SoundStreamHead2 ||
           code == TagCode::VideoFrame;
}

FMatrix IdentityMatrix()
{
    return FMatrix(false, 0x10000, 0x10000, false, 0, 0, 0, 0);
}

std::unique_ptr<FCTPlaceObject2> PlaceAtDepthOne(uint16_t id)
{
    return std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, id, IdentityMatrix(), std::nullopt, 0,
                                             std::nullopt, 0);
}

} // namespace kvx
