// The document and the walk over its elements: groups, placements and the
// definitions kept by id.
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_units.h"

#include "swf/write/control_tags.h"
#include "util/file_io.h"

#include <tinyxml2.h>

#include <sys/stat.h>

#include <cstring>

namespace kvx {

using namespace kvx::svg;

namespace {

// SVG text is held in memory whole; larger files are refused.
constexpr uint64_t kMaxSvgBytes = uint64_t(1) << 30;
// Groups nested deeper are left out, so the walk's stack stays small.
constexpr int kMaxGroupDepth = 256;
// Character ids run from 1 to 65535.
constexpr uint32_t kMaxIds = 65535;

// The document's size in pixels: the leading integer, with centimetres and
// millimetres converted.
int32_t DocumentLength(const tinyxml2::XMLElement* root, const char* name)
{
    const char* text = root->Attribute(name);
    if (!text) return 0;
    const double number = LeadingNumber(text);
    // A length of 1e9 or more either way, or NaN, counts as 0. The fraction goes before the unit
    // is applied, so "10.5cm" gives 10 * 37.76, cut to 377 pixels; other units, percentages
    // included, are taken as pixels.
    double pixels = std::trunc(std::abs(number) < 1e9 ? number : 0.0);
    if (std::strstr(text, "cm"))
        pixels = std::trunc(pixels * 37.76190476190476);
    else if (std::strstr(text, "mm"))
        pixels = std::trunc(pixels * 3.776190476190476);
    return PixelsToTwips(pixels);
}

} // namespace

CSvgReader::CSvgReader() = default;
CSvgReader::~CSvgReader() = default;

// Empties what one document left behind, diagnostics included. idsTaken_, ranOutOfIds_ and the
// counter in ids_ are not touched, so character ids run on when the same reader reads again.
void CSvgReader::Reset()
{
    patternTransforms_.clear();
    patternImages_.clear();
    gradients_.clear();
    definitions_.clear();
    topPlacements_.clear();
    filters_.clear();
    namedDefinitions_.clear();
    namedElements_.clear();
    clipPaths_.clear();
    placedClips_.clear();
    depths_.clear();
    topLevelPlaced_ = false;
    documentWidth_ = documentHeight_ = 0;
    diagnostics_.clear();
}

bool CSvgReader::ReadDocument(const std::string& utf8Path)
{
    Reset();
    // The document reads the file into its own buffer: a large drawing is
    // held once, not also as the file's bytes.
    std::string reason;
    const FilePtr file = OpenFileForReading(utf8Path, &reason);
    // The size comes from the open handle, so it is that of the same file LoadFile parses below.
    // `file` is tested first, since fileno needs an open stream.
    struct stat status {};
    if (!file || ::fstat(::fileno(file.get()), &status) != 0) {
        diagnostics_.push_back("cannot read " + utf8Path + (reason.empty() ? "" : ": " + reason));
        return false;
    }
    if (uint64_t(status.st_size) > kMaxSvgBytes) {
        diagnostics_.push_back("cannot read " + utf8Path + ": larger than " + std::to_string(kMaxSvgBytes) + " bytes");
        return false;
    }
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.get()) != tinyxml2::XML_SUCCESS) {
        diagnostics_.push_back(std::string("not XML: ") + document.ErrorStr());
        return false;
    }
    return Walk(document.FirstChildElement("svg"));
}

bool CSvgReader::ReadDocumentText(std::string_view xml)
{
    Reset();
    tinyxml2::XMLDocument document;
    // Walk runs only on a parsed document and finishes before `document` ends, which the element
    // pointers it keeps depend on.
    return Parse(document, xml) && Walk(document.FirstChildElement("svg"));
}

bool CSvgReader::Parse(tinyxml2::XMLDocument& document, std::string_view xml)
{
    if (document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS) return true;
    diagnostics_.push_back(std::string("not XML: ") + document.ErrorStr());
    return false;
}

bool CSvgReader::Walk(const tinyxml2::XMLElement* root)
{
    if (!root) {
        diagnostics_.push_back("no svg element");
        return false;
    }
    // The size must be known before the walk, since BuildPath compares its bounds with
    // documentWidth_.
    documentWidth_ = DocumentLength(root, "width");
    documentHeight_ = DocumentLength(root, "height");
    ReadElements(root, nullptr, false, 0);
    // The elements belong to the document, which ends here.
    gradients_.clear();
    filters_.clear();
    namedElements_.clear();
    return true;
}

// ReadGroup asks this before it makes its sprite. The count is 32 bits wide, so it can reach 65535
// and stay there without wrapping, and the shortage is noted once only.
bool CSvgReader::TakeId()
{
    if (idsTaken_ >= kMaxIds) {
        if (!ranOutOfIds_) diagnostics_.push_back("more definitions than character ids; the rest are left out");
        ranOutOfIds_ = true;
        return false;
    }
    ++idsTaken_;
    return true;
}

// One pass in document order: gradients, patterns, filters and clip paths are put in maps as they
// are met, so the maps hold only what stands earlier in the document. Groups and "defs" come back
// here one level deeper. A drawable element outside "defs" is built, listed and then placed into
// `sprite`, or at the top level when that is null.
void CSvgReader::ReadElements(const tinyxml2::XMLElement* parent, FDTSprite* sprite, bool inDefinitions, int depth)
{
    for (const tinyxml2::XMLElement* element = parent->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        // Skips the element with everything inside it, definitions too.
        if (GetAttribute(element, "display") == "none") continue;
        const std::string_view name = element->Name();
        if (name == "g") {
            ReadGroup(element, sprite, depth + 1);
        } else if (name == "linearGradient" || name == "radialGradient") {
            RegisterGradient(element);
        } else if (name == "pattern") {
            RegisterPattern(element);
        } else if (name == "filter") {
            RegisterFilter(element);
        } else if (name == "defs") {
            // Nested "defs" use the stack as groups do, so they share the same limit.
            if (depth + 1 > kMaxGroupDepth) continue;
            ReadElements(element, nullptr, true, depth + 1);
        } else if (name == "clipPath") {
            RegisterClipPath(element);
        } else {
            Built built = BuildElement(element, name);
            if (!built.definition) continue;
            if (inDefinitions) {
                const std::string id = GetAttribute(element, "id");
                // Without an id nothing could refer to it. A repeated id replaces the earlier
                // definition.
                if (id.empty()) continue;
                namedDefinitions_[id] = std::move(built.definition);
                namedElements_[id] = element;
                continue;
            }
            const std::string transform = GetAttribute(element, "transform");
            // A matrix set by the element's builder wins; otherwise the transform attribute is
            // parsed.
            std::optional<FMatrix> matrix = built.matrix;
            if (!matrix) matrix = ParseMatrix(transform, 1.0);
            // The id is read before the move empties built.definition. The definition enters the
            // list ahead of the placement, since a SWF character must be defined before it is
            // placed.
            const uint16_t id = built.definition->GetId();
            definitions_.push_back(std::move(built.definition));
            // The clip covers only the depth directly above its own, so no other placement may
            // come between ApplyClip and Place.
            if (const std::string clip = GetAttribute(element, "clip-path"); !clip.empty())
                ApplyClip(GetUrlId(clip), ParseTransformList(transform).value_or(SvgTransform()), sprite);
            Place(id, matrix, built.cxform, 0, sprite);
        }
    }
}

CSvgReader::Built CSvgReader::BuildElement(const tinyxml2::XMLElement* element, std::string_view name)
{
    if (name == "rect") return BuildRect(element);
    if (name == "polygon") return BuildPolyShape(element, false);
    if (name == "polyline") return BuildPolyShape(element, true);
    if (name == "path") return BuildPath(element);
    if (name == "ellipse") return BuildEllipse(element, false);
    if (name == "circle") return BuildEllipse(element, true);
    if (name == "line") return BuildLine(element);
    if (name == "text") return BuildText(element);
    if (name == "image") return BuildImage(element);
    if (name == "use") return BuildUse(element);
    diagnostics_.push_back("left out: " + std::string(name));
    return {};
}

void CSvgReader::ReadGroup(const tinyxml2::XMLElement* group, FDTSprite* parentSprite, int depth)
{
    if (depth > kMaxGroupDepth) {
        diagnostics_.push_back("groups nested deeper than " + std::to_string(kMaxGroupDepth) + " are left out");
        return;
    }
    if (!TakeId()) return;
    auto sprite = std::make_unique<FDTSprite>(ids_);
    // The children's definitions join the list during this call and the sprite only at the end, so
    // they stand before the sprite that places them.
    ReadElements(group, sprite.get(), false, depth);
    // The group is filled, so its depth counter is dropped.
    depths_.erase(sprite.get());
    const std::string transform = GetAttribute(group, "transform");
    const std::optional<FMatrix> matrix = ParseMatrix(transform, 1.0);
    std::optional<FCXFormWAlpha> cxform;
    if (const std::string opacity = GetAttribute(group, "opacity"); !opacity.empty())
        cxform = OpacityTransform(LeadingNumber(opacity));
    // The clip path stands in the group's own coordinates.
    if (const std::string clip = GetAttribute(group, "clip-path"); !clip.empty())
        ApplyClip(GetUrlId(clip), ParseTransformList(transform).value_or(SvgTransform()), parentSprite);
    Place(sprite->GetId(), matrix, cxform, 0, parentSprite);
    // A sprite's placements show when its frame ends, so the frame tag must follow all of them.
    sprite->AddTag(std::make_unique<FCTShowFrame>());
    definitions_.push_back(std::move(sprite));
}

void CSvgReader::Place(uint16_t id, std::optional<FMatrix> matrix, std::optional<FCXFormWAlpha> cxform,
                       uint16_t clipDepth, FDTSprite* sprite)
{
    // Each placement stands above the ones before it, so a clip masks only
    // what follows it up to its clip depth.
    uint16_t& depth = depths_[sprite];
    // A new entry starts at 0, so the first placement gets depth 1 and the last possible one
    // 65535.
    if (depth == UINT16_MAX) {
        diagnostics_.push_back("more placements in one group than depths; the rest are left out");
        return;
    }
    ++depth;
    if (!sprite) {
        // A matrix that is empty or equals a default SWFMatrix does not count as moved; a colour
        // transform counts whatever its values.
        const bool moved = matrix && !matrix->IsEmpty() && matrix->Value() != SWFMatrix();
        topLevelPlaced_ = topLevelPlaced_ || moved || cxform || clipDepth != 0;
    }
    auto placement = BuildPlaceObject(depth, id, matrix, cxform, clipDepth);
    if (sprite)
        sprite->AddTag(std::move(placement));
    else
        topPlacements_.push_back(std::move(placement));
}

// The depth Place will use next, found without adding an entry to the map. The result sticks at
// 65535, which can mean the last depth or none left; ApplyClip gives up in both cases.
uint16_t CSvgReader::NextDepth(FDTSprite* sprite) const
{
    const auto found = depths_.find(sprite);
    const uint16_t depth = found == depths_.end() ? 0 : found->second;
    return depth == UINT16_MAX ? depth : uint16_t(depth + 1);
}

void CSvgReader::RegisterGradient(const tinyxml2::XMLElement* element)
{
    if (const std::string id = GetAttribute(element, "id"); !id.empty()) gradients_[id] = element;
}

void CSvgReader::RegisterPattern(const tinyxml2::XMLElement* element)
{
    const std::string id = GetAttribute(element, "id");
    if (id.empty()) return;
    // Bitmap fills measure the picture in pixels and the shape in twips, so the scale and skew
    // terms are multiplied by 20: scale(2) becomes 40.
    if (const char* transform = element->Attribute("patternTransform"))
        if (auto matrix = ParseMatrix(transform, 20.0)) patternTransforms_.insert_or_assign(id, *matrix);
    if (const tinyxml2::XMLElement* image = element->FirstChildElement("image")) {
        PatternImage pattern;
        pattern.bitmap = DecodeImageHref(image);
        // The id is kept apart because the bitmap itself leaves this entry with the first fill
        // that uses it.
        if (pattern.bitmap) pattern.id = pattern.bitmap->GetId();
        patternImages_[id] = std::move(pattern);
    }
}

void CSvgReader::RegisterFilter(const tinyxml2::XMLElement* element)
{
    if (const std::string id = GetAttribute(element, "id"); !id.empty()) filters_[id] = element;
}

void CSvgReader::RegisterClipPath(const tinyxml2::XMLElement* element)
{
    const std::string id = GetAttribute(element, "id");
    const tinyxml2::XMLElement* child = element->FirstChildElement();
    if (id.empty() || !child) return;
    if (child->NextSiblingElement())
        diagnostics_.push_back("clip path " + id + ": only its first shape clips");
    ClipShape clip;
    const char* href = child->Attribute("xlink:href");
    if (!href) href = child->Attribute("href");
    if (std::string_view(child->Name()) == "use" && href && *href) {
        // A shape of "defs", in its own coordinates there.
        clip.key = href + 1;
        if (const auto named = namedElements_.find(clip.key); named != namedElements_.end())
            clip.transform = ParseTransformList(GetAttribute(named->second, "transform")).value_or(SvgTransform());
    } else {
        Built built = BuildElement(child, child->Name());
        if (!built.definition) return;
        // Kept under a key no "id" attribute can reach.
        clip.key = "\n" + id;
        clip.transform = ParseTransformList(GetAttribute(child, "transform")).value_or(SvgTransform());
        namedDefinitions_[clip.key] = std::move(built.definition);
    }
    clipPaths_[id] = std::move(clip);
}

void CSvgReader::ApplyClip(const std::string& clipId, const SvgTransform& space, FDTSprite* sprite)
{
    const auto clip = clipPaths_.find(clipId);
    if (clip == clipPaths_.end()) {
        diagnostics_.push_back("clip path " + clipId + " is not defined before its use; nothing is clipped");
        return;
    }
    // A clip shape moves from namedDefinitions_ into the definition list at its first use.
    // placedClips_ remembers the id, so later uses place the same character instead of finding the
    // name gone.
    uint16_t id = 0;
    if (const auto placed = placedClips_.find(clip->second.key); placed != placedClips_.end()) {
        id = placed->second;
    } else {
        const auto definition = namedDefinitions_.find(clip->second.key);
        if (definition == namedDefinitions_.end()) return;
        id = definition->second->GetId();
        definitions_.push_back(std::move(definition->second));
        namedDefinitions_.erase(definition);
        placedClips_[clip->second.key] = id;
    }
    // The clip masks the one placement that follows it.
    const uint16_t depth = NextDepth(sprite);
    // The masked placement needs the depth above the clip, which 65535 does not leave; depth + 1
    // would wrap to 0.
    if (depth == UINT16_MAX) return;
    // With 3 as the last depth used, the clip goes to 4 with clip depth 5, and the masked
    // placement then gets 5. The shape's own transform applies first, then `space`: x 5 under
    // scale(2) and then translate(10) becomes 10 and then 20.
    Place(id, TransformMatrix(space.Then(clip->second.transform), 1.0), std::nullopt, uint16_t(depth + 1), sprite);
}

} // namespace kvx
