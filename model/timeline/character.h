// One placement of a placed instance on one frame (or on every frame of a
// key in shared mode): matrix, colour transform, ratio and display filters.
#pragma once

#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "swf/records/filters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;
class zelCharacterKey;

class zelCharacter {
public:
    // Identity matrix and colour transform, ratio 0, no filters, no owner.
    zelCharacter() = default;
    virtual ~zelCharacter();
    zelCharacter(const zelCharacter&) = delete;
    zelCharacter& operator=(const zelCharacter&) = delete;

    // Matrix, colour transform, int16 ratio; filters are not stored.
    virtual void WriteToBinStream(oBinStream& out) const;
    virtual bool ReadFromBinStream(iBinStream& in);
    // The same matrix, colour transform, ratio and owner, and copies of the filters.
    std::unique_ptr<zelCharacter> Clone() const;

    zelMatrix matrix;
    zelCxform cxform;
    int16_t ratio = 0;  // the morph ratio or video frame
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    zelCharacterKey* owner = nullptr;  // the key that holds the entry
};

} // namespace kvx
