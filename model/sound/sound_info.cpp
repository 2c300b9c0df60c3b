/*
 * Turns a sound's volume effect into levels for single samples, and copies and streams the
 * settings behind it. An effect or the custom points become a point list, which PrepareEnvelope
 * extends with a closing point and slopes in a working copy; ApplyEnvelope then interpolates in
 * that copy. Because copying and reading do not carry the working copy over, PrepareEnvelope has
 * to run after either and before samples are scaled. Positions depend on the total length, which
 * is asked of the owning instance.
 */
#include "model/sound/sound_info.h"

#include "model/object/data_keeper.h"
#include "model/sound/sound_instance.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>
#include <cmath>

namespace kvx {

void zelSoundEnvelope::WriteToBinStream(oBinStream& out) const
{
    out.WriteUInt32(position).WriteUInt16(leftLevel).WriteUInt16(rightLevel);
}

void zelSoundEnvelope::ReadFromBinStream(iBinStream& in)
{
    in.ReadUInt32(position).ReadUInt16(leftLevel).ReadUInt16(rightLevel);
    leftSlope = rightSlope = 0;
}

zelSoundInfo& zelSoundInfo::operator=(const zelSoundInfo& other)
{
    if (this != &other) other.CopyTo(*this);
    return *this;
}

void zelSoundInfo::CopyTo(zelSoundInfo& target) const
{
    // The copy still points at the source's owner, so a caller that gives it to another instance
    // must set the owner afterwards.
    target.owner = owner;
    target.flags = flags;
    target.inPoint = inPoint;
    target.outPoint = outPoint;
    target.loopCount = loopCount;
    target.effect = effect;
    target.customPoints = customPoints;
}

uint32_t zelSoundInfo::TotalSamples44k() const
{
    return owner ? owner->GetTotalSamples44k() : 0;
}

size_t zelSoundInfo::BuildEnvelope(Envelope& points) const
{
    constexpr uint16_t full = zelSoundEnvelope::kFullLevel;
    const uint32_t total = TotalSamples44k();
    auto set = [&](size_t i, uint32_t position, uint16_t left, uint16_t right) {
        points[i] = zelSoundEnvelope{};
        points[i].position = position;
        points[i].leftLevel = left;
        points[i].rightLevel = right;
    };
    switch (effect) {
    case SoundEffectLeftChannel: set(0, 0, full, 0); return 1;
    case SoundEffectRightChannel: set(0, 0, 0, full); return 1;
    case SoundEffectFadeLeftToRight:
        set(0, 0, full, 0);
        set(1, total, 0, full);
        return 2;
    case SoundEffectFadeRightToLeft:
        set(0, 0, 0, full);
        set(1, total, full, 0);
        return 2;
    // Rises over the first quarter: with a total of 44100 full level is reached at 11025, and the
    // closing point then holds it.
    case SoundEffectFadeIn:
        set(0, 0, 0, 0);
        set(1, total / 4, full, full);
        return 2;
    // Falls over the last quarter: with a total of 44100 it starts at 33075. Samples before the
    // first point pass unchanged, which equals full level.
    case SoundEffectFadeOut:
        set(0, total - total / 4, full, full);
        set(1, total, 0, 0);
        return 2;
    case SoundEffectCustom: {
        const size_t count = std::min(customPoints.size(), kMaxPoints);
        for (size_t i = 0; i < count; ++i) {
            const zelSoundEnvelope& point = customPoints[i];
            set(i, point.position, point.leftLevel, point.rightLevel);
        }
        return count;
    }
    default: return 0;
    }
}

void zelSoundInfo::PrepareEnvelope()
{
    Envelope points{};
    const size_t n = BuildEnvelope(points);
    workingCount_ = n;
    // Any older working envelope stays allocated, but a count of 0 makes ApplyEnvelope ignore it.
    if (n == 0) return;
    if (!working_) working_ = std::make_unique<Envelope>();
    Envelope& working = *working_;
    working = points;
    // The closing point repeats the last levels. Its index is at most 255, the extra slot of the
    // array.
    working[n] = working[n - 1];
    working[n].position = TotalSamples44k();
    working[n].leftSlope = working[n].rightSlope = 0;
    for (size_t k = 0; k < n; ++k) {
        zelSoundEnvelope& point = working[k];
        const zelSoundEnvelope& next = working[k + 1];
        // Guards the division and the unsigned subtraction below. A fade out meets this case, as
        // its last point and the closing point share one position.
        if (next.position <= point.position) {
            point.leftSlope = point.rightSlope = 0;
            continue;
        }
        const float span = float(next.position - point.position);
        point.leftSlope = (float(next.leftLevel) - float(point.leftLevel)) / span;
        point.rightSlope = (float(next.rightLevel) - float(point.rightLevel)) / span;
    }
}

int16_t zelSoundInfo::ApplyEnvelope(int16_t sample, uint32_t position, int channel) const
{
    if (workingCount_ == 0 || position < (*working_)[0].position) return sample;
    const Envelope& working = *working_;
    // Advances to the last point reached, at most the closing one, whose zero slopes hold the
    // level beyond the end.
    size_t k = 0;
    while (k < workingCount_ && working[k + 1].position <= position) ++k;
    const zelSoundEnvelope& point = working[k];
    const bool left = channel == 0;
    const float level = float(left ? point.leftLevel : point.rightLevel) +
                        (left ? point.leftSlope : point.rightSlope) * float(position - point.position);
    // In a fade in up to 11025, position 5512 has a level of about 16382, so a sample of 10000
    // becomes 4999.
    const double scaled = std::trunc(double(sample) * double(level) / zelSoundEnvelope::kFullLevel);
    // Custom levels can reach 65535, nearly twice full: 20000 would become 39999 and is clipped to
    // 32767.
    return int16_t(std::clamp(scaled, -32768.0, 32767.0));
}

void zelSoundInfo::WriteToBinStream(oBinStream& out) const
{
    // The limit of 255 also lets the count fit its single byte.
    const size_t count = std::min(customPoints.size(), kMaxPoints);
    out.WriteByte(flags).WriteUInt32(inPoint).WriteUInt32(outPoint).WriteUInt16(loopCount);
    out.WriteByte(effect).WriteByte(uint8_t(count));
    for (size_t i = 0; i < count; ++i) customPoints[i].WriteToBinStream(out);
}

bool zelSoundInfo::ReadFromBinStream(iBinStream& in)
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    const bool withEffect = keeper.AtCurrentVersion() || keeper.CompareVersion(1, 61) > 0;
    in.ReadByte(flags).ReadUInt32(inPoint).ReadUInt32(outPoint).ReadUInt16(loopCount);
    if (withEffect) in.ReadByte(effect);
    uint8_t count = 0;
    in.ReadByte(count);
    // A streamed point takes 8 bytes: four for the position and two for each level. A refused
    // count returns before the custom points are replaced.
    if (!in.CheckCount(count, 8, "sound envelope points")) return false;
    customPoints.assign(count, zelSoundEnvelope{});
    for (zelSoundEnvelope& point : customPoints) point.ReadFromBinStream(in);
    if (!withEffect) effect = count > 0 ? SoundEffectCustom : SoundEffectNone;
    // Slopes prepared from the old values no longer apply; until the next PrepareEnvelope, samples
    // pass unchanged.
    workingCount_ = 0;
    return in.Good();
}

} // namespace kvx
