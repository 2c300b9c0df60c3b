// The sound component's stream: the current layout and the older ones.
#include "model/sound/sound.h"

#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

// The stream holds no field names, so this order must match the Current layout in
// ReadFromBinStream value for value. The preview is not written.
void zelSound::WriteToBinStream(oBinStream& out) const
{
    zelComponent::WriteToBinStream(out);
    out.WriteBytes(data_);
    out.WriteByte(format).WriteDouble(duration);
    out.WriteUInt32(sampleCount).WriteByte(sizeByte).WriteByte(typeByte).WriteByte(rateCode);
    out.WriteUInt16(bitRate);
    out.WriteByte(settingByte).WriteByte(outputStereo).WriteByte(outputRateCode);
    out.WriteUInt16(outputBitRate);
    out.WriteBytes(waveform_);
    out.WriteText(fileName);
    out.WriteByte(keepSource);
}

// The tests run from the oldest version up, each taking what the earlier ones left. 1.0 must come
// before the 1.60 test, which would also match it.
zelSound::Layout zelSound::ChooseLayout()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    if (keeper.AtCurrentVersion()) return Layout::Current;
    if (keeper.CompareVersion(1, 0) == 0) return Layout::V1_0;
    if (keeper.CompareVersion(1, 60) <= 0) return Layout::UpTo1_60;
    if (keeper.CompareVersion(1, 61) <= 0) return Layout::UpTo1_61;
    if (keeper.CompareVersion(2, 1) <= 0) return Layout::UpTo2_1;
    return Layout::Current;
}

bool zelSound::ReadFromBinStream(iBinStream& in)
{
    if (!zelComponent::ReadFromBinStream(in)) return false;
    const Layout layout = ChooseLayout();
    in.ReadBlob(data_).ReadByte(format).ReadDouble(duration);
    // Cleared before the first failure return, so display values of the previous sound never stay
    // beside newly read data.
    waveform_.clear();
    preview_.clear();
    if (in.Failed()) return false;
    // This layout ends after the duration; reading on would take bytes of whatever follows the
    // sound.
    if (layout == Layout::V1_0) {
        ComputeDuration();
        BuildWaveform();
        return true;
    }
    in.ReadUInt32(sampleCount).ReadByte(sizeByte).ReadByte(typeByte).ReadByte(rateCode);
    // The 1.60 and 1.61 layouts have no bit rate here. Reading one would shift the later fields by
    // two bytes.
    const bool withBitRate = layout == Layout::Current || layout == Layout::UpTo2_1;
    if (withBitRate) in.ReadUInt16(bitRate);
    if (in.Failed()) return false;
    if (sampleCount == 0) ComputeDuration();
    if (layout == Layout::UpTo1_60) {
        BuildWaveform();
        return true;
    }
    in.ReadByte(settingByte).ReadByte(outputStereo).ReadByte(outputRateCode);
    // The 2.1 layout has the first bit rate but not this one, and still ends with the file name.
    if (layout == Layout::Current) in.ReadUInt16(outputBitRate);
    in.ReadBlob(waveform_);
    if (layout != Layout::UpTo1_61) in.ReadText(fileName).ReadByte(keepSource);
    return in.Good();
}

} // namespace kvx
