// The frames of a movie or sprite record as the layers of a model timeline:
// one layer per depth (mask and masked layers where clip depths say so), the
// action layer, label and event sound layers, and the stream sound layer.
#include "model/import/layer_names.h"
#include "model/import/swf_importer.h"

#include "model/action/zel_action.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/control_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <algorithm>

namespace kvx {

namespace {

// Frames count from 0, so the last clip can start at 65534, and a length of 65535 still fits 16
// bits.
constexpr size_t kMaxTimelineFrames = 0xFFFF;

// The empty list is static because the function returns a reference, which has to stay valid for
// records that are not a CSWFSpriteTag.
const std::vector<std::unique_ptr<CSWFFrame>>& FramesOf(const CSWFTag& record)
{
    static const std::vector<std::unique_ptr<CSWFFrame>> none;
    const auto* timeline = dynamic_cast<const CSWFSpriteTag*>(&record);
    return timeline ? timeline->Frames() : none;
}

// True only when w is the very next frame after the clip. A clip with start 3 and length 2 covers
// frames 3 and 4, so it matches w = 5 but not 6.
bool EndsBefore(const zelFrameClip& clip, int w)
{
    return int(clip.start) + int(clip.length) == w;
}

zelFrameClip* LastClip(const zelLayer& layer)
{
    return layer.FrameClips().empty() ? nullptr : layer.FrameClips().back().get();
}

zelFrameClip* OneFrameClip(zelLayer& layer, int w)
{
    return layer.SplitFrameClip(std::make_unique<zelFrameClip>(uint16_t(w), 1), w, false);
}

} // namespace

// Once a timeline has an entry in layersByName_, a name missing there counts as no layer. A depth,
// mask or masked layer added without KeptLayer would therefore be created a second time.
zelLayer* SWFImporter::BuiltLayer(const zelMovieClip& timeline, const std::string& name) const
{
    const auto layers = layersByName_.find(&timeline);
    if (layers == layersByName_.end()) return timeline.FindLayer(name);
    const auto found = layers->second.find(name);
    return found == layers->second.end() ? nullptr : found->second;
}

zelLayer* SWFImporter::KeptLayer(const zelMovieClip& timeline, zelLayer* added)
{
    // emplace leaves an existing entry alone, so the first layer of a name stays the one found.
    if (added) layersByName_[&timeline].emplace(added->name, added);
    return added;
}

zelLayer* SWFImporter::GetOrCreateDepthLayer(zelMovieClip& timeline, int depth)
{
    const std::string name = LayerName(kvx::kContentLayer, depth);
    if (zelLayer* layer = BuiltLayer(timeline, name)) return layer;
    return KeptLayer(timeline, timeline.AddLayer(std::make_unique<zelLayer>(name)));
}

// Looks at position 0 only, where PrepareLayers puts the layer; a layer inserted in front of it
// would hide it. The action layer at position 1 is found the same way, which is why MarkerClip
// passes over both.
zelLayer* SWFImporter::FindStreamSoundLayer(const zelMovieClip& timeline)
{
    zelLayer* first = timeline.GetLayer(0);
    return first && first->name == kvx::kStreamSoundLayer ? first : nullptr;
}

zelLayer* SWFImporter::FindActionLayer(const zelMovieClip& timeline)
{
    zelLayer* second = timeline.GetLayer(1);
    return second && second->name == kvx::kActionLayer ? second : nullptr;
}

void SWFImporter::PrepareLayers(const CSWFTag& record, zelMovieClip& timeline)
{
    KeptLayer(timeline, timeline.AddLayer(std::make_unique<zelLayer>(kvx::kStreamSoundLayer)));
    KeptLayer(timeline, timeline.AddLayer(std::make_unique<zelLayer>(kvx::kActionLayer)));
    // The set drops repeated depths and sorts them. Depths 1, 5 and 3 give content layers in the
    // order 5, 3, 1, and layerCounter is raised to at least 5.
    std::set<int> depths;
    for (const auto& frame : FramesOf(record))
        for (const auto& entry : frame->Characters()) depths.insert(entry.value->depth);
    // Content layers follow in descending depth order: the first layer is drawn on top.
    for (auto depth = depths.rbegin(); depth != depths.rend(); ++depth) GetOrCreateDepthLayer(timeline, *depth);
    if (!depths.empty() && timeline.layerCounter < *depths.rbegin()) timeline.layerCounter = *depths.rbegin();
}

// Init actions come first, then the layers, then the frames in order: placements, control records,
// script text, stream sound. Layers that stayed empty are removed at the end, since PrepareLayers
// creates them before it is known whether they will be used.
bool SWFImporter::BuildTimeline(const CSWFTag& record, zelSprite& sprite)
{
    zelMovieClip& timeline = sprite.Timeline();
    const auto& frames = FramesOf(record);
    // A sprite without frames still keeps its init actions: they may hold
    // the ActionScript 2 classes of the movie.
    AddInitActions(record, timeline);
    // Reads the script text that AddInitActions has just built, so it has to follow it.
    TakeClassRegistration(sprite);
    if (!frames.empty()) {
        auto& byName = layersByName_[&timeline];
        byName.clear();
        for (size_t i = 0; i < timeline.LayerCount(); ++i)
            byName.emplace(timeline.GetLayer(i)->name, timeline.GetLayer(i));
        // The init actions stay the timeline's, not a layer's.
        PrepareLayers(record, timeline);
        // The model numbers frames in 16 bits, as the authoring documents do:
        // a movie may show more frames than its header counts, and the ones
        // past the last number are left out rather than folded onto the first.
        const size_t imported = std::min<size_t>(frames.size(), kMaxTimelineFrames);
        for (size_t w = 0; w < imported; ++w) {
            const CSWFFrame& frame = *frames[w];
            // Placements come before the control records, so that a StartSound in the same frame
            // can look for a key frame among their clips.
            PlaceFrame(timeline, frame, int(w));
            for (const kvx::RecordSpan& control : frame.Records()) {
                if (control.tagCode == TagCode::DoAction) {
                    AddFrameAction(timeline, control, int(w));
                } else if (control.tagCode == TagCode::FrameLabel) {
                    kvx::RecordReader body(parser_.GetRecordBody(control));
                    const std::string label = parser_.SwfStringToUtf8(kvx::ReadFrameLabel(body).name);
                    MarkerClip(timeline, kvx::kLabelLayer, int(w), false)->label = label;
                } else if (control.tagCode == TagCode::StartSound) {
                    zelFrameClip* clip = timeline.FindSoundFreeKeyFrame(int(w));
                    if (!clip) clip = MarkerClip(timeline, kvx::kEventSoundLayer, int(w), true);
                    if (!clip->soundStart) clip->soundStart = std::make_unique<zelSoundInstance>();
                    ParseStartSound(control, *clip->soundStart);
                }
            }
            // One frame may hold several DoAction records that add to the same clip, so the text
            // is built once after them. A clip that began in an earlier frame had its text built
            // there and is skipped.
            if (zelLayer* actions = FindActionLayer(timeline)) {
                zelFrameClip* clip = actions->FindFrameClip(int(w));
                if (clip && clip->start == w && clip->actions) clip->actions->BuildScriptText();
            }
            AddStreamSound(timeline, frame, int(w));
        }
        // The map holds bare layer pointers, which the removal of empty layers below would leave
        // dangling. Without the entry, BuiltLayer searches the timeline itself.
        layersByName_.erase(&timeline);
    }
    // Goes from the last layer to the first, so a removal does not shift the layers still to be
    // looked at.
    for (size_t i = timeline.LayerCount(); i-- > 0;)
        if (timeline.GetLayer(i)->IsEmpty()) timeline.RemoveLayer(i);
    // Keeps the length of a timeline whose last frames show nothing: with 10 frames but clips
    // ending after 6, a dummy layer of 10 frames is added.
    if (timeline.GetFrameCount() < frames.size())
        timeline.AddLayer(std::make_unique<zelLayer>(kvx::kDummyLayer, uint16_t(std::min(frames.size(), kMaxTimelineFrames))));
    timeline.currentLayer = timeline.LayerCount() == 0 ? -1 : 0;
    return true;
}

void SWFImporter::AddInitActions(const CSWFTag& record, zelMovieClip& timeline) const
{
    const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(&record);
    if (!sprite) return;
    for (const kvx::ActionBlock& block : sprite->ActionBlocks()) {
        if (block.kind != ASK_INIT_CLIP) continue;
        // Created with the first init block, so a timeline without any keeps a null pointer, which
        // TakeClassRegistration tests for.
        if (!timeline.initClipActions) {
            timeline.initClipActions = std::make_unique<zelAction>();
            timeline.initClipActions->kind = ActionKindInitClip;
            timeline.initClipActions->swfVersion = parser_.GetVersion();
        }
        const std::span<const uint8_t> bytes = parser_.GetBlockBytes(block);
        zelActionBlock kept;
        kept.bytes.assign(bytes.begin(), bytes.end());
        kept.keyCodeOrInitOrder = block.keyCodeOrInitOrder;
        kept.flag = 1;
        timeline.initClipActions->blocks.push_back(std::move(kept));
    }
    if (timeline.initClipActions) timeline.initClipActions->BuildScriptText();
}

// Init actions that only register a class for the symbol become the
// symbol's class name. The script text reads "#initclip n", the call on one
// line, then "#endinitclip" and its line end (14 characters).
void SWFImporter::TakeClassRegistration(zelSprite& sprite) const
{
    zelMovieClip& timeline = sprite.Timeline();
    if (!timeline.initClipActions) return;
    const std::string& text = timeline.initClipActions->scriptText;
    constexpr size_t kClosingLength = 14;
    const size_t firstBreak = text.find('\n');
    // The text needs a first line and at least the 14 closing characters after it; otherwise the
    // length computed for body would wrap around.
    if (firstBreak == std::string::npos || text.size() < firstBreak + 1 + kClosingLength) return;
    const std::string_view body =
        std::string_view(text).substr(firstBreak + 1, text.size() - kClosingLength - firstBreak - 1);
    // The only line break has to be the last character of the body. Init actions with further
    // lines do more than register a class and are kept whole.
    if (body.empty() || body.find('\n') != body.size() - 1) return;
    constexpr std::string_view kRegister = "Object.registerClass(";
    if (!body.starts_with(kRegister)) return;
    const size_t comma = body.find(", ");
    const size_t close = body.find(')');
    if (comma == std::string_view::npos || close == std::string_view::npos || close < comma + 2) return;
    // Takes what lies between the first ", " and the first ")": the line
    // Object.registerClass("sym", Foo); gives Foo. The name is copied out because body points into
    // the script text that the reset below frees.
    sprite.className = std::string(body.substr(comma + 2, close - comma - 2));
    timeline.initClipActions.reset();
}

// Follows the current mask while going through the frame's characters. With a mask at depth 2 and
// clip depth 5, depth 2 goes to the mask layer, 3 to 5 go to masked layers, and 6 to its plain
// content layer. A placement at depth 3 with a clip depth of its own lies within that range, so it
// is treated as masked and starts no new mask.
void SWFImporter::PlaceFrame(zelMovieClip& timeline, const CSWFFrame& frame, int w)
{
    int maskDepth = -1;
    int maskEnd = -1;
    for (const auto& entry : frame.Characters()) {
        const CSWFCharacterVal& placement = *entry.value;
        const int d = placement.depth;
        const int c = placement.clipDepth;
        if (c != 0 && (maskDepth >= d || maskEnd < d)) {
            maskDepth = d;
            maskEnd = c;
        }
        const bool isMask = d == maskDepth;
        const bool outside = maskDepth >= d || maskEnd < d;
        const std::string name = isMask    ? LayerName(kvx::kMaskLayer, d)
                                 : outside ? LayerName(kvx::kContentLayer, d)
                                           : MaskedLayerName(d, maskDepth);
        if (zelLayer* layer = BuiltLayer(timeline, name)) {
            zelFrameClip* last = LastClip(*layer);
            // A new instance, an empty layer or a gap since the last clip calls for a fresh
            // placement. Otherwise the same instance goes on, and its last clip is continued.
            if (entry.isNew || !last || !EndsBefore(*last, w))
                AddPlacement(*layer, w, placement, frame.recordOffset);
            else if (!last->Keys().empty())
                Continue(*layer, *last, placement, entry.moved, w);
            continue;
        }
        // PrepareLayers made a content layer for each depth, so a name not found here belongs to a
        // mask or masked layer seen for the first time.
        auto created = std::make_unique<zelLayer>(name);
        zelLayer* layer = nullptr;
        if (isMask) {
            created->flags[LayerFlagMask] = 1;
            layer = timeline.InsertLayerBefore(BuiltLayer(timeline, LayerName(kvx::kContentLayer, maskDepth)),
                                               std::move(created));
        } else {
            created->flags[LayerFlagMasked] = 1;
            // The layer is passed without std::move, because a null result means it still has to
            // be appended by AddLayer.
            layer = timeline.InsertMaskedLayer(created, maskDepth);
            if (!layer) layer = timeline.AddLayer(std::move(created));
        }
        KeptLayer(timeline, layer);
        zelLayer* plain = BuiltLayer(timeline, LayerName(kvx::kContentLayer, d));
        zelFrameClip* last = plain ? LastClip(*plain) : nullptr;
        if (entry.isNew || !last || !EndsBefore(*last, w) || last->Keys().empty()) {
            AddPlacement(*layer, w, placement, frame.recordOffset);
            continue;
        }
        // The instance was placed before the mask came: its clip moves along.
        zelFrameClip* continued = Continue(*plain, *last, placement, entry.moved, w);
        // Continue may return another clip than the one passed in, so the start is read from its
        // result. If a clip over frames 3 to 6 was extended to 7, it is taken out at 3 and put
        // into the new layer at 3, ownership included.
        const int start = continued->start;
        std::unique_ptr<zelFrameClip> moved = plain->RemoveFrameClip(start);
        if (moved) layer->SplitFrameClip(std::move(moved), start, false);
    }
}

void SWFImporter::AddFrameAction(zelMovieClip& timeline, const kvx::RecordSpan& record, int w) const
{
    zelLayer* layer = FindActionLayer(timeline);
    if (!layer) return;
    zelFrameClip* clip = layer->FindFrameClip(w);
    // A clip that covers w but began earlier belongs to an earlier frame's actions, so frame w
    // gets a clip of its own.
    if (!clip || clip->start != w) clip = OneFrameClip(*layer, w);
    if (!clip->actions) {
        clip->actions = std::make_unique<zelAction>();
        clip->actions->kind = ActionKindFrame;
        clip->actions->swfVersion = parser_.GetVersion();
    }
    zelActionBlock block;
    // The body of a DoAction has no character id in front, so nothing is skipped.
    block.bytes = CopyTagBody(record, false);
    clip->actions->blocks.push_back(std::move(block));
}

// Walks the layers from the top, past the stream sound and action layers, until one has room or
// has another name. For two labels in frame 4, the first makes a label layer; the second finds it
// taken and gets a new label layer just before the next layer. With passLabels, event sound layers
// end up below the label layers.
zelFrameClip* SWFImporter::MarkerClip(zelMovieClip& timeline, const char* layerName, int w, bool passLabels) const
{
    zelFrameClip* occupied = nullptr;
    for (size_t i = 0; i < timeline.LayerCount(); ++i) {
        zelLayer* layer = timeline.GetLayer(i);
        if (layer->name == kvx::kStreamSoundLayer || layer->name == kvx::kActionLayer ||
            (passLabels && layer->name == kvx::kLabelLayer))
            continue;
        if (layer->name == layerName) {
            zelFrameClip* clip = layer->FindFrameClip(w);
            if (clip && clip->start == w) {
                occupied = clip;
                continue;
            }
            return OneFrameClip(*layer, w);
        }
        zelLayer* inserted = timeline.InsertLayerBefore(layer, std::make_unique<zelLayer>(layerName));
        return OneFrameClip(*inserted, w);
    }
    // Reached when no layer of another name followed the taken ones. The caller then gets a clip
    // that is already in use, so a second label replaces the first.
    if (occupied) return occupied;
    return OneFrameClip(*timeline.AddLayer(std::make_unique<zelLayer>(layerName)), w);
}

} // namespace kvx
