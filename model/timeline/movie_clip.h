// The timeline of the movie, of a sprite or of a button: its layers in
// timeline order, the init-clip actions of its symbol and the counter that
// names new layers. It owns its layers, they own their clips, the clips own
// their keys; the back pointers are not owning.
#pragma once

#include "model/timeline/layer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class zelAction;

// Where an object is placed: the key, its clip and layer, and whose timeline holds them.
struct zelInstanceRecord {
    zelObj* owner = nullptr;
    zelLayer* layer = nullptr;
    zelFrameClip* clip = nullptr;
    zelCharacterKey* key = nullptr;
};

// The decimal number of the run of digits at the first digit of the
// layer's name; -1 when the name has no digit.
int ParseLayerNumber(const zelLayer& layer);

class zelMovieClip {
public:
    static constexpr int32_t kButtonStoredValue = int32_t(0x80000000);

    zelMovieClip();
    virtual ~zelMovieClip();
    zelMovieClip(const zelMovieClip&) = delete;
    zelMovieClip& operator=(const zelMovieClip&) = delete;

    // int32 layer count and the layers; int32 current layer, stored value
    // 1, layer counter and stored value 2; a presence bool and the init-clip
    // actions; both value lists (int32 count and the values).
    virtual void WriteToBinStream(oBinStream& out) const;
    // Replaces the layers by those read, in the layout the keeper's version
    // picks. False, the stream failed, when it is damaged.
    virtual bool ReadFromBinStream(iBinStream& in);

    // Appends the layer, which gets this timeline and the layer counter as id.
    zelLayer* AddLayer(std::unique_ptr<zelLayer> layer);
    // Inserts the layer right before `existing`; AddLayer when that is null
    // or not in this timeline.
    zelLayer* InsertLayerBefore(const zelLayer* existing, std::unique_ptr<zelLayer> layer);
    // Inserts the layer among the masked layers below the layer named
    // "Mask Layer <mask number>", after the one with the smallest number
    // above the layer's own (or right after the mask layer), and returns it.
    // Without such a mask layer nothing is inserted, the layer stays with
    // the caller and the result is null.
    zelLayer* InsertMaskedLayer(std::unique_ptr<zelLayer>& layer, int maskNumber);
    // Unlinks the layer at the index; null past the end.
    std::unique_ptr<zelLayer> RemoveLayer(size_t index);
    // "Layer <n>", the layer counter advanced to n first.
    std::string NextLayerName();
    // The first layer of exactly that name, or null.
    zelLayer* FindLayer(std::string_view name) const;
    // The largest end frame of the layers, as a 16-bit value.
    uint16_t GetFrameCount() const;
    // A clip of a layer after the first that starts at the frame and starts
    // no sound; null when none does.
    zelFrameClip* FindSoundFreeKeyFrame(int frame) const;
    // The entries placed on the frame, the last layer's first: the first
    // layer is drawn on top.
    void GetDisplayList(std::vector<zelCharacter*>& out, int frame) const;
    void GetUsedComponents(std::vector<zelObj*>& components) const;
    // The tween analysis of every clip, layers in order, clips in frame
    // order; clips that an analysis splits off are not analysed again.
    void AnalyseFrameClips();
    // Appends where the object is placed; true when `out` holds any record.
    bool FindInstancesOf(const zelObj* object, std::vector<zelInstanceRecord>& out) const;
    // A deep copy with the current layer -1 and without the value lists.
    std::unique_ptr<zelMovieClip> Clone() const;

    const std::vector<std::unique_ptr<zelLayer>>& Layers() const { return layers_; }
    size_t LayerCount() const { return layers_.size(); }
    zelLayer* GetLayer(size_t index) const { return index < layers_.size() ? layers_[index].get() : nullptr; }

    // The index of the current layer, -1 for none.
    int32_t currentLayer = -1;
    // The number in the last layer name NextLayerName made.
    int32_t layerCounter = 0;
    // Kept, copied and streamed for the authoring writers; the model does
    // not read them.
    int32_t storedValue1 = 0;
    int32_t storedValue2 = 0;  // kButtonStoredValue for the timeline of a button
    // Streamed, not copied.
    std::vector<int32_t> storedList1;
    std::vector<int32_t> storedList2;
    // The sprite or button whose timeline this is; null for the movie's own.
    zelObj* owner = nullptr;
    // The initialisation actions of the timeline's symbol (kind 4).
    std::unique_ptr<zelAction> initClipActions;

private:
    enum class Layout { Current, V1_0, UpTo1_5, UpTo1_60 };
    static Layout ChooseLayout();
    // A new layer named as given, in this timeline, read from the stream.
    bool ReadLayers(iBinStream& in, const char* name);
    bool ReadDroppedNames(iBinStream& in);
    bool ReadActionsAndLists(iBinStream& in);
    zelLayer* Adopt(std::vector<std::unique_ptr<zelLayer>>::iterator at, std::unique_ptr<zelLayer> layer);

    std::vector<std::unique_ptr<zelLayer>> layers_;
};

} // namespace kvx
