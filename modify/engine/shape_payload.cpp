/*
 * Turns a shape file into payloads: one for each image tag, and the shape rebuilt through the
 * model. LoadShapeReplacement first gives the file's images new ids and registers them with the
 * parser, since the shape's bitmap fills are resolved through it. It then goes through the tags,
 * rewriting image ids in place and sending shapes to FitShapeToTarget, which parses, optionally
 * centres and encodes them again. Payloads reach the caller's list after the whole file has been
 * accepted.
 */
#include "modify/engine/shape_payload.h"

#include "model/image/image.h"
#include "model/shape/shape.h"
#include "model/shape/shape_file.h"
#include "model/shape/shape_parser.h"
#include "modify/engine/apply_run.h"
#include "modify/engine/replace_record.h"
#include "modify/engine/swf_engine.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/define_shape.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/write/movie_writer.h"

#include <algorithm>
#include <map>

namespace kvx {

namespace {

constexpr uint16_t kHighestId = 65534;

bool FailShape(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

bool IsImageCode(uint16_t code)
{
    return GetBitmapFileType(code).has_value();
}

bool EndsWithZls(const std::string& path)
{
    // Compares the last three characters without regard to case, so "a.ZLS" is accepted.
    if (path.size() < 3) return false;
    std::string end = path.substr(path.size() - 3);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return end == "zls";
}

std::span<const uint8_t> TagBody(std::span<const uint8_t> tag)
{
    kvx::RecordReader in(tag);
    const kvx::RecordHeader header = kvx::ReadRecordHeader(in);
    const uint64_t start = std::min<uint64_t>(in.Position(), tag.size());
    // Both the start and the length are limited to the bytes at hand, so a header that claims too
    // much gives a shorter body instead of a span past the end.
    return tag.subspan(start, std::min<uint64_t>(header.bodyLength, tag.size() - start));
}

int32_t Centre(int32_t low, int32_t extent)
{
    // Summed in 64 bits and then limited, so extreme bounds cannot overflow; a low edge of 100
    // with an extent of 51 gives 125.
    return int32_t(std::clamp<int64_t>(int64_t(low) + extent / 2, INT32_MIN, INT32_MAX));
}

int32_t Moved(int32_t value, int32_t by)
{
    return int32_t(std::clamp<int64_t>(int64_t(value) + by, INT32_MIN, INT32_MAX));
}

void MoveFill(zelFillStyle& fill, const zelMatrix& offset)
{
    // The matrix places the gradient or bitmap in the shape's space. Left as it was, the outline
    // would move and the picture inside it would not.
    if (IsGradientFill(fill.type)) fill.gradientMatrix = fill.gradientMatrix.Concat(offset);
    if (IsBitmapFill(fill.type)) fill.bitmapMatrix = fill.bitmapMatrix.Concat(offset);
}

void MoveStyles(std::vector<std::unique_ptr<zelFillStyle>>& fills, std::vector<std::unique_ptr<zelLineStyle>>& lines,
                const zelMatrix& offset)
{
    for (auto& fill : fills) MoveFill(*fill, offset);
    // A line filled with a gradient or bitmap moves with its edges too.
    for (auto& line : lines)
        if (line->fill) MoveFill(*line->fill, offset);
}

// Edge records are relative to the pen and stay as they are.
void MoveShape(zelShape& shape, int32_t dx, int32_t dy)
{
    // Unit scale without skew, so joining it to a fill matrix only shifts the fill.
    const zelMatrix offset(1, 1, 0, 0, dx, dy);
    MoveStyles(shape.fillStyles, shape.lineStyles, offset);
    for (auto& record : shape.records) {
        if (record->Kind() != ShapeRecordStyleChange) continue;
        auto& change = static_cast<zelShapeRecordChange&>(*record);
        // A style change may bring in new style tables for the edges after it, and their fills
        // have to move as well.
        MoveStyles(change.newFillStyles, change.newLineStyles, offset);
        // Pen positions are absolute, unlike the edges, and are set only when the record carries a
        // move.
        if (change.stateMoveTo) {
            change.moveX = Moved(change.moveX, dx);
            change.moveY = Moved(change.moveY, dy);
        }
    }
    // Both rectangles follow the outline, or the written shape would declare bounds where nothing
    // is drawn.
    for (Rect* rect : {&shape.bounds, &shape.edgeBounds})
        rect->Set(Moved(rect->left, dx), Moved(rect->top, dy), Moved(rect->right, dx), Moved(rect->bottom, dy));
}

} // namespace

bool FitShapeToTarget(const CSWFBaseParse& parse, std::span<const uint8_t> shapeTag, zelShapeParser& parser,
                      ReplacePayload& payload, bool centre)
{
    zelShape shape;
    // Results from ShapeDataRanOut upwards are accepted, so a shape whose data ended early is
    // still used.
    if (parser.ParseShape(shapeTag, shape) < ShapeDataRanOut) return false;
    if (payload.target && centre) {
        Rect old;
        // A target with an empty record is not parsed, and the old bounds stay at their default.
        if (payload.target->recordLength != 0) {
            zelShape target;
            // Parsed with a parser of its own, which has none of the file's images; the target is
            // needed for its bounds alone.
            zelShapeParser().ParseShape(parse.GetRecordBytes(*payload.target), target);
            old = target.bounds;
        }
        Rect now = shape.bounds;
        // The shift is the old centre less the new one. Old bounds of 100 to 300 and new ones of 0
        // to 100 have centres 200 and 50, so the shape moves by 150.
        const int32_t oldX = Centre(std::min(old.left, old.right), old.Width());
        const int32_t oldY = Centre(std::min(old.top, old.bottom), old.Height());
        const int32_t newX = Centre(std::min(now.left, now.right), now.Width());
        const int32_t newY = Centre(std::min(now.top, now.bottom), now.Height());
        MoveShape(shape, int32_t(std::clamp<int64_t>(int64_t(oldX) - newX, INT32_MIN, INT32_MAX)),
                  int32_t(std::clamp<int64_t>(int64_t(oldY) - newY, INT32_MIN, INT32_MAX)));
    }
    FMovieWriter writer;
    if (zelSWFEngine::BuildDefineShape(writer, shape) == 0) return false;
    const std::vector<kvx::WrittenTag> written = kvx::WrittenTags(writer);
    if (written.empty()) return false;
    // The code is taken along with the body, because the encoder picks the tag type and it may
    // differ from the one in the file.
    payload.body = written.front().body;
    payload.tagCode = written.front().code;
    return true;
}

bool LoadShapeReplacement(const CReplaceRecord& record, const CSWFBaseParse& parse, ReplacePayloadVector& payloads,
                          ApplyRun& run, std::string* error)
{
    if (!EndsWithZls(record.path)) return FailShape(error, "not a shape file (.zls)");
    ShapeFileWriter file;
    if (!file.LoadFile(record.path)) return FailShape(error, file.LastError());

    // The images take the ids after the movie's highest, each registered at
    // once, so they come out as highest + 1, + 3, + 6 ...
    zelShapeParser parser;
    // From an image's id in the file to its id in the movie.
    std::map<uint16_t, uint16_t> newIds;
    std::vector<ReplacePayload> made;
    uint16_t n = 0;
    for (const auto& object : file.Objects()) {
        if (!object->IsType(GObjImage)) continue;
        const uint32_t id = uint32_t(run.GetMaxCharacterId()) + ++n;
        // Tested in 32 bits, before the id is narrowed and could wrap round to a small one.
        if (id > kHighestId) return FailShape(error, "the movie has no character ids left for the shape's images");
        run.RegisterCharacterId(uint16_t(id));
        auto& image = static_cast<zelImage&>(*object);
        // Order matters: the parser and the map need the id from the file, which the shape's fills
        // refer to, so the image's own id is changed last. The parser gets the address of an
        // object held by the file, so the file must outlive its use.
        parser.AddImage(image.characterId, &image);
        newIds[image.characterId] = uint16_t(id);
        image.characterId = uint16_t(id);
    }

    bool hasShape = false;
    for (const ShapeFileWriter::TagEntry& tag : file.Tags()) {
        ReplacePayload payload;
        if (IsImageCode(tag.code)) {
            const std::span<const uint8_t> body = TagBody(tag.bytes);
            payload.body.assign(body.begin(), body.end());
            if (payload.body.size() >= 2) {
                const uint16_t fileId = uint16_t(payload.body[0] | payload.body[1] << 8);
                // An image tag without an entry here does not get keepsId, which leaves its
                // numbering to the driver.
                if (const auto found = newIds.find(fileId); found != newIds.end()) {
                    payload.body[0] = uint8_t(found->second);
                    payload.body[1] = uint8_t(found->second >> 8);
                    // The shape's fills refer to this id, so GiveNewIds must not change it.
                    payload.keepsId = true;
                }
            }
            payload.tagCode = tag.code;
        } else if (kvx::DefineShapeVersion(tag.code)) {
            // Without a target the shape becomes a new definition where it stands.
            payload.target = record.target;
            if (!FitShapeToTarget(parse, tag.bytes, parser, payload, !record.keepsPlace))
                return FailShape(error, "the shape in the file cannot be read");
            hasShape = true;
        } else {
            return FailShape(error, "the file holds a record that is neither an image nor a shape");
        }
        made.push_back(std::move(payload));
    }
    // Images alone cannot stand in for a shape, so such a file is refused.
    if (!hasShape) return FailShape(error, "the file holds no shape");
    // Handing over at the end means a file refused halfway adds no payloads, though ids registered
    // for its images stay taken in the run.
    for (const ReplacePayload& payload : made) payloads.PushBack(payload);
    return true;
}

} // namespace kvx
