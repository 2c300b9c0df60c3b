/*
 * Manages a timeline's ordered layers: adding, masking, lookup, frame queries and deep copies.
 * Layers enter through Adopt, which sets the parent pointer and leaves the id alone; AddLayer and
 * InsertLayerBefore take the id from layerCounter. NextLayerName advances that counter, so it has
 * to be called before the layer is added if name and id are to carry the same number. Queries
 * about frames are passed on to the layers.
 */
#include "model/timeline/movie_clip.h"

#include "model/action/zel_action.h"
#include "model/sound/sound_instance.h"

#include <algorithm>
#include <climits>

namespace kvx {

int ParseLayerNumber(const zelLayer& layer)
{
    const std::string& name = layer.name;
    const size_t first = name.find_first_of("1234567890");
    if (first == std::string::npos) return -1;
    // Held in 64 bits so that a value clamped to INT_MAX still fits when multiplied by ten for the
    // next digit. The name "Layer 12b3" gives 12.
    int64_t number = 0;
    for (size_t i = first; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        number = std::min<int64_t>(number * 10 + (name[i] - '0'), INT_MAX);
    return int(number);
}

zelMovieClip::zelMovieClip() = default;

// Defined here, where zelAction is complete, because the header only declares the type that
// initClipActions points to.
zelMovieClip::~zelMovieClip() = default;

zelLayer* zelMovieClip::Adopt(std::vector<std::unique_ptr<zelLayer>>::iterator at, std::unique_ptr<zelLayer> layer)
{
    layer->parent = this;
    return layers_.insert(at, std::move(layer))->get();
}

zelLayer* zelMovieClip::AddLayer(std::unique_ptr<zelLayer> layer)
{
    layer->layerId = layerCounter;
    return Adopt(layers_.end(), std::move(layer));
}

zelLayer* zelMovieClip::InsertLayerBefore(const zelLayer* existing, std::unique_ptr<zelLayer> layer)
{
    const auto at =
        std::find_if(layers_.begin(), layers_.end(), [existing](const auto& l) { return l.get() == existing; });
    if (!existing || at == layers_.end()) return AddLayer(std::move(layer));
    layer->layerId = layerCounter;
    return Adopt(at, std::move(layer));
}

zelLayer* zelMovieClip::InsertMaskedLayer(std::unique_ptr<zelLayer>& layer, int maskNumber)
{
    const std::string maskName = "Mask Layer " + std::to_string(uint16_t(maskNumber));
    auto mask = std::find_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l->name == maskName; });
    if (mask == layers_.end()) return nullptr;
    const int own = ParseLayerNumber(*layer);
    auto after = mask;
    int best = INT_MAX;
    // Only the unbroken run of masked layers counts. With 9, 7 and 4 below the mask, a layer
    // numbered 5 goes after 7, the smallest number above its own; one numbered 10 finds none and
    // goes right after the mask. Numbers from 65535 up are passed over.
    for (auto at = std::next(mask); at != layers_.end() && (*at)->IsMasked(); ++at) {
        const int number = ParseLayerNumber(**at);
        if (own < number && number < 65535 && number < best) {
            best = number;
            after = at;
        }
    }
    return Adopt(std::next(after), std::move(layer));
}

std::unique_ptr<zelLayer> zelMovieClip::RemoveLayer(size_t index)
{
    if (index >= layers_.size()) return nullptr;
    std::unique_ptr<zelLayer> layer = std::move(layers_[index]);
    layers_.erase(layers_.begin() + std::ptrdiff_t(index));
    return layer;
}

std::string zelMovieClip::NextLayerName()
{
    ++layerCounter;
    return "Layer " + std::to_string(layerCounter);
}

zelLayer* zelMovieClip::FindLayer(std::string_view name) const
{
    for (const auto& layer : layers_)
        if (layer->name == name) return layer.get();
    return nullptr;
}

uint16_t zelMovieClip::GetFrameCount() const
{
    int count = 0;
    for (const auto& layer : layers_) count = std::max(count, layer->GetFrameCount());
    return uint16_t(count);
}

zelFrameClip* zelMovieClip::FindSoundFreeKeyFrame(int frame) const
{
    for (size_t i = 1; i < layers_.size(); ++i) {
        zelFrameClip* clip = layers_[i]->FindFrameClip(frame);
        // The stored start has 16 bits and frame is not cut down here, so a negative or larger
        // frame never matches, although the lookup wraps it.
        if (clip && int(clip->start) == frame && (!clip->soundStart || clip->soundStart->kind == SoundKindNone))
            return clip;
    }
    return nullptr;
}

void zelMovieClip::GetDisplayList(std::vector<zelCharacter*>& out, int frame) const
{
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) (*layer)->CollectCharacters(out, frame);
}

void zelMovieClip::GetUsedComponents(std::vector<zelObj*>& components) const
{
    for (const auto& layer : layers_) layer->GetUsedComponents(components);
}

void zelMovieClip::AnalyseFrameClips()
{
    for (const auto& layer : layers_) {
        std::vector<zelFrameClip*> clips;
        // AnalyseTween may split clips and so insert into the list being walked; taking the
        // pointers first limits the work to the clips present at the outset.
        for (const auto& clip : layer->FrameClips()) clips.push_back(clip.get());
        for (zelFrameClip* clip : clips) clip->AnalyseTween();
    }
}

bool zelMovieClip::FindInstancesOf(const zelObj* object, std::vector<zelInstanceRecord>& out) const
{
    for (const auto& layer : layers_)
        for (const auto& clip : layer->FrameClips())
            for (const auto& key : clip->Keys())
                if (key->GetPlacedObject() == object) out.push_back({owner, layer.get(), clip.get(), key.get()});
    return !out.empty();
}

std::unique_ptr<zelMovieClip> zelMovieClip::Clone() const
{
    auto clone = std::make_unique<zelMovieClip>();
    // Adopt is used because AddLayer would overwrite each copy's id with the clone's counter.
    for (const auto& layer : layers_) clone->Adopt(clone->layers_.end(), layer->Clone());
    clone->storedValue1 = storedValue1;
    clone->layerCounter = layerCounter;
    clone->storedValue2 = storedValue2;
    // Still the source's owner; zelSprite::Copy puts its target in that place afterwards.
    clone->owner = owner;
    clone->initClipActions = CloneAction(initClipActions.get());
    return clone;
}

} // namespace kvx
