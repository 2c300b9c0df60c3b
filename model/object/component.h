// The base of the library components: images, sounds, fonts, videos and
// actions. It streams, copies and reports used components exactly as
// zelObj does.
#pragma once

#include "model/object/zel_obj.h"

namespace kvx {

class zelComponent : public zelObj {
public:
    zelComponent() = default;
    std::unique_ptr<zelObj> Clone() const override;
};

} // namespace kvx
