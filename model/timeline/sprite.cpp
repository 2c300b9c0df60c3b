/*
 * Ties a timeline to a library object and copies, streams and queries the two together. Wherever a
 * sprite gets a new timeline, the timeline's owner is set to that sprite. Reading follows the
 * order of writing: object part, timeline, class name, flag bytes.
 */
#include "model/timeline/sprite.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>

namespace kvx {

zelSprite::zelSprite() : timeline_(std::make_unique<zelMovieClip>())
{
    type = GObjSprite;
    timeline_->owner = this;
}

zelSprite::~zelSprite() = default;

void zelSprite::WriteToBinStream(oBinStream& out) const
{
    zelObj::WriteToBinStream(out);
    timeline_->WriteToBinStream(out);
    out.WriteText(spriteClassName).WriteByte(flagBytes[0]).WriteByte(flagBytes[1]);
}

bool zelSprite::ReadFromBinStream(iBinStream& in)
{
    if (!zelObj::ReadFromBinStream(in)) return false;
    timeline_ = std::make_unique<zelMovieClip>();
    timeline_->owner = this;
    if (!timeline_->ReadFromBinStream(in)) {
        in.AddContext("sprite timeline");
        return false;
    }
    in.ReadText(spriteClassName).ReadByte(flagBytes[0]).ReadByte(flagBytes[1]);
    return in.Good();
}

int zelSprite::Copy(zelObj* target) const
{
    if (zelObj::Copy(target) < 0) return -1;
    auto* sprite = dynamic_cast<zelSprite*>(target);
    // A target that is no sprite has received just the zelObj part, which still counts as success.
    // Copying onto itself stops before the timeline would be replaced by its own clone.
    if (!sprite || sprite == this) return 1;
    sprite->timeline_ = timeline_->Clone();
    // The clone carried over this sprite as its owner.
    sprite->timeline_->owner = sprite;
    sprite->spriteClassName = spriteClassName;
    std::copy(std::begin(flagBytes), std::end(flagBytes), std::begin(sprite->flagBytes));
    return 1;
}

std::unique_ptr<zelObj> zelSprite::Clone() const
{
    auto copy = std::make_unique<zelSprite>();
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

void zelSprite::GetUsedComponents(std::vector<zelObj*>& components) const
{
    timeline_->GetUsedComponents(components);
}

} // namespace kvx
