// One DOMFrame of a layer: a frame span with its label, scripts, tween,
// the shape it holds, the instances placed on it and its sound.
#pragma once

#include <cstdint>
#include <memory>

namespace kvx {

class zelAction;
class zelFrameClip;
class zelMorphShape;
class zelShape;

class XmlElement;
struct XflContext;

enum XflFrameKind : int32_t {
    XflFramePlain = 0,
    XflFrameMotionTween = 1,
    XflFrameShapeTween = 2,
    XflFrameShapeKey = 3,
};

struct XflFrameContext {
    // The timeline's own script, on the first frame written on the current layer only.
    const zelAction* timelineAction = nullptr;
    const zelFrameClip* clip = nullptr;
    // The span made for a shape tween's keyframe (clip points at it).
    std::unique_ptr<zelFrameClip> ownedClip;
    // The shape of a shape tween's keyframe.
    std::unique_ptr<zelShape> shape;
    const zelMorphShape* morph = nullptr;
    int32_t kind = XflFramePlain;

    // Appends the DOMFrame to `frames`.
    void BuildXflDomFrame(XmlElement& frames, const XflContext& context) const;
};

// The blend mode's name, or "" for the movie's values that write none
// (0, 1 normal, and above 14).
const char* XflBlendModeName(uint8_t blendMode);

} // namespace kvx
