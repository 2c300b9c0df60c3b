/*
 * Turns one frame span into a DOMFrame element, together with its script, tween settings, own
 * shape, placed instances and sound. BuildXflDomFrame drives the rest: it writes the span's
 * attributes, picks a branch by frame kind, then hands each key to AddInstance and the starting
 * sound to AddSound. AddInstance chooses the element by the placed object's type, and symbols and
 * static text share AddSymbolInstance. The writers hold no state between calls and append straight
 * to the XML tree, so the order of calls is the order of the output.
 */
#include "xfl/xfl_frames.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/text/text.h"
#include "model/timeline/frame_clip.h"
#include "model/video/video.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_dom_shape.h"
#include "xfl/xfl_elements.h"
#include "xfl/xfl_filter.h"
#include "xfl/xfl_morph_shape.h"
#include "xfl/xfl_script.h"
#include "xfl/xfl_text.h"
#include "xfl/xfl_names.h"

#include <array>

namespace kvx {

namespace {

// By the movie's blend mode value minus 1; values 0, 1 and above 14 write none.
constexpr std::array<const char*, 14> kBlendModes = {
    "normal", "layer", "multiply", "screen",  "lighten", "darken",  "difference",
    "add",    "subtract", "invert", "alpha", "erase",   "overlay", "hardlight",
};

// The level of both channels of the one point of an event sound's envelope.
constexpr const char* kFullLevel = "32768";

// An entry that stands for a key without entries: identity placement.
const zelCharacter& FirstEntry(const zelCharacterKey& key)
{
    // Being static, the fallback entry outlives the call, so the returned reference stays valid
    // for callers that keep it while writing an instance.
    static const zelCharacter kIdentity;
    const zelCharacter* entry = key.GetCharacter(0);
    return entry ? *entry : kIdentity;
}

void AddSymbolInstance(const zelCharacterKey& key, const zelObj& object, XmlElement& elements,
                       const XflContext& context)
{
    const zelCharacter& entry = FirstEntry(key);
    XmlElement& instance = elements.AddElement("DOMSymbolInstance");
    instance.SetAttribute("libraryItemName", XflItemLibraryPath(object, context.createLibraryFolder))
        .SetAttribute("name", key.instanceName)
        .SetAttribute("symbolType", XflSymbolTypeName(object));
    // Static text also arrives here through AddInstance, and it gets no blendMode attribute
    // whatever its key says.
    if (!object.IsType(GObjText)) {
        if (const char* blend = XflBlendModeName(key.blendMode); *blend) instance.SetAttribute("blendMode", blend);
    }
    instance.SetAttribute("loop", "loop");
    BuildXflMatrixElement(entry.matrix, instance);
    BuildXflColorElement(entry.cxform, instance);
    BuildXflFilters(instance, entry.filters);
    instance.AddElement("transformationPoint").AddElement("Point");
    // The null second argument is the timeline script, which goes on frames; an instance carries
    // just its own clip actions.
    BuildXflFrameScript(key.clipActions.get(), nullptr, instance, context);
}

void AddInstance(const zelCharacterKey& key, XmlElement& elements, const XflContext& context)
{
    const zelObj* object = key.GetPlacedObject();
    // A key that places no object adds nothing to the frame.
    if (!object) return;
    switch (object->Type()) {
    case GObjVideo: {
        const auto& video = static_cast<const zelVideo&>(*object);
        XmlElement& instance = elements.AddElement("DOMVideoInstance");
        // The size is multiplied by 20 as a 32-bit integer, so a width of 320 is written as 6400.
        instance.SetAttribute("name", "")
            .SetAttribute("frameRight", FormatXflInt(int32_t(video.width) * 20))
            .SetAttribute("frameBottom", FormatXflInt(int32_t(video.height) * 20))
            .SetAttribute("libraryItemName", XflItemLibraryPath(video, context.createLibraryFolder));
        BuildXflMatrixElement(FirstEntry(key).matrix, instance);
        return;
    }
    case GObjShape:
    case GObjButton:
    case GObjSprite: AddSymbolInstance(key, *object, elements, context); return;
    case GObjText: {
        // Laid out on the way: the key places the library's own text.
        auto& text = static_cast<zelText&>(*key.GetPlacedObject());
        // Static text is referenced as a library symbol, while the other kinds are written in
        // place as a text element with the key's name and matrix.
        if (text.kind == zelText::kStatic) {
            AddSymbolInstance(key, *object, elements, context);
            return;
        }
        const zelCharacter& entry = FirstEntry(key);
        BuildXflTextElement(text, elements, key.instanceName, &entry.matrix);
        return;
    }
    // Types without a case, morph shapes among them, add no instance. A morph is drawn by the
    // frame's own shape, which the layer writer prepares.
    default: return;
    }
}

void AddSound(const zelSoundInstance& start, XmlElement& frame, const XflContext& context)
{
    // This check comes before the first attribute, so a start without a sound, or of a kind other
    // than stream or event, leaves the frame untouched.
    if (!start.sound || (start.kind != SoundKindStream && start.kind != SoundKindEvent)) return;
    frame.SetAttribute("soundName", XflItemLibraryPath(*start.sound, context.createLibraryFolder));
    if (start.kind == SoundKindStream) {
        frame.SetAttribute("soundSync", "stream");
        frame.SetAttribute("soundZoomLevel", "65535");
        return;
    }
    // Just event sounds get this far, since streams returned above without loop count or envelope.
    // A count of 0 leaves soundLoop out.
    if (start.loopCount > 0) frame.SetAttribute("soundLoop", FormatXflInt(start.loopCount));
    frame.AddElement("SoundEnvelope")
        .AddElement("SoundEnvelopePoint")
        .SetAttribute("level0", kFullLevel)
        .SetAttribute("level1", kFullLevel);
}

} // namespace

const char* XflBlendModeName(uint8_t blendMode)
{
    // The table starts at value 1, hence the shift: 3 reads index 2, "multiply", and 14 reads
    // index 13, "hardlight". The result is never null, so callers test its first character.
    return blendMode >= 2 && blendMode <= kBlendModes.size() ? kBlendModes[blendMode - 1] : "";
}

void XflFrameContext::BuildXflDomFrame(XmlElement& frames, const XflContext& context) const
{
    XmlElement& frame = frames.AddElement("DOMFrame");
    // The caller must have set clip, as the layer writer does, because it is read here without a
    // null check.
    frame.SetAttribute("index", FormatXflInt(clip->start)).SetAttribute("duration", FormatXflInt(clip->length));
    if (!clip->label.empty()) frame.SetAttribute("name", clip->label).SetAttribute("labelType", "name");
    BuildXflFrameScript(clip->actions.get(), timelineAction, frame, context);
    XmlElement& elements = frame.AddElement("elements");
    // The branches choose the tween attributes and the frame's own shape. A shape tween lacking
    // its shape or morph matches none of them, so it is written without tweenType and with just
    // its instances.
    if (kind == XflFrameMotionTween) {
        frame.SetAttribute("tweenType", "motion");
        frame.SetAttribute("motionTweenScale", clip->tween.tweenScale ? "true" : "false");
    } else if (kind == XflFrameShapeTween && shape && morph) {
        frame.SetAttribute("tweenType", "shape");
        BuildXflMorphShape(*morph, frame);
        // No matrix goes with this shape, because the layer writer has already mapped its points
        // through the key's placement.
        BuildXflDomShape(elements, *shape, context);
    } else if (kind == XflFrameShapeKey && shape) {
        BuildXflDomShape(elements, *shape, context);
    } else if (kind == XflFramePlain && clip->attachedObject && clip->attachedObject->IsType(GObjShape)) {
        // The type test in the condition is what makes this downcast valid.
        BuildXflDomShape(elements, static_cast<const zelShape&>(*clip->attachedObject), context);
    }
    frame.SetAttribute("motionTweenSnap", "false");
    // Instances are appended after the frame's own shape, in the order of the clip's keys.
    for (const auto& key : clip->Keys()) AddInstance(*key, elements, context);
    if (clip->soundStart) AddSound(*clip->soundStart, frame, context);
}

} // namespace kvx
