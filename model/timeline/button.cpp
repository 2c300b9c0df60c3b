/*
 * Keeps a button's states in a movie clip of its own, whose layers hold a one-frame clip per
 * state, and streams, copies and clones the whole. The button is the owner named by that clip, so
 * each copy of the states has to be given its new button. Clone is a Copy into a fresh button, and
 * StateLayer finds or makes the layer for a depth.
 */
#include "model/timeline/button.h"

#include "model/action/zel_action.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

namespace {

// Up, over, down and hit are frames 0 to 3.
constexpr int kStateCount = 4;

// A layer of one-frame clips at frames 0 to 3: the clip of frame 0 spans
// the gap before frame 1, or is the layer's first frame.
void AddStateClips(zelLayer& layer)
{
    for (int frame = 1; frame < kStateCount; ++frame)
        layer.SplitFrameClip(std::make_unique<zelFrameClip>(uint16_t(frame), 1), frame, true);
}

} // namespace

zelButton::zelButton() : states_(std::make_unique<zelMovieClip>())
{
    type = GObjButton;
    states_->owner = this;
    states_->storedValue2 = zelMovieClip::kButtonStoredValue;
    auto layer = std::make_unique<zelLayer>(states_->NextLayerName(), 1);
    AddStateClips(*layer);
    states_->AddLayer(std::move(layer));
}

zelButton::~zelButton() = default;

void zelButton::WriteToBinStream(oBinStream& out) const
{
    zelObj::WriteToBinStream(out);
    out.WriteBool(definedByButton2);
    states_->WriteToBinStream(out);
}

bool zelButton::ReadFromBinStream(iBinStream& in)
{
    if (!zelObj::ReadFromBinStream(in)) return false;
    in.ReadBool(definedByButton2);
    if (in.Failed()) return false;
    // The states follow the flag, in the order in which they were written; a failure here adds its
    // context to the stream.
    if (!states_->ReadFromBinStream(in)) {
        in.AddContext("button states");
        return false;
    }
    return true;
}

int zelButton::Copy(zelObj* target) const
{
    if (zelObj::Copy(target) < 0) return -1;
    auto* button = dynamic_cast<zelButton*>(target);
    // For a target that is no button, or is this one, the zelObj part is all that is copied, and
    // the result is still 1.
    if (!button || button == this) return 1;
    button->states_ = states_->Clone();
    button->states_->owner = button;
    button->actions = CloneAction(actions.get());
    button->definedByButton2 = definedByButton2;
    return 1;
}

std::unique_ptr<zelObj> zelButton::Clone() const
{
    auto copy = std::make_unique<zelButton>();
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

void zelButton::GetUsedComponents(std::vector<zelObj*>& components) const
{
    states_->GetUsedComponents(components);
}

zelLayer& zelButton::StateLayer(uint16_t depth)
{
    const std::string name = "Layer " + std::to_string(depth);
    // The name is the key, so records of equal depth share a layer: depth 3 looks for "Layer 3".
    if (zelLayer* layer = states_->FindLayer(name)) return *layer;
    auto layer = std::make_unique<zelLayer>(name);
    AddStateClips(*layer);
    return *states_->InsertLayerBefore(states_->GetLayer(0), std::move(layer));
}

} // namespace kvx
