#include "model/value/gradient.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint64_t kRecordBytes = 5;

} // namespace

void zelGradientRecord::WriteToBinStream(oBinStream& out) const
{
    color.WriteToBinStream(out);
    out.WriteByte(ratio);
}

bool zelGradientRecord::ReadFromBinStream(iBinStream& in)
{
    color.ReadFromBinStream(in);
    in.ReadByte(ratio);
    return in.Good();
}

std::unique_ptr<zelGradientRecord> zelGradientRecord::Clone() const
{
    return std::make_unique<zelGradientRecord>(ratio, color);
}

void zelGradient::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(int32_t(records.size()));
    for (const auto& record : records) record->WriteToBinStream(out);
    matrix.WriteToBinStream(out);
}

bool zelGradient::ReadFromBinStream(iBinStream& in)
{
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kRecordBytes, "gradient record")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<zelGradientRecord>();
        if (!record->ReadFromBinStream(in)) return false;
        records.push_back(std::move(record));
    }
    return matrix.ReadFromBinStream(in);
}

std::unique_ptr<zelGradient> zelGradient::Clone() const
{
    auto copy = std::make_unique<zelGradient>();
    for (const auto& record : records) copy->records.push_back(record->Clone());
    copy->matrix = matrix;
    copy->spreadMode = spreadMode;
    copy->interpolationMode = interpolationMode;
    copy->focalPoint = focalPoint;
    return copy;
}

bool zelGradient::HasAlpha() const
{
    return std::any_of(records.begin(), records.end(), [](const auto& r) { return r->color.a != 255; });
}

} // namespace kvx
