/*
 * Turns the tags of a shape file into one tree of edit groups. Tags are read in file order into
 * parts kept by id, and a sprite is built from parts already read, so a definition has to come
 * before the sprites that place it. Each placement shown gets its own copy of the part, which the
 * sprite's clips may then cut, and the part is marked as placed. Once the whole file is read, the
 * parts left unmarked make the top level. An unreadable shape costs only a note, while too many
 * characters end the reading with an error.
 */
#include "modify/shapeedit/shape_file_drawing.h"

#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/shape/shape_file.h"
#include "model/shape/shape_parser.h"
#include "model/text/text.h"
#include "model/value/swf_conversions.h"
#include "modify/shapeedit/clip_area.h"
#include "modify/shapeedit/text_outline.h"
#include "swf/records/define_shape.h"
#include "swf/records/placement_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <algorithm>
#include <map>

namespace kvx {

namespace {

// A drawing holds at most this many characters, nested ones counted: a
// file whose sprites place each other many times over is refused.
constexpr size_t kMaxDrawingParts = 100000;
// The version whose PlaceObject layout the SVG import writes.
constexpr uint8_t kPlacementVersion = 10;

// A definition of the file as the drawing uses it.
struct DrawingPart {
    std::unique_ptr<zelShape> shape;
    std::unique_ptr<EditGroup> group;
    // A shape counts 1, a sprite 1 plus the counts of what it shows. A sprite of three shapes
    // counts 4, and a sprite showing that one twice counts 1 + 4 + 4 = 9.
    size_t parts = 1;  // characters it adds, nested ones counted
    // Stays 0 for a shape and for a sprite that holds only shapes; a sprite showing such a sprite
    // has 1.
    int depth = 0;     // nesting of its groups
    // Also set when the part serves as a clip or its placement is then left out, so that it does
    // not turn up at the top level as well.
    bool placed = false;
};

// A placement of a sprite's first frame.
struct SpritePlacement {
    uint16_t depth = 0;
    uint16_t id = 0;
    zelMatrix matrix;
    zelCxform cxform;
    uint16_t clipDepth = 0;
};

// A clip placement: what it covers, in the sprite's coordinates, from
// above its own depth up to its clip depth.
struct ActiveClip {
    uint16_t depth = 0;
    uint16_t clipDepth = 0;
    ClipArea area;
};

// The placements that show on the sprite's first frame, by depth.
std::vector<SpritePlacement> FirstFramePlacements(std::span<const uint8_t> spriteTag, std::vector<std::string>& notes)
{
    RecordReader tag(spriteTag);
    const RecordHeader header = ReadRecordHeader(tag);
    RecordReader body = tag.Sub(header.bodyLength);
    body.Skip(4);  // sprite id, frame count
    // Keyed by depth, so a later placement at the same depth replaces the earlier one, and the
    // result comes out in ascending depth, which ReadSprite relies on for its clips.
    std::map<uint16_t, SpritePlacement> byDepth;
    while (!body.AtEnd() && !body.Overran()) {
        const RecordHeader record = ReadRecordHeader(body);
        // Giving each record a reader of its own moves the body on to the next record, however
        // much of this one is read below.
        RecordReader in = body.Sub(record.bodyLength);
        if (record.code == TagCode::End || record.code == TagCode::ShowFrame) break;
        SpritePlacement place;
        if (record.code == TagCode::PlaceObject) {
            const PlaceObjectRecord read = ReadPlaceObject(in);
            place.depth = read.depth;
            place.id = read.characterId;
            MatrixFromSwf(read.matrix, place.matrix);
            if (read.colorTransform) ReadSwfCxform(*read.colorTransform, place.cxform);
        } else if (record.code == TagCode::PlaceObject2 || record.code == TagCode::PlaceObject3) {
            const PlaceObject2Record read =
                ReadPlaceObject2(in, record.code == TagCode::PlaceObject3 ? 3 : 2, kPlacementVersion);
            // A record without a character brings nothing new to its depth, so it yields no
            // placement.
            if (!(read.flags & kPlaceHasCharacter)) continue;
            place.depth = read.depth;
            place.id = read.characterId;
            if (read.flags & kPlaceHasMatrix) MatrixFromSwf(read.matrix, place.matrix);
            if (read.flags & kPlaceHasColorTransform) ReadSwfCxform(read.colorTransform, place.cxform);
            if (read.flags & kPlaceHasClipDepth) place.clipDepth = read.clipDepth;
        } else {
            continue;
        }
        // Tested only after the fields are read; a record that ran past its own end would
        // otherwise leave a placement with unreliable values in the map.
        if (in.Overran()) {
            notes.push_back("a placement cut short is left out");
            continue;
        }
        byDepth[place.depth] = place;
    }
    std::vector<SpritePlacement> placements;
    for (const auto& [depth, place] : byDepth) placements.push_back(place);
    return placements;
}

// What the part covers when placed with the matrix (its fills).
ClipArea PartArea(const DrawingPart& part, const zelMatrix& matrix)
{
    if (part.shape) return FilledArea(*part.shape, matrix);
    std::vector<PlacedShape> drawing;
    // A group is flattened first: each shape comes with its full matrix, the one passed in
    // included, so the areas can be united in one coordinate system.
    part.group->GetDrawing(drawing, matrix);
    ClipArea area;
    for (const PlacedShape& placed : drawing) area = UniteAreas(area, FilledArea(*placed.shape, placed.matrix));
    return area;
}

// The character cut to the area, given in the coordinates it is placed
// in; false when nothing of it is left.
bool ClipCharacter(EditCharacter& character, const ClipArea& area)
{
    // The area is in the parent's coordinates and the outline in the character's own, so the area
    // goes through the inverse. With a matrix that moves by 100, an area from 100 to 200 becomes 0
    // to 100. A matrix without an inverse flattens the character, and nothing of it is kept.
    zelMatrix inverse = character.matrix;
    if (!inverse.Invert()) return false;
    const ClipArea local = MapArea(area, inverse);
    if (character.shape) {
        character.shape = ClipShapeToArea(*character.shape, local);
        return character.shape != nullptr;
    }
    // The emptied children are only collected here and taken out after the loop, so the list does
    // not change while it is walked.
    std::vector<const EditCharacter*> emptied;
    for (const auto& child : character.group->Characters())
        if (!ClipCharacter(*child, local)) emptied.push_back(child.get());
    for (const EditCharacter* child : emptied) character.group->TakeCharacter(child);
    return character.group->GetCharacterCount() != 0;
}

// Clones the shape or the group, so that ClipCharacter can cut this placement without changing the
// part, which other placements may still use.
std::unique_ptr<EditCharacter> PlacedCopy(const DrawingPart& part, const zelMatrix& matrix, const zelCxform& cxform)
{
    auto character = std::make_unique<EditCharacter>();
    if (part.shape) character->shape.reset(static_cast<zelShape*>(part.shape->Clone().release()));
    if (part.group) character->group = part.group->Clone();
    character->matrix = matrix;
    character->cxform = cxform;
    return character;
}

// Holds the parts while the file is read. Read has to finish before TopLevel is called, since a
// sprite late in the file may still mark an early part as placed.
class DrawingReader {
public:
    DrawingReader(zelShapeParser& parser, std::vector<std::string>& notes) : parser_(parser), notes_(notes) {}

    bool Read(const ShapeFileWriter& file, std::string* error)
    {
        for (const ShapeFileWriter::TagEntry& tag : file.Tags()) {
            DrawingPart part;
            if (DefineShapeVersion(tag.code)) {
                part.shape = std::make_unique<zelShape>();
                // Only results below ShapeDataRanOut reject the shape; that result itself and
                // those above it keep what was parsed.
                if (parser_.ParseShape(tag.bytes, *part.shape) < ShapeDataRanOut) {
                    notes_.push_back("shape " + std::to_string(tag.id) + " cannot be read");
                    continue;
                }
            } else if (tag.code == TagCode::DefineEditText || tag.code == TagCode::DefineText ||
                       tag.code == TagCode::DefineText2) {
                part.shape = TextShape(tag);
                if (!part.shape) {
                    notes_.push_back("text " + std::to_string(tag.id) + " shows no glyph");
                    continue;
                }
            } else if (tag.code == TagCode::DefineSprite) {
                // The one case that stops the whole reading: ReadSprite fails when the drawing
                // grows past its limit.
                if (!ReadSprite(tag, part, error)) return false;
            } else {
                continue;  // the images, which the fills already hold
            }
            // Reached only by parts that were read. An id skipped above stays unknown, and a
            // sprite placing it gets a note.
            order_.push_back(tag.id);
            parts_[tag.id] = std::move(part);
        }
        return true;
    }

    // The parts no sprite placed, in file order.
    std::unique_ptr<EditGroup> TopLevel(std::string* error)
    {
        auto group = std::make_unique<EditGroup>();
        size_t total = 0;
        for (const uint16_t id : order_) {
            const DrawingPart& part = parts_[id];
            if (part.placed) continue;
            // Each sprite was held to the limit on its own; this sum holds the whole drawing to
            // it, before the next copy is made.
            if ((total += part.parts) > kMaxDrawingParts) return TooMany(error);
            group->AddCharacter(PlacedCopy(part, zelMatrix(), zelCxform()));
        }
        if (group->GetCharacterCount() == 0) {
            if (error) *error = "the shape file holds no shape";
            return nullptr;
        }
        return group;
    }

private:
    static std::nullptr_t TooMany(std::string* error)
    {
        if (error) *error = "the drawing has more than " + std::to_string(kMaxDrawingParts) + " parts";
        return nullptr;
    }

    // A text's glyphs, converted in a model of their own so that the fonts
    // they need stay out of the document's library.
    static std::unique_ptr<zelShape> TextShape(const ShapeFileWriter::TagEntry& tag)
    {
        // Declared before the text, so it is destroyed after it.
        ModelRun scratch;
        zelText text;
        text.SetTagBytes(tag.bytes);
        text.characterId = tag.id;
        text.tagCode = tag.code;
        if (!text.ConvertTextTag(true, nullptr)) return nullptr;
        return TextOutlineShape(text);
    }

    bool ReadSprite(const ShapeFileWriter::TagEntry& tag, DrawingPart& part, std::string* error)
    {
        part.group = std::make_unique<EditGroup>();
        std::vector<ActiveClip> clips;
        for (const SpritePlacement& place : FirstFramePlacements(tag.bytes, notes_)) {
            // Searches only what was read before this sprite.
            const auto found = parts_.find(place.id);
            if (found == parts_.end()) {
                notes_.push_back("group " + std::to_string(tag.id) + " places " + std::to_string(place.id) +
                                 ", which is not defined before it");
                continue;
            }
            DrawingPart& placed = found->second;
            placed.placed = true;
            // A clip shows nothing itself. Since placements come in ascending depth, it is
            // recorded before the placements it masks are reached.
            if (place.clipDepth != 0) {
                clips.push_back({place.depth, place.clipDepth, PartArea(placed, place.matrix)});
                continue;
            }
            if (placed.depth + 1 > EditGroup::kMaxDepth) {
                notes_.push_back("groups nested deeper than " + std::to_string(EditGroup::kMaxDepth) +
                                 " are left out");
                continue;
            }
            std::unique_ptr<EditCharacter> character = PlacedCopy(placed, place.matrix, place.cxform);
            // A character cut away entirely is dropped without a note and does not count towards
            // the limit.
            if (!ClipToMasks(*character, clips, place.depth)) continue;
            if ((part.parts += placed.parts) > kMaxDrawingParts) {
                TooMany(error);
                return false;
            }
            part.depth = std::max(part.depth, placed.depth + (placed.group ? 1 : 0));
            part.group->AddCharacter(std::move(character));
        }
        return true;
    }

    // Cuts the character to every clip that masks its depth; false when
    // nothing of it is left.
    static bool ClipToMasks(EditCharacter& character, const std::vector<ActiveClip>& clips, uint16_t depth)
    {
        // Needed beside the area, because clips that do not overlap leave nothing shown, which
        // differs from no clip at all.
        bool masked = false;
        ClipArea shown;
        for (const ActiveClip& clip : clips) {
            // A clip at depth 2 with clip depth 5 masks the depths 3, 4 and 5, not its own.
            if (depth <= clip.depth || depth > clip.clipDepth) continue;
            shown = masked ? IntersectAreas(shown, clip.area) : clip.area;
            masked = true;
        }
        return !masked || ClipCharacter(character, shown);
    }

    zelShapeParser& parser_;
    std::vector<std::string>& notes_;
    std::map<uint16_t, DrawingPart> parts_;
    std::vector<uint16_t> order_;
};

} // namespace

ShapeFileDrawing ReadShapeFileDrawing(const ShapeFileWriter& file, zelShapeParser& parser, std::string* error)
{
    ShapeFileDrawing drawing;
    // The reader adds to the drawing's own notes, so those made before a failure still reach the
    // caller.
    DrawingReader reader(parser, drawing.notes);
    if (reader.Read(file, error)) drawing.group = reader.TopLevel(error);
    return drawing;
}

} // namespace kvx
