// The layer record and the frame records of its spans.
#include "exportkit/shape_geometry.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/picture_object.h"
#include "fla/timeline_records.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/timeline/layer.h"

namespace kvx {

namespace {

// Falls back to a default-constructed matrix when the key has no character at the index, so a key
// without entries still yields a shape.
zelMatrix EntryMatrix(const zelCharacterKey& key, size_t index)
{
    const zelCharacter* entry = key.GetCharacter(index);
    return entry ? entry->matrix : zelMatrix();
}

std::unique_ptr<zelFrameClip> ClipShowing(uint16_t start, uint16_t length, std::unique_ptr<zelShape> shape)
{
    auto clip = std::make_unique<zelFrameClip>(start, length);
    clip->attachedObject = std::move(shape);
    return clip;
}

// A span placing a morph shape: the start shape as a shape tween over all
// but its last frame, then the end shape as a key frame. The span's label,
// script and sound stay on its first frame.
void AddShapeTween(std::vector<std::unique_ptr<CFLAFrame>>& frames, const zelFrameClip& clip,
                   const zelCharacterKey& key, const zelMorphShape& morph, const zelAction* extraAction)
{
    auto startShape = std::make_unique<zelShape>();
    FlattenShape(morph.StartShape(), *startShape, EntryMatrix(key, 0));
    // A span of one frame has no room for a separate end key frame and shows the start shape
    // alone. The test also keeps the length - 1 below from wrapping: 0 - 1 would become 65535 as a
    // uint16_t.
    if (clip.length <= 1) {
        frames.push_back(std::make_unique<CFLAFrame>(ClipShowing(clip.start, clip.length, std::move(startShape)),
                                                     FlaTweenKind::Shape, extraAction, &clip));
        return;
    }
    // A clip at 10 with length 5 becomes a tween at 10 lasting 4 and an end shape at 14 lasting 1,
    // so the two records still cover the same five frames.
    frames.push_back(std::make_unique<CFLAFrame>(ClipShowing(clip.start, uint16_t(clip.length - 1), std::move(startShape)),
                                                 FlaTweenKind::Shape, extraAction, &clip));
    zelShape merged;
    MergeMorphEndShape(merged, morph.StartShape(), morph.EndShape());
    auto endShape = std::make_unique<zelShape>();
    // The end shape takes the matrix of the key's last entry, the start shape that of entry 0. The
    // count is tested first because 0 - 1 would be no valid index.
    FlattenShape(merged, *endShape, EntryMatrix(key, key.GetCount() > 0 ? key.GetCount() - 1 : 0));
    const uint16_t last = uint16_t(clip.start + clip.length - 1);
    frames.push_back(std::make_unique<CFLAFrame>(ClipShowing(last, 1, std::move(endShape)), FlaTweenKind::None, nullptr));
}

uint8_t LayerType(FlaLayerKind kind)
{
    // Guided and masked layers get 0 like normal ones; their tie to a parent is written by
    // CFLAPage::WriteLayers.
    return kind == FlaLayerKind::Guide ? 1 : kind == FlaLayerKind::Mask ? 4 : 0;
}

} // namespace

// Borrows the layer, which must outlive this record.
CFLALayer::CFLALayer(const zelLayer& layer, FlaLayerKind kind, uint16_t groupCount)
    : kind(kind), groupCount(groupCount), layer_(layer)
{
}

// Owns a generated layer, such as a motion guide. layer_ is set from owned_, so the class must
// declare owned_ first: members are initialized in declaration order, whatever this list says. The
// pointer must not be null.
CFLALayer::CFLALayer(std::unique_ptr<zelLayer> layer, FlaLayerKind kind, uint16_t groupCount)
    : kind(kind), groupCount(groupCount), owned_(std::move(layer)), layer_(*owned_)
{
}

std::vector<std::unique_ptr<CFLAFrame>> CFLALayer::BuildFrames() const
{
    std::vector<std::unique_ptr<CFLAFrame>> frames;
    for (const auto& clip : layer_.FrameClips()) {
        // frames is empty only until the first clip has added its record, so the extra script goes
        // to the first frame of the current layer and is not repeated.
        const zelAction* extra = frames.empty() && current ? extraAction : nullptr;
        const zelCharacterKey* key = clip->Keys().empty() ? nullptr : clip->Keys().front().get();
        const zelObj* placed = key ? key->GetPlacedObject() : nullptr;
        // Only the clip's first key is looked at. This type test is what makes the static_cast
        // below valid.
        if (placed && placed->IsType(GObjMorphShape)) {
            AddShapeTween(frames, *clip, *key, static_cast<const zelMorphShape&>(*placed), extra);
            continue;
        }
        frames.push_back(std::make_unique<CFLAFrame>(*clip, clip->IsMotionTween() ? FlaTweenKind::Motion
                                                                                  : FlaTweenKind::None,
                                                     extra));
    }
    return frames;
}

int32_t CFLALayer::Write(CFlaClassTagTable& table)
{
    FlaStream& stream = table.Stream();
    stream.WriteByte(0);
    // The frames are built during the write, so current and extraAction must be set before it.
    for (const auto& frame : BuildFrames()) table.WriteObject(*frame);
    WritePictureObjectTail(stream);
    stream.WriteByte(FlaTargetVersion() >= 7 ? 11 : 10);
    stream.WriteText(layer_.name);
    stream.WriteByte(current ? 1 : 0).WriteByte(kind == FlaLayerKind::Guide ? 1 : 0).WriteByte(0);
    stream.WriteInt32(-1).WriteInt32(0xFFFF).WriteInt32(0).WriteInt32(1);
    stream.WriteByte(LayerType(kind));
    return objectIndex;
}

} // namespace kvx
