// One span of consecutive frames of a layer: the instances placed during
// it (character keys with their per-frame entries), the frame label, the
// frame actions, a sound start and the motion-tween settings of the span.
// The tween analysis turns spans whose keys move frame by frame into motion
// tweens and fills a tween's frames from its two key frames.
#pragma once

#include "model/geometry/points.h"
#include "model/timeline/character_key.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CEdgeList;
class iBinStream;
class oBinStream;
class zelAction;
class zelLayer;
class zelObj;
class zelSoundInstance;
struct zelGuideSpan;

enum zelFrameClipFlag : int32_t {
    FrameClipHasKeys = 0x1,       // a key was added through AddCharacterKey
    FrameClipNextMatches = 0x2,   // cleared when the next span holds other characters
    FrameClipStatic = 0x100,      // a plain key frame
    FrameClipMotionTween = 0x200,
    FrameClipNewFlags = 0x102,
};

// How the frames of a motion-tween span move from its key frame to the next.
struct zelTweenSettings {
    bool tweenPosition = true;
    bool tweenScale = true;
    // 0 no rotation tween, 1 the shortest way, 2 extra turns in the positive
    // direction, any other value extra turns in the negative direction.
    uint8_t rotationMode = 1;
    bool tweenColor = true;
    int32_t extraTurns = 0;
    // -100 (starts at rest) to 100 (ends at rest); 0 is linear.
    int32_t positionEase = 0;
    int32_t scaleEase = 0;
    int32_t rotationEase = 0;
    int32_t colorEase = 0;
    bool orientToPath = false;
    bool snapToGuide = true;
};

class zelFrameClip {
public:
    zelFrameClip(uint16_t start, uint16_t length);
    // Tells the library before the attached object goes (when its marker
    // asks for it).
    virtual ~zelFrameClip();
    zelFrameClip(const zelFrameClip&) = delete;
    zelFrameClip& operator=(const zelFrameClip&) = delete;

    // The frames from `first` on, at most `count` of them and never past
    // the span, stored as a span of their own: int32 flags, int16 first,
    // int16 count, int32 key count and each key's range, the label, a byte
    // (bit 0 actions follow, bit 1 a sound start follows), the actions, the
    // sound start, then the tween settings (four bytes, five int32, two bools).
    virtual void WriteRange(oBinStream& out, int first, int count) const;
    virtual void WriteToBinStream(oBinStream& out) const { WriteRange(out, start, length); }
    // The layout the keeper's version picks; version 1.0 data has no tween
    // settings and moves init-clip blocks to the timeline (the clip's layer
    // must be in it). False, the stream failed, when it is damaged.
    virtual bool ReadFromBinStream(iBinStream& in);

    // A new key for the object with one shared entry for the span holding
    // the placement (and copies of the filters); appended. Sets flag 0x1.
    zelCharacterKey* AddCharacterKey(zelObj* character, const zelMatrix& matrix, const zelCxform& cxform,
                                     int16_t ratio, const std::vector<std::unique_ptr<CSWFFilter>>* filters);
    // The same without filters, put in front of the other keys.
    zelCharacterKey* AddCharacterKeyFront(zelObj* character, const zelMatrix& matrix, const zelCxform& cxform,
                                          int16_t ratio);
    // Takes over a key made elsewhere (a split), appended.
    zelCharacterKey* AppendKey(std::unique_ptr<zelCharacterKey> key);
    // Each key's entry for the frame when the frame lies in the span.
    void CollectCharacters(std::vector<zelCharacter*>& out, int frame) const;
    // Each placed object and the started sound, once each.
    void GetUsedComponents(std::vector<zelObj*>& components) const;
    // A new length for every key, the layer's following spans moved to
    // follow, and a tween span's frames filled again.
    void SetLength(uint16_t newLength);
    // A deep copy without a layer.
    std::unique_ptr<zelFrameClip> Clone() const;

    // The tween analysis: splits the span where its keys' changes stop being
    // uniform and marks the parts motion tweens or static spans, fitting a
    // motion guide for curved motion.
    void AnalyseTween();
    // Makes the span a motion tween and fills its frames from its keys and
    // those of the next span, when the next span holds the same characters.
    void ApplyTween();
    // ApplyTween for a span that is a motion tween.
    void RefreshTween();
    // The layer has a span starting where this one ends, with as many keys
    // placing the same characters in the same order.
    bool NextClipMatches() const;

    // The stretch of the layer's guide that the start and end points (each
    // within 20 twips of it) bound; false when there is none.
    bool FindNearestEdges(IntPoint startPoint, IntPoint endPoint, zelGuideSpan& span) const;

    bool IsMotionTween() const { return (flags & FrameClipMotionTween) && !(flags & FrameClipStatic); }
    void MakeStatic() { flags = (flags & ~FrameClipMotionTween) | FrameClipStatic; }
    void MakeMotionTween() { flags = (flags & ~FrameClipStatic) | FrameClipMotionTween; }
    const std::vector<std::unique_ptr<zelCharacterKey>>& Keys() const { return keys_; }

    int32_t flags = FrameClipNewFlags;
    uint16_t start = 0;
    uint16_t length = 0;
    zelLayer* layer = nullptr;  // the owning layer, not owned
    std::string label;
    std::unique_ptr<zelAction> actions;
    // Only where a sound starts (few frames do); null, like an instance of
    // kind 0, means no sound.
    std::unique_ptr<zelSoundInstance> soundStart;
    zelTweenSettings tween;
    // Held for an authoring writer while it writes the layer.
    std::unique_ptr<zelObj> attachedObject;

private:
    // The key's entries of frames 1 on filled towards the next key.
    void BuildTween(zelCharacterKey& key, const zelCharacterKey& next);
    // The frames a tween fills from the key towards the next: the span's,
    // as far as the key has entries; 0 when either key has none.
    size_t TweenFrames(const zelCharacterKey& key, const zelCharacterKey& next) const;
    void TweenMatrices(zelCharacterKey& key, const zelCharacterKey& next);
    void TweenColorTransforms(zelCharacterKey& key, const zelCharacterKey& next);
    // The span's breaks: the frames at which the key's changes stop being
    // uniform, ascending; the motion path is fitted into the guide when one is given.
    std::vector<int32_t> FindTweenBreaks(const zelCharacterKey& key, CEdgeList* guide) const;
    // Moves the init-clip blocks of version 1.0 frame actions to the timeline.
    void MoveInitClipBlocks();

    std::vector<std::unique_ptr<zelCharacterKey>> keys_;
};

} // namespace kvx
