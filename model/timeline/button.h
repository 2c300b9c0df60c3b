// A button: the timeline of its four states (frames 0 to 3 of its layers
// are up, over, down and hit) and the actions of its condition records. It
// parses its own DefineButton or DefineButton2 tag from the kept bytes.
#pragma once

#include "model/object/zel_obj.h"
#include "model/timeline/movie_clip.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kvx {

class zelAction;

} // namespace kvx
namespace kvx {
struct ButtonRecord;
}

namespace kvx {

class zelButton : public zelObj {
public:
    // A states timeline owned by the button with the layer "Layer 1" of
    // four one-frame clips.
    zelButton();
    ~zelButton() override;

    // The zelObj part, the DefineButton2 flag and the states timeline; the
    // actions are not stored.
    void WriteToBinStream(oBinStream& out) const override;
    bool ReadFromBinStream(iBinStream& in) override;
    // Copies of the states (owned by the target) and of the actions, and the flag.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;
    // What the states place and start.
    void GetUsedComponents(std::vector<zelObj*>& components) const override;

    // Places the button records of the kept DefineButton (7) or
    // DefineButton2 (34) tag on the state layers of their depths and keeps
    // each condition's actions, made for the movie's SWF version. Returns
    // the tag code; another code parses nothing. Nothing is read past the
    // tag's body.
    uint32_t ParseFromSwf(int swfVersion);

    zelMovieClip& States() const { return *states_; }

    // Kind 2: one raw block per condition record, its conditions as the event flags.
    std::unique_ptr<zelAction> actions;
    bool definedByButton2 = false;

private:
    void PlaceRecord(const kvx::ButtonRecord& record, bool withColorTransform);
    // The layer "Layer <depth>", made with its four state clips in front of
    // the others when the states have none.
    zelLayer& StateLayer(uint16_t depth);
    void AddConditionActions(uint32_t conditions, std::span<const uint8_t> bytes, int swfVersion);

    std::unique_ptr<zelMovieClip> states_;
};

} // namespace kvx
