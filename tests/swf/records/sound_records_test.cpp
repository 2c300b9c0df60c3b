/*
 * Checks the sound record readers and writers against exact bytes. The round-trip tables pair a
 * value with its body and hand the reader and writer to ExpectRoundTrips as lambdas. The later
 * tests call the functions directly for what those tables leave out: values too wide for their
 * field, stream heads and blocks, and bodies that end early. A reader given a short body still
 * returns a value, padded with zeros, so Overran() is what tells a cut body from a whole one.
 * Multi-byte fields are little-endian throughout.
 */
#include "swf/records/sound_records.h"

#include "swf/records/record_reader.h"

#include "round_trip.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using test::ByteVector;
using test::RoundTripCase;

SoundInfo WithSync(uint8_t sync)
{
    SoundInfo info;
    info.sync = sync;
    return info;
}

SoundInfo WithLoops(uint16_t count)
{
    SoundInfo info;
    info.loopCount = count;
    return info;
}

const ByteVector kPcm = {0x80, 0x81, 0x7F};
const ByteVector kMp3 = {0x40, 0x02, 0xFF, 0xFB};  // SeekSamples 576, then the frames

TEST(SoundRecordValues, DefineSoundRoundTrips)
{
    // The byte after the id packs the format: codec in the top four bits, rate in two, then one
    // bit each for 16-bit and stereo. The 32-bit sample count follows, so 0x10000 is written 0, 0,
    // 1, 0.
    test::ExpectRoundTrips<kvx::DefineSoundRecord>(
        {
            // 0000 00 0 0
            {"8-bit mono, 5.5 kHz, no data", 1, {7, {0, 0, false, false}, 0, {}}, {0x07, 0x00, 0x00, 0, 0, 0, 0}},
            // 0011 01 1 0
            {"uncompressed little-endian", 1, {7, {3, 1, true, false}, 3, kPcm},
             {0x07, 0x00, 0x36, 3, 0, 0, 0, 0x80, 0x81, 0x7F}},
            // 0010 11 1 1
            {"MP3, 44 kHz 16-bit stereo", 6, {0x1234, {2, 3, true, true}, 0x10000, kMp3},
             {0x34, 0x12, 0x2F, 0, 0, 1, 0, 0x40, 0x02, 0xFF, 0xFB}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadDefineSound(in); },
        [](FBitStream& out, const kvx::DefineSoundRecord& sound, uint8_t) { kvx::WriteDefineSound(out, sound); });
}

TEST(SoundRecordValues, SoundInfoRoundTrips)
{
    SoundInfo ranged;
    ranged.inPoint = 1;
    ranged.outPoint = 0x02000000;
    SoundInfo looped = WithSync(2);
    looped.loopCount = 3;
    looped.envelope = {{100, 0x8000, 0x4000}, {0xFFFFFFFF, 0, 0x7FFF}};
    SoundInfo silentEnvelope;
    // An envelope that is present but has no points still sets flag 0x08 and writes a count of 0.
    // An absent envelope writes neither.
    silentEnvelope.envelope.emplace();
    SoundInfo everything = WithSync(0xF);
    everything.inPoint = 5;
    everything.outPoint = 6;
    everything.loopCount = 7;
    everything.envelope = {{8, 9, 10}};

    // Sync fills the high four bits of the first byte; below it 0x01 marks an in point, 0x02 an
    // out point, 0x04 loops and 0x08 an envelope, and the fields follow in that order. For looped,
    // 0x20 + 0x08 + 0x04 gives 0x2C.
    test::ExpectRoundTrips<SoundInfo>(
        {
            {"no flags", 1, WithSync(0), {0x00}},
            // SyncStop and SyncNoMultiple.
            {"sync bits", 1, WithSync(3), {0x30}},
            {"in and out points", 1, ranged, {0x03, 1, 0, 0, 0, 0, 0, 0, 2}},
            {"loops and two envelope points", 1, looped,
             {0x2C, 3, 0, 2, 100, 0, 0, 0, 0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0x7F}},
            {"an envelope of no points", 1, silentEnvelope, {0x08, 0}},
            {"every field", 1, everything, {0xFF, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 1, 8, 0, 0, 0, 9, 0, 10, 0}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadSoundInfo(in); },
        [](FBitStream& out, const SoundInfo& value, uint8_t) { kvx::WriteSoundInfo(out, value); });

    test::ExpectRoundTrips<kvx::StartSoundRecord>(
        {{"start sound", 1, {9, ranged}, {9, 0, 0x03, 1, 0, 0, 0, 0, 0, 0, 2}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadStartSound(in); },
        [](FBitStream& out, const kvx::StartSoundRecord& value, uint8_t) { kvx::WriteStartSound(out, value); });
}

// The writer's fields are as wide as the format's: wider values saturate.
TEST(SoundRecordValues, WideFormatFields_AreWrittenAsAllOnes)
{
    FBitStream out;
    // 16 becomes 1111 and 4 becomes 11, so the byte is 1111 11 0 1 = 0xFD. Keeping just the low
    // bits would turn both into 0 and name another format.
    kvx::WriteSoundFormat(out, {16, 4, false, true});
    FBitStream info;
    kvx::WriteSoundInfo(info, WithSync(0x12));
    EXPECT_EQ(out.TakeBytes(), ByteVector{0xFD});
    EXPECT_EQ(info.TakeBytes(), ByteVector{0xF0});
}

TEST(SoundRecordValues, StreamHeads_HoldTheLatencyOfMp3Only)
{
    // The stream format's codec decides whether a latency is read: codec 2 has one, so its absence
    // overruns and reads as 0, while ADPCM ends after the sample count without overrunning.
    const struct {
        const char* name;
        ByteVector bytes;
        kvx::SoundStreamHeadRecord head;
        bool overran;
    } cases[] = {
        // Playback 0110 (reserved) 11 1 1; stream MP3 11 kHz 16-bit mono.
        {"MP3", {0x6F, 0x26, 0x40, 0x02, 0xFF, 0xFF}, {{6, 3, true, true}, {2, 1, true, false}, 576, 0xFFFF}, false},
        {"ADPCM", {0x00, 0x11, 0x2D, 0x07}, {{}, {1, 0, false, true}, 1837, {}}, false},
        {"MP3 without its latency", {0x00, 0x20, 0x40, 0x02}, {{}, {2, 0, false, false}, 576, 0}, true},
        {"empty", {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvx::RecordReader in(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(kvx::ReadSoundStreamHead(in) == c.head);
        EXPECT_EQ(in.Overran(), c.overran);
    }
}

// Reading-only kinds, and bodies that end early: fields past the end are
// zeros and an envelope stops at the end whatever its count says.
TEST(SoundRecordValues, ReadingOnlyAndCutBodies)
{
    const ByteVector block = {0x40, 0x02, 0x00, 0x00, 0xFF, 0xFB};
    kvx::RecordReader blockIn(block.data(), block.size());
    // The block's data is the whole body, its first four bytes included.
    EXPECT_TRUE(kvx::ReadSoundStreamBlock(blockIn) == kvx::SoundStreamBlockRecord{block});
    EXPECT_TRUE(blockIn.AtEnd());

    const ByteVector start2 = {'s', 'n', 'd', 0, 0x04, 2, 0};
    kvx::RecordReader start2In(start2.data(), start2.size());
    EXPECT_TRUE(kvx::ReadStartSound2(start2In) == (kvx::StartSound2Record{"snd", WithLoops(2)}));
    EXPECT_TRUE(start2In.AtEnd() && !start2In.Overran());

    // Five points claimed; one and three bytes are there.
    const ByteVector cutEnvelope = {0x08, 5, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0, 0};
    kvx::RecordReader envelopeIn(cutEnvelope.data(), cutEnvelope.size());
    const SoundInfo info = kvx::ReadSoundInfo(envelopeIn);
    // The second point gets 4 from the three bytes left and zeros for the rest; the other three
    // claimed points are not added.
    EXPECT_EQ(info.envelope, (std::vector<SoundEnvelopePoint>{{1, 2, 3}, {4, 0, 0}}));

    const ByteVector cutSound = {0x07, 0x00, 0x2F, 0x10};
    kvx::RecordReader soundIn(cutSound.data(), cutSound.size());
    const kvx::DefineSoundRecord sound = kvx::ReadDefineSound(soundIn);
    // One of the count's four bytes is there, so it reads as 0x10.
    EXPECT_TRUE(sound == (kvx::DefineSoundRecord{7, {2, 3, true, true}, 0x10, {}}));
    EXPECT_TRUE(soundIn.Overran());
}

} // namespace

} // namespace kvx
