/*
 * Streams and clones one placement; matrix, colour transform and ratio are read in the order in
 * which they are written, while filters travel only with Clone.
 */
#include "model/timeline/character.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

zelCharacter::~zelCharacter() = default;

void zelCharacter::WriteToBinStream(oBinStream& out) const
{
    matrix.WriteToBinStream(out);
    cxform.WriteToBinStream(out);
    out.WriteInt16(ratio);
}

bool zelCharacter::ReadFromBinStream(iBinStream& in)
{
    matrix.ReadFromBinStream(in);
    cxform.ReadFromBinStream(in);
    in.ReadInt16(ratio);
    return in.Good();
}

std::unique_ptr<zelCharacter> zelCharacter::Clone() const
{
    auto copy = std::make_unique<zelCharacter>();
    copy->matrix = matrix;
    copy->cxform = cxform;
    copy->ratio = ratio;
    // The copy still names the old key, so whoever puts it into another key must set the owner.
    copy->owner = owner;
    for (const auto& filter : filters)
        if (filter) copy->filters.push_back(filter->Clone());
    return copy;
}

} // namespace kvx
