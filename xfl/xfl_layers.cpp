/*
 * Converts a timeline's layers into DOMLayer elements in two passes. BuildXflLayerEntries lists
 * the layers to write, adds motion guides and marks the current layer; BuildXflLayerList then
 * numbers the entries, links children to their parents and writes them. While writing, each frame
 * span becomes one DOMFrame, or two for a shape tween longer than one frame. Entries borrow the
 * model's layers, so the timeline must outlive them, and colours come from a shared counter that
 * moves on with each layer written.
 */
#include "xfl/xfl_layers.h"

#include "exportkit/motion_guide.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/action/zel_action.h"
#include "model/shape/morph_shape.h"
#include "model/timeline/movie_clip.h"
#include "xfl/xfl_morph_shape.h"
#include "xfl/xfl_frames.h"
#include "xfl/xfl_layer_colors.h"

namespace kvx {

namespace {

// The entry of the first key of the span, or the last the key has when the
// span is longer than its entries (a damaged timeline).
const zelCharacter* EntryOrLast(const zelCharacterKey& key, size_t index)
{
    if (const zelCharacter* entry = key.GetCharacter(index)) return entry;
    return key.GetCount() > 0 ? key.GetCharacter(key.GetCount() - 1) : nullptr;
}

std::unique_ptr<zelShape> Flattened(const zelShape& source, const zelCharacter* entry)
{
    auto shape = std::make_unique<zelShape>();
    // Without an entry the source is mapped through a default matrix.
    XflFlattenShape(*shape, source, entry ? entry->matrix : zelMatrix());
    return shape;
}

// A shape tween's span: a tween keyframe over all but its last frame and a
// keyframe of the end shape on the last; one keyframe for a span of one frame.
std::vector<XflFrameContext> MorphContexts(const zelFrameClip& clip, const zelMorphShape& morph)
{
    // Reading the first key is valid because MorphOf returns a morph just for clips that have one.
    const zelCharacterKey& key = *clip.Keys().front();
    std::vector<XflFrameContext> contexts;
    XflFrameContext first;
    first.shape = Flattened(morph.StartShape(), EntryOrLast(key, 0));
    if (clip.length < 2) {
        first.ownedClip = std::make_unique<zelFrameClip>(clip.start, 1);
        first.kind = XflFrameShapeKey;
        contexts.push_back(std::move(first));
        return contexts;
    }
    // A span starting at 5 with length 10 becomes a tween at 5 of length 9 and a keyframe at 14 of
    // length 1. The end shape uses key entry 9, the placement on the last frame.
    first.ownedClip = std::make_unique<zelFrameClip>(clip.start, uint16_t(clip.length - 1));
    first.kind = XflFrameShapeTween;
    first.morph = &morph;
    contexts.push_back(std::move(first));

    XflFrameContext last;
    zelShape end;
    XflMergeMorphEndShape(end, morph.StartShape(), morph.EndShape());
    last.shape = Flattened(end, EntryOrLast(key, clip.length - 1u));
    last.ownedClip = std::make_unique<zelFrameClip>(uint16_t(clip.start + clip.length - 1), 1);
    last.kind = XflFrameShapeKey;
    contexts.push_back(std::move(last));
    return contexts;
}

const zelMorphShape* MorphOf(const zelFrameClip& clip)
{
    if (clip.Keys().empty()) return nullptr;
    const zelObj* object = clip.Keys().front()->GetPlacedObject();
    return object && object->IsType(GObjMorphShape) ? static_cast<const zelMorphShape*>(object) : nullptr;
}

} // namespace

XflLayerEntry::XflLayerEntry(zelLayer& layer, int32_t kind, uint16_t governed)
    : kind(kind), governed(governed), layer(&layer)
{
}

// The plain pointer is taken before the move because layer is declared ahead of ownedLayer, and
// members are initialised in declaration order. Swapping the two declarations would leave layer
// null.
XflLayerEntry::XflLayerEntry(std::unique_ptr<zelLayer> made, int32_t kind, uint16_t governed)
    : kind(kind), governed(governed), layer(made.get()), ownedLayer(std::move(made))
{
}

void XflLayerEntry::BuildXflDomLayer(XmlElement& layers, const XflContext& context) const
{
    XmlElement& domLayer = layers.AddElement("DOMLayer");
    // Taking a colour advances the process-wide counter, so the order in which layers are written
    // decides their colours.
    domLayer.SetAttribute("name", layer->name).SetAttribute("color", XflNextLayerColor());
    if (current) domLayer.SetAttribute("current", "true").SetAttribute("isSelected", "true");
    XmlElement& frames = domLayer.AddElement("frames");

    const zelAction* timelineAction = nullptr;
    if (current && layer->parent && layer->parent->initClipActions &&
        !layer->parent->initClipActions->scriptText.empty())
        timelineAction = layer->parent->initClipActions.get();
    for (const auto& clip : layer->FrameClips()) {
        // These contexts own the spans and shapes made for a morph, and must live until their
        // frames are written below.
        std::vector<XflFrameContext> contexts;
        if (const zelMorphShape* morph = MorphOf(*clip)) {
            contexts = MorphContexts(*clip, *morph);
        } else {
            contexts.emplace_back();
            contexts.back().kind = clip->IsMotionTween() ? XflFrameMotionTween : XflFramePlain;
        }
        for (XflFrameContext& frame : contexts) {
            frame.clip = frame.ownedClip ? frame.ownedClip.get() : clip.get();
            frame.timelineAction = timelineAction;
            // Cleared after the first frame so that the script is written once. For a shape tween
            // it lands on the tween keyframe and not on the end keyframe.
            timelineAction = nullptr;
            frame.BuildXflDomFrame(frames, context);
        }
    }

    switch (kind) {
    case XflLayerGuide:
        domLayer.SetAttribute("autoNamed", "false").SetAttribute("visible", "false").SetAttribute("layerType", "guide");
        break;
    case XflLayerMask: domLayer.SetAttribute("layerType", "mask"); break;
    case XflLayerGuided:
    case XflLayerMasked: domLayer.SetAttribute("parentLayerIndex", FormatXflInt(parentIndex)); break;
    default: break;
    }
}

std::vector<XflLayerEntry> BuildXflLayerEntries(const zelMovieClip& timeline)
{
    std::vector<XflLayerEntry> entries;
    const auto& layers = timeline.Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        zelLayer& layer = *layers[i];
        if (layer.IsMask()) {
            // An index is kept instead of a reference because emplace_back may reallocate the
            // vector.
            const size_t mask = entries.size();
            entries.emplace_back(layer, XflLayerMask);
            // The inner loop advances i, so the outer loop does not visit these layers again. A
            // mask followed by two masked layers ends with governed at 2. Masks and their masked
            // layers are entered even without frame spans.
            while (i + 1 < layers.size() && layers[i + 1]->IsMasked()) {
                entries.emplace_back(*layers[++i], XflLayerMasked);
                ++entries[mask].governed;
            }
        } else if (!layer.FrameClips().empty()) {
            // The guide must come directly before the layer it guides, since BuildXflLayerList
            // assigns parents by position. Its governed count of 1 covers just that layer.
            if (std::unique_ptr<zelLayer> guide = BuildMotionGuideLayer(layer, GuideBounds::CurvesWithLineMargin)) {
                entries.emplace_back(std::move(guide), XflLayerGuide, 1);
                entries.emplace_back(layer, XflLayerGuided);
            } else {
                entries.emplace_back(layer, XflLayerNormal);
            }
        }
    }
    // The authoring tool needs a current layer to carry the timeline's own
    // script; a guide is never published, so it cannot carry it.
    for (XflLayerEntry& entry : entries) {
        if (entry.kind != XflLayerGuide && !entry.layer->FrameClips().empty()) {
            entry.current = true;
            break;
        }
    }
    return entries;
}

void BuildXflLayerList(std::vector<XflLayerEntry>& entries, XmlElement& layers, const XflContext& context)
{
    // Holds the latest mask or guide and how many entries it still governs. For a mask with two
    // masked layers, then a guide with its guided layer, the indexes run 0 to 4: entries 1 and 2
    // get parent 0, and entry 4 gets parent 3.
    int32_t parent = 0;
    uint16_t remaining = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        XflLayerEntry& entry = entries[i];
        entry.index = int32_t(i);
        if (entry.kind == XflLayerMask || entry.kind == XflLayerGuide) {
            parent = entry.index;
            remaining = entry.governed;
        } else if ((entry.kind == XflLayerMasked || entry.kind == XflLayerGuided) && remaining > 0) {
            entry.parentIndex = parent;
            --remaining;
        }
    }
    // Writing waits until the numbering is done, because BuildXflDomLayer reads parentIndex.
    for (const XflLayerEntry& entry : entries) entry.BuildXflDomLayer(layers, context);
}

} // namespace kvx
