/*
 * Builds the display list of a timeline, and the filters and actions that button definitions use
 * as well. For each frame BuildDisplayList writes the placements, then removals of depths no
 * longer used, then sounds and labels, and last a closing entry that carries the frame's actions.
 * The entries are printed at once into a DisplayListText, which moves to displayLists_, while the
 * JSON tree keeps a placeholder with its index. The ids in definedIds_ and bitmapFilledIds_ must
 * be complete for the characters placed before a timeline is built.
 */
#include "web/html5/html5_writer.h"

#include "as2/action_codes.h"
#include "as2/action_decompiler.h"
#include "model/value/swf_conversions.h"
#include "script/code_formatter.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/control_records.h"
#include "swf/records/filters.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "web/html5/matrix_text.h"

#include <cmath>

namespace kvx {

namespace {

// The 16.16 fixed-point values of the filter records.
double Fixed(int32_t value) { return value / 65536.0; }

// Red is in the lowest byte and alpha in the highest: 0xFF0000FF gives r 1, g 0, b 0, a 1.
Json::Value ColourObject(uint32_t rgba)
{
    Json::Value colour(Json::objectValue);
    colour["r"] = (rgba & 0xFF) / 255.0;
    colour["g"] = (rgba >> 8 & 0xFF) / 255.0;
    colour["b"] = (rgba >> 16 & 0xFF) / 255.0;
    colour["a"] = (rgba >> 24 & 0xFF) / 255.0;
    return colour;
}

// Multipliers are neutral at 256, not 255, so an alpha multiplier of 255 still counts as a
// transform.
bool IsNeutral(const SWFCxform& c)
{
    return c.redMul == 256 && c.greenMul == 256 && c.blueMul == 256 && c.alphaMul == 256 && c.redAdd == 0 &&
           c.greenAdd == 0 && c.blueAdd == 0 && c.alphaAdd == 0;
}

Json::Value CxformObject(const SWFCxform& c)
{
    Json::Value object(Json::objectValue);
    object["RedMultTerm"] = c.redMul;
    object["GreenMultTerm"] = c.greenMul;
    object["BlueMultTerm"] = c.blueMul;
    object["AlphaMultTerm"] = c.alphaMul;
    object["RedAddTerm"] = c.redAdd;
    object["GreenAddTerm"] = c.greenAdd;
    object["BlueAddTerm"] = c.blueAdd;
    object["AlphaAddTerm"] = c.alphaAdd;
    return object;
}

// The first operand as the movie gave it: quotes and colour spans off.
std::string OperandText(const CSWFStatement& statement)
{
    if (statement.children.empty() || !statement.children.front()) return {};
    // The spans go first, as markup around the text would keep its quotes from being the first and
    // last characters.
    std::string text = CCodeFormatter::GetInstance()->StripColorSpans(statement.children.front()->text);
    // The length check keeps a lone quote, which is both first and last character, from being
    // taken for a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

struct Offsets {
    double dx = 0, dy = 0;
};

// Angle, in radians, and distance are both 16.16 values: angle 0 with distance 262144, which is
// 4.0, gives dx 4 and dy 0.
Offsets ShadowOffsets(int32_t angle, int32_t distance)
{
    return {std::cos(Fixed(angle)) * Fixed(distance), std::sin(Fixed(angle)) * Fixed(distance)};
}

} // namespace

// Writes the filters in their order, together with one region that covers them all, in fractions
// of the object's box. Without a rectangle there is nothing to measure against, and the record
// stays untouched.
void CHtml5Writer::BuildFilters(Json::Value& record, const std::vector<std::unique_ptr<CSWFFilter>>& filters,
                                const TwipsRect* rectangle)
{
    if (filters.empty() || !rectangle) return;
    const double w = (rectangle->xmax - rectangle->xmin) / 20.0;
    const double h = (rectangle->ymax - rectangle->ymin) / 20.0;
    double largestDx = 0, largestDy = 0, largestBlurX = 0, largestBlurY = 0;
    // The maxima start at 0, so negative offsets do not change them.
    const auto raise = [](double& largest, double value) {
        if (value > largest) largest = value;
    };
    // The members shadows and bevels share; their offsets grow the region.
    const auto offsets = [&](Json::Value& entry, int32_t angle, int32_t distance, uint16_t strength, uint8_t flags) {
        const Offsets o = ShadowOffsets(angle, distance);
        entry["dx"] = o.dx;
        entry["dy"] = o.dy;
        entry["strength"] = strength / 255.0;
        entry["opt"] = flags;
        raise(largestDx, o.dx);
        raise(largestDy, o.dy);
    };
    Json::Value object(Json::objectValue);
    object["record"] = Json::Value(Json::arrayValue);
    for (const auto& filter : filters) {
        Json::Value entry(Json::objectValue);
        entry["type"] = filter->filterId;
        int32_t blurX = 0, blurY = 0;
        bool blurs = true;
        switch (filter->filterId) {
        case kFilterDropShadow: {
            const auto& f = static_cast<const CSWFFilterShadow&>(*filter);
            entry["color"] = ColourObject(f.color);
            offsets(entry, f.angle, f.distance, f.strength, f.flags);
            blurX = f.blurX, blurY = f.blurY;
            break;
        }
        case kFilterBlur: {
            const auto& f = static_cast<const CSWFFilterBlur&>(*filter);
            entry["opt"] = f.flags;
            blurX = f.blurX, blurY = f.blurY;
            break;
        }
        case kFilterGlow: {
            const auto& f = static_cast<const CSWFFilterGlow&>(*filter);
            entry["color"] = ColourObject(f.color);
            entry["strength"] = f.strength / 255.0;
            entry["opt"] = f.flags;
            blurX = f.blurX, blurY = f.blurY;
            break;
        }
        case kFilterBevel: {
            const auto& f = static_cast<const CSWFFilterBevel&>(*filter);
            // The colours cross over: the record's second one becomes "color" and its first one
            // "highlightColor".
            entry["color"] = ColourObject(f.secondColor);
            entry["highlightColor"] = ColourObject(f.firstColor);
            offsets(entry, f.angle, f.distance, f.strength, f.flags);
            blurX = f.blurX, blurY = f.blurY;
            break;
        }
        // Other filters keep their place in the list with just their type, and add nothing to the
        // region.
        default: blurs = false; break;
        }
        if (blurs) {
            entry["blurx"] = Fixed(blurX) / 5;
            entry["blury"] = Fixed(blurY) / 5;
            raise(largestBlurX, blurX / 255.0 / 255.0);
            raise(largestBlurY, blurY / 255.0 / 255.0);
        }
        object["record"].append(entry);
    }
    // For a blur of 10.0, stored as 655360, largestBlurX is about 10.08 and bx about 0.04. The
    // region then starts at about -0.55 and, without offsets, is about 2.28 wide; with no blur at
    // all it is -0.51 and 2.2.
    const double bx = largestBlurX / 255, by = largestBlurY / 255;
    Json::Value region(Json::objectValue);
    region["x"] = -0.01 - bx - 0.5;
    region["y"] = -0.01 - by - 0.5;
    // A rectangle without width or height gives the offsets no share.
    region["w"] = (w > 0 ? largestDx / w : 0) + 2 * bx + 2.2;
    region["h"] = (h > 0 ? largestDy / h : 0) + 2 * by + 2.2;
    object["rect"] = region;
    record["filters"] = object;
}

// Returns whether at least one statement was written. "type" is set even when the result is false,
// so callers append the object only on true.
bool CHtml5Writer::BuildFrameActions(const uint8_t* bytes, size_t length, Json::Value& object) const
{
    object["type"] = 12;
    if (!bytes || length == 0) return false;
    CSWFActionDecompiler decompiler(bytes, uint32_t(length), swfVersion_);
    decompiler.Decompile(true);
    bool any = false;
    for (const auto& statement : decompiler.GetStatements()) {
        // Statements with code 0 get no entry and do not count towards the result.
        if (statement->code == 0) continue;
        Json::Value entry(Json::objectValue);
        entry["code"] = statement->code;
        std::string text;
        switch (statement->code) {
        case kActionSetTarget2:
        case kActionSetTarget: entry["targetname"] = OperandText(*statement); break;
        case kActionGotoFrame: {
            // The operand counts frames from 1 and the page from 0: an operand of 5 gives frame 4
            // and "gotoAndStop(4)". Without an operand the frame is 0.
            const int frame = statement->children.empty() ? 0 : statement->children.front()->GetInt() - 1;
            entry["frame"] = frame;
            text = "gotoAndStop(" + std::to_string(frame) + ")";
            break;
        }
        case kActionGetUrl:
        case kActionGetUrl2: entry["url"] = OperandText(*statement); break;
        case kActionGotoLabel: entry["labelname"] = OperandText(*statement); break;
        case kActionPlay: text = "play()"; break;
        case kActionStop: text = "stop()"; break;
        default: break;
        }
        // Written for each entry, and empty for the kinds that have no text above.
        entry["statement"] = text;
        object["aslist"].append(entry);
        any = true;
    }
    return any;
}

void CHtml5Writer::BuildFrameActionList(Json::Value& frameEnd, const CSWFParse& movie, const CSWFFrame& frame) const
{
    for (const ActionBlock& block : frame.ActionBlocks()) {
        const auto bytes = movie.GetBufferBytes(block.offset, block.length);
        Json::Value object(Json::objectValue);
        // "action" comes into being with the first append, so a frame whose blocks yield no
        // statements has no such member.
        if (BuildFrameActions(bytes.data(), bytes.size(), object)) frameEnd["action"].append(object);
    }
}

void CHtml5Writer::BuildFrameSoundsAndLabels(DisplayListText& list, const CSWFParse& movie, const CSWFFrame& frame)
{
    for (const RecordSpan& record : frame.Records()) {
        if (record.tagCode == TagCode::StartSound) {
            const auto body = movie.GetRecordBody(record);
            Json::Value sound(Json::objectValue);
            sound["type"] = 14;
            // The id is stored low byte first: bytes 5 and 1 give 261. A body too short to hold it
            // gives 0.
            sound["id"] = body.size() >= 2 ? body[0] | body[1] << 8 : 0;
            // Bit 0x20 of the byte after the id asks for the sound to be stopped; the length is
            // checked first, as that byte may be absent.
            if (body.size() >= 3 && (body[2] & 0x20)) sound["stop"] = true;
            list.Add(sound);
        } else if (record.tagCode == TagCode::FrameLabel) {
            RecordReader body(movie.GetRecordBody(record));
            Json::Value label(Json::objectValue);
            label["type"] = 43;
            label["labelname"] = movie.SwfStringToUtf8(ReadFrameLabel(body).name);
            list.Add(label);
        }
    }
}

void CHtml5Writer::BuildDisplayList(Json::Value& container, const CSWFTag& timelineRecord, const CSWFParse& movie,
                                    const TwipsRect* rectangle)
{
    // Stays in place as an empty list if the record has no timeline; otherwise the placeholder
    // replaces it at the end.
    container["ShowFrame"] = Json::Value(Json::arrayValue);
    container["type"] = 39;
    const auto* timeline = dynamic_cast<const CSWFSpriteTag*>(&timelineRecord);
    if (!timeline) return;
    DisplayListText list;
    const auto& frames = timeline->Frames();
    // Begins with the depths of the last frame, so that the first frame clears what is left when
    // the timeline loops. With depths 1 and 3 in the last frame and only 1 in the first, the first
    // frame removes 3.
    std::set<int> previous;
    if (!frames.empty())
        for (const auto& entry : frames.back()->Characters())
            if (definedIds_.count(entry.value->characterId)) previous.insert(entry.value->depth);
    for (const auto& frame : frames) {
        std::set<int> current;
        for (const auto& entry : frame->Characters()) {
            const CSWFCharacterVal& placement = *entry.value;
            const int id = PlacedId(placement.characterId, frame->recordOffset);
            Json::Value record(Json::objectValue);
            bool replace = entry.isNew;
            // The id joins the character's id and idCounter_ as the call leaves it, for example
            // "7-120", so the counter must not change between the two. Such a placement replaces
            // the object at its depth even if it is not new.
            if (placement.ratio != 0 && MorphFrameShape(id, placement.ratio)) {
                record["id"] = std::to_string(id) + "-" + std::to_string(idCounter_);
                replace = true;
            } else if (!definedIds_.count(id)) {
                // Skipped before its depth enters `current`, so an object that stood at that depth
                // in the frame before is removed below.
                continue;
            } else {
                record["id"] = std::to_string(id);
            }
            current.insert(placement.depth);
            if (replace) record["replace"] = true;
            if (!IsNeutral(placement.colorTransform)) {
                record["cxform"] = CxformObject(placement.colorTransform);
                // The transform is written all the same; this only notes that one was applied to a
                // shape with a bitmap fill.
                if (bitmapFilledIds_.count(id)) unsupportedFeatures_.insert(4);
            }
            // An alpha multiplier of 255 or 256 counts as opaque and writes no opacity; 128 gives
            // about 0.5.
            if (placement.colorTransform.alphaMul < 255)
                record["opacity"] = placement.colorTransform.alphaMul / 255.0;
            if (placement.clipDepth != 0) record["clipDepth"] = placement.clipDepth;
            record["name"] = placement.name;
            record["depth"] = placement.depth;
            zelMatrix matrix;
            MatrixFromSwf(placement.matrix, matrix);
            record["matrix"] = PlacementMatrixText(matrix);
            record["type"] = 26;
            BuildFilters(record, placement.filters, rectangle);
            list.Add(record);
        }
        // Removes the depths used in the frame before but not in this one: {1, 2, 5} followed by
        // {1, 5} removes 2. This must come before `previous` is overwritten.
        for (int depth : previous)
            if (!current.count(depth)) {
                Json::Value removal(Json::objectValue);
                removal["depth"] = depth;
                removal["type"] = 5;
                removal["remove"] = true;
                list.Add(removal);
            }
        previous = std::move(current);
        BuildFrameSoundsAndLabels(list, movie, *frame);
        // Closes each frame, even one that places nothing, and follows its other entries.
        Json::Value frameEnd(Json::objectValue);
        frameEnd["type"] = 1;
        if (!frame->ActionBlocks().empty()) BuildFrameActionList(frameEnd, movie, *frame);
        list.Add(frameEnd);
        list.EndFrame();
    }
    // The size before the push is the index the list is about to get, so these two lines must keep
    // their order. AppendPageData looks for placeholders under the key "ShowFrame" and splices in
    // the list with that index.
    container["ShowFrame"] = DisplayListPlaceholder(displayLists_.size());
    displayLists_.push_back(std::move(list));
}

} // namespace kvx
