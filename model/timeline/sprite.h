// A sprite symbol: a library object with a timeline of its own.
#pragma once

#include "model/object/zel_obj.h"
#include "model/timeline/movie_clip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

class zelSprite : public zelObj {
public:
    // An empty timeline owned by the sprite.
    zelSprite();
    ~zelSprite() override;

    // The zelObj part, the timeline, the class name and both flag bytes.
    void WriteToBinStream(oBinStream& out) const override;
    // Reads a new timeline in place of the sprite's.
    bool ReadFromBinStream(iBinStream& in) override;
    // A copy of the timeline (owned by the target), the class name and the flag bytes.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;
    // What the timeline places and starts.
    void GetUsedComponents(std::vector<zelObj*>& components) const override;

    zelMovieClip& Timeline() const { return *timeline_; }

    // Kept for the authoring writers besides the zelObj part's class name.
    std::string spriteClassName;
    uint8_t flagBytes[2] = {0, 0};

private:
    std::unique_ptr<zelMovieClip> timeline_;
};

} // namespace kvx
