// The kit's movies of bitmaps, sounds and video.
#include "kit_writer.h"
#include "movie_kit.h"

#include "model/sound/mp3_codec.h"
#include "support/media_records.h"
#include "support/swf_fixture_builder.h"
#include "swf/codec/jpeg_encoder.h"
#include "swf/records/tag_code.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/fill_styles.h"
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"
#include "swf/write/place_object.h"
#include "swf/write/sound_tags.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kvx {

namespace test::kit {

namespace {

// Side of the kit's pictures in pixels. At 8 the colour sums below stay within a byte (7 * 32 =
// 224, 63 * 4 = 252), and a row of one-byte indexes needs no padding.
constexpr uint32_t kSide = 8;

// Red grows with x and green with y, so a flipped or transposed picture shows; 3 bytes a pixel,
// 192 in all.
std::vector<uint8_t> GradientRgb()
{
    std::vector<uint8_t> rgb;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) rgb.insert(rgb.end(), {uint8_t(x * 32), uint8_t(y * 32), 128});
    return rgb;
}

std::vector<uint8_t> Jpeg()
{
    std::vector<uint8_t> jpeg;
    std::string error;
    if (!EncodeRgbAsJpeg(jpeg, GradientRgb(), kSide, kSide, 80, &error)) throw std::runtime_error("kit JPEG: " + error);
    return jpeg;
}

// A 440 Hz tone with a peak of 12000, well inside 16 bits; at 11,025 Hz one wave takes about 25
// samples.
std::vector<int16_t> Sine(uint32_t rate, uint32_t count)
{
    std::vector<int16_t> samples(count);
    for (uint32_t i = 0; i < count; ++i)
        samples[i] = int16_t(std::lround(12000 * std::sin(2 * std::numbers::pi * 440 * i / rate)));
    return samples;
}

std::vector<uint8_t> LittleEndian(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    // The low byte goes first; -2 is 0xFFFE and becomes FE FF.
    for (const int16_t s : samples) bytes.insert(bytes.end(), {uint8_t(s), uint8_t(uint16_t(s) >> 8)});
    return bytes;
}

// DefineSound's MP3 data: the seek samples, then the frames.
std::vector<uint8_t> Mp3SoundData(const std::vector<int16_t>& samples, uint32_t rate)
{
    Mp3Encoder encoder;
    if (!encoder.Open(int(rate), int(rate), false, 32)) throw std::runtime_error("kit MP3: libmp3lame refuses");
    std::vector<uint8_t> data = {0, 0};
    std::vector<uint8_t> made;
    // Feeds the encoder at most one frame's samples a call; the last piece may be shorter.
    for (size_t at = 0; at < samples.size(); at += Mp3Decoder::kFrameSamples) {
        const size_t count = std::min(Mp3Decoder::kFrameSamples, samples.size() - at);
        if (!encoder.Encode(samples.data() + at, samples.data() + at, count, made))
            throw std::runtime_error("kit MP3: encoding failed");
        data.insert(data.end(), made.begin(), made.end());
    }
    // The encoder holds back samples between calls, so without the flush the end of the sound
    // would be missing.
    if (!encoder.Flush(made)) throw std::runtime_error("kit MP3: flush failed");
    data.insert(data.end(), made.begin(), made.end());
    return data;
}

// Defines a sound and starts it in the same frame. The definition is added first, as the start tag
// needs the id that Add returns.
uint16_t AddSound(FMovieWriter& writer, uint8_t format, uint8_t rate, uint32_t count, std::vector<uint8_t> data)
{
    auto sound = std::make_unique<FDTDefineSound>(writer);
    sound->SetFormat(format, rate, true, false);
    sound->SetSamples(count, std::move(data));
    const uint16_t id = Add(writer, std::move(sound));
    writer.AddTag(std::make_unique<FCTStartSound>(id, FSoundInfo::Params{}));
    return id;
}

} // namespace

// One frame that defines four bitmaps and places none: a JPEG, a JPEG with alpha, a palette
// picture and a 32-bit one.
Movie Bitmaps()
{
    FMovieWriter writer;
    const std::vector<uint8_t> jpeg = Jpeg();
    writer.AddTag(std::make_unique<FDTDefineBitsJPEG2>(writer, jpeg, true));
    // One alpha byte a pixel, about half opaque. The format keeps this plane compressed apart from
    // the JPEG data, hence Deflate.
    const std::vector<uint8_t> alpha(kSide * kSide, 0x80);
    writer.AddTag(std::make_unique<FDTDefineBitsJPEG3>(writer, jpeg, Deflate(alpha)));
    // Four colours, one index a pixel, rows already a multiple of 4 bytes.
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::vector<uint8_t> indexes(kSide * kSide);
    // The indexes run 0, 1, 2, 3 and repeat; as 8 is a multiple of 4, every row is the same and
    // the picture shows upright stripes.
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = uint8_t(i % 4);
    writer.AddTag(std::make_unique<FDTDefineBitsLosslessBase>(writer, 3, kSide, kSide, palette, 4, indexes));
    std::vector<uint8_t> argb;
    // Alpha comes first, then red, green and blue. Red climbs from 0 to 252 while blue falls from
    // 255 to 3, and full alpha leaves the colours the same whether premultiplied or not.
    for (uint32_t i = 0; i < kSide * kSide; ++i) argb.insert(argb.end(), {255, uint8_t(i * 4), 0, uint8_t(255 - i * 4)});
    writer.AddTag(std::make_unique<FDTDefineBitsLossless2>(writer, 5, kSide, kSide, std::span<const uint8_t>(), 0, argb));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

// One shape is filled with bitmap 0, and each frame defines another plain picture under that id.
// The shape is written once, before any of the pictures, so what it shows depends on which picture
// holds id 0 at that frame.
Movie PicturesUnderIdZero()
{
    FMovieWriter writer;
    constexpr int32_t kSquare = 2000;
    // 2000 / 8 = 250 units for each bitmap pixel, so the picture covers the square exactly once.
    // The matrix takes it as 16.16 fixed point, and 250 << 16 still fits in 32 bits.
    constexpr int32_t kTexel = kSquare / int32_t(kSide);
    auto shape = std::make_unique<FDTDefineShape>(writer, FRect(0, 0, kSquare, kSquare));
    shape->AddFillStyle(
        std::make_unique<FFillStyleBitmap>(false, 0, FMatrix(true, kTexel << 16, kTexel << 16, false, 0, 0, 0, 0)));
    shape->FinishStyles();
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, true, false, false, 0, 0, 0, 1, 0, nullptr,
                                                         nullptr));
    // From the origin through (2000, 0), (2000, 2000) and (0, 2000) back to (0, 0): the outline
    // must close for the fill to be bounded.
    for (const auto& [dx, dy] : {std::pair{kSquare, 0}, {0, kSquare}, {-kSquare, 0}, {0, -kSquare}})
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(dx, dy));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    const uint16_t shapeId = Add(writer, std::move(shape));
    bool first = true;
    for (const uint32_t colour : kPicturesUnderIdZero) {
        if (!first) {
            // The shape leaves depth 1 before character 0 is freed, and both happen before the id
            // is defined again. The first frame has nothing to undo.
            writer.AddTag(Block(writer, TagCode::RemoveObject, Bytes().U16(shapeId).U16(1)));
            writer.AddTag(Block(writer, TagCode::FreeCharacter, Bytes().U16(0)));
        }
        first = false;
        std::vector<uint8_t> rgb;
        for (uint32_t i = 0; i < kSide * kSide; ++i)
            rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        std::vector<uint8_t> jpeg;
        std::string error;
        if (!EncodeRgbAsJpeg(jpeg, rgb, kSide, kSide, 90, &error)) throw std::runtime_error("kit JPEG: " + error);
        // The body is put together by hand so that its id can be 0.
        writer.AddTag(Block(writer, TagCode::DefineBitsJpeg2, Bytes().U16(0).Raw(jpeg)));
        writer.AddTag(Place(1, shapeId, Translation(1000, 1000)));
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

// Both sounds start in the single frame: a quarter second of MP3 at 22,050 Hz (5512 samples), then
// 1000 uncompressed samples at 11,025 Hz, about 91 ms.
Movie EventSounds()
{
    FMovieWriter writer;
    constexpr uint32_t kMp3Rate = 22050;
    const std::vector<int16_t> sine = Sine(kMp3Rate, kMp3Rate / 4);
    AddSound(writer, 2, 2, uint32_t(sine.size()), Mp3SoundData(sine, kMp3Rate));
    const std::vector<int16_t> pcm = Sine(11025, 1000);
    AddSound(writer, 3, 1, uint32_t(pcm.size()), LittleEndian(pcm));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

Movie StreamSound()
{
    FMovieWriter writer;
    // 11,025 Hz at 12 frames a second: about 919 samples a frame.
    constexpr uint16_t kPerFrame = 919;
    // Format 3, rate 1, 16 bits, mono: 0x30 + 0x04 + 0x02 = 0x36. As the format is not MP3, the
    // head gets no latency field.
    const uint8_t format = SoundFormatByte(3, 1, true, false);
    writer.AddTag(Block(writer, TagCode::SoundStreamHead2, StreamHeadBody(format, format, kPerFrame)));
    for (int frame = 0; frame < 3; ++frame) {
        // Each block starts the tone afresh, so the three hold the same 1838 bytes and the wave
        // jumps between frames. The block stands before its ShowFrame to belong to that frame.
        writer.AddTag(Block(writer, TagCode::SoundStreamBlock, LittleEndian(Sine(11025, kPerFrame))));
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

Movie VideoStream()
{
    FMovieWriter writer;
    // The stream's body is written by hand, so its id is taken from the writer here and used for
    // the definition, the placing and the frames.
    const uint16_t id = writer.NextCharacterId();
    writer.AddTag(Block(writer, TagCode::DefineVideoStream, VideoStreamBody(id, 3, 16, 16, 0, 4)));
    for (uint16_t frame = 0; frame < 3; ++frame) {
        // The stream is placed once; the later frames only bring new packets, told apart by their
        // last byte.
        if (frame == 0) writer.AddTag(Place(1, id, Translation(0, 0)));
        // VP6 frames start with the horizontal and vertical adjustment byte.
        writer.AddTag(Block(writer, TagCode::VideoFrame, VideoFrameBody(id, frame, {0x00, 0x42, uint8_t(frame)})));
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

// The same kind of stream under id 0, placed at depth 2 above a red rectangle at depth 1, so a
// reader that takes 0 for "no character" loses the video but keeps the rectangle.
Movie VideoStreamOfIdZero()
{
    FMovieWriter writer;
    const uint16_t rectangle = AddRectangle(writer, 100, 50, FColor(255, 0, 0));
    writer.AddTag(Block(writer, TagCode::DefineVideoStream, VideoStreamBody(0, 3, 16, 16, 0, 4)));
    writer.AddTag(Place(1, rectangle, Translation(0, 0)));
    for (uint16_t frame = 0; frame < 3; ++frame) {
        // The tag is built directly because the character it places is 0, which the kit's motions
        // pass to Place for moving what is already there.
        if (frame == 0)
            writer.AddTag(std::make_unique<FCTPlaceObject2>(false, false, true, false, 2, 0, Translation(0, 0),
                                                            std::nullopt, 0, std::nullopt, 0));
        writer.AddTag(Block(writer, TagCode::VideoFrame, VideoFrameBody(0, frame, {0x00, 0x42, uint8_t(frame)})));
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

} // namespace test::kit

} // namespace kvx
