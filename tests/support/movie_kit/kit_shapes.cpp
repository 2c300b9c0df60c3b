// The kit's movies of shapes, motions, masks, morph shapes and filters.
#include "kit_writer.h"
#include "movie_kit.h"

#include "support/swf_fixture_builder.h"
#include "swf/records/bit_stream.h"
#include "swf/records/morph_shape.h"
#include "swf/records/tag_code.h"
#include "swf/write/sprite_tag.h"

#include "swf/write/place_object.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace kvx {

namespace test::kit {

namespace {

constexpr int kMotionFrames = 10;
constexpr double kRadius = 4000;

// Divides by the 9 steps between 10 frames, so frame 0 is at 0 degrees, each frame adds 10 and
// frame 9 is at exactly 90.
double QuarterTurn(int frame) { return std::numbers::pi / 2 * frame / (kMotionFrames - 1); }

// A sprite placing the shape at depth 1 at each point, one point a frame.
Movie Motion(int32_t (*x)(int), int32_t (*y)(int))
{
    FMovieWriter writer;
    const uint16_t shape = AddRectangle(writer, 2000, 1000, FColor(255, 0, 0));
    auto sprite = std::make_unique<FDTSprite>(writer);
    for (int frame = 0; frame < kMotionFrames; ++frame) {
        // Only the first frame names the shape; the others pass 0 and give the object at depth 1 a
        // new position.
        sprite->AddTag(Place(1, frame == 0 ? shape : 0, Translation(x(frame), y(frame))));
        sprite->AddTag(ShowFrame());
    }
    return PlacedOnce(writer, Add(writer, std::move(sprite)), 0, 0);
}

// 16.16 fixed point: 5 becomes 0x00050000. Going through int32_t keeps negative values in two's
// complement.
ByteVector Fixed16(double value) { return Bytes().U32(uint32_t(int32_t(std::lround(value * 65536)))); }
// 8.8 fixed point: 1 becomes 0x0100.
ByteVector Fixed8(double value) { return Bytes().U16(uint16_t(int16_t(std::lround(value * 256)))); }
ByteVector Float32(float value)
{
    uint32_t bits;
    // Copies the float's bits unchanged: 1.0 is stored as 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    return Bytes().U32(bits);
}

// Blur, angle, distance, strength and the flags shared by several kinds.
Bytes& Shadowlike(Bytes& body, bool angled, uint8_t flags)
{
    body.Raw(Fixed16(5)).Raw(Fixed16(5));
    // 0.785398 is 45 degrees in radians. A glow has neither angle nor distance, and writing them
    // would shift every field after them.
    if (angled) body.Raw(Fixed16(0.785398)).Raw(Fixed16(4));
    return body.Raw(Fixed8(1)).U8(flags);
}

ByteVector FilterList()
{
    Bytes list;
    // The count must match the filters below. Each starts with its kind; the calls inside
    // Shadowlike's argument append kind and colours to the list first, then Shadowlike adds the
    // shared fields.
    list.U8(8);
    // 0 drop shadow, 1 blur, 2 glow, 3 bevel
    Shadowlike(list.U8(0).U32(0x80000000), true, 0x21);
    // The number of passes sits in the upper five bits: 2 << 3 is two passes.
    list.U8(1).Raw(Fixed16(4)).Raw(Fixed16(4)).U8(2 << 3);
    Shadowlike(list.U8(2).U32(0xFF0000FF), false, 0x21);
    Shadowlike(list.U8(3).U32(0xFF000000).U32(0xFFFFFFFF), true, 0x31);
    // 4 gradient glow: two entries
    Shadowlike(list.U8(4).U8(2).U32(0xFFFFFFFF).U32(0x00FF0000).U8(0).U8(255), true, 0x21);
    // 5 convolution: a 3 x 3 sharpen
    list.U8(5).U8(3).U8(3).Raw(Float32(1)).Raw(Float32(0));
    // The weights add up to 1 (5 - 4) and the divisor is 1, so areas of one colour stay as they
    // are.
    for (const float weight : {0.f, -1.f, 0.f, -1.f, 5.f, -1.f, 0.f, -1.f, 0.f}) list.Raw(Float32(weight));
    list.U32(0).U8(0x02);
    // 6 colour matrix: the identity
    list.U8(6);
    // Four rows of five: entries 0, 6, 12 and 18 are the diagonal.
    for (int i = 0; i < 20; ++i) list.Raw(Float32(i % 6 == 0 ? 1.f : 0.f));
    // 7 gradient bevel
    Shadowlike(list.U8(7).U8(2).U32(0xFFFFFFFF).U32(0xFF000000).U8(0).U8(255), true, 0x31);
    return list;
}

} // namespace

Movie OneRectangle()
{
    FMovieWriter writer;
    return PlacedOnce(writer, AddRectangle(writer, 2000, 1000, FColor(255, 0, 0)), 1000, 1000);
}

// Each rectangle is a character of its own at a depth of its own, from 1 up, so count must stay
// within 16 bits.
Movie ManyRectangles(int count)
{
    FMovieWriter writer;
    for (int i = 0; i < count; ++i) {
        // Widths repeat after 50 and heights after 37, which share no factor, so a pair of sizes
        // returns only after 1850 rectangles.
        const uint16_t id = AddRectangle(writer, 200 + 20 * (i % 50), 200 + 20 * (i % 37),
                                         FColor(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29)));
        writer.AddTag(Place(uint16_t(i + 1), id, Translation(i * 37 % 10000, i * 53 % 7000)));
    }
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

Movie LinearMotion()
{
    // Equal steps on a straight line, ending at (1800, 900) on frame 9.
    return Motion([](int frame) { return 200 * frame; }, [](int frame) { return 100 * frame; });
}

Movie CurvedMotion()
{
    // A quarter circle from (4000, 0) to (0, 4000), rounded to whole units. The lambdas capture
    // nothing, which lets them pass as Motion's function pointers.
    return Motion([](int frame) { return int32_t(std::lround(kRadius * std::cos(QuarterTurn(frame)))); },
                  [](int frame) { return int32_t(std::lround(kRadius * std::sin(QuarterTurn(frame)))); });
}

Movie MovingSquare()
{
    FMovieWriter writer;
    const uint16_t square = AddRectangle(writer, 400, 400, FColor(255, 0, 0));
    for (int frame = 0; frame < 3; ++frame) {
        // x is 1000, 3000 and 5000; the steps are wider than the 400-unit square, so no two
        // positions overlap.
        writer.AddTag(Place(1, frame == 0 ? square : 0, Translation(1000 + 2000 * frame, 3800)));
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

Movie MaskWithTwoLayers()
{
    FMovieWriter writer;
    const uint16_t mask = AddRectangle(writer, 3000, 3000, FColor(0, 0, 0));
    const uint16_t first = AddRectangle(writer, 4000, 1000, FColor(255, 0, 0));
    const uint16_t second = AddRectangle(writer, 1000, 4000, FColor(0, 0, 255));
    // Clip depth 3 makes this shape a mask for depths 2 and 3, so both layers fall under it.
    writer.AddTag(Place(1, mask, Translation(500, 500), 3));
    writer.AddTag(Place(2, first, Translation(0, 1500)));
    writer.AddTag(Place(3, second, Translation(1500, 0)));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

Movie MorphShape()
{
    FMovieWriter writer;
    const uint16_t morph = AddSquareMorph(writer);
    // The ratio runs from 0 to 65535, so 0x8000 shows the morph about halfway.
    writer.AddTag(std::make_unique<FCTPlaceObject2>(false, true, true, false, 1, morph, Translation(0, 0),
                                                    std::nullopt, 0x8000, std::nullopt, 0));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

Movie AllFilters()
{
    FMovieWriter writer;
    const uint16_t shape = AddRectangle(writer, 2000, 1000, FColor(255, 0, 0));
    // Has-character and has-matrix; has-filter-list.
    FBitStream matrix;
    Translation(500, 500).Write(matrix);
    // Pads the matrix to a whole byte, as the filter list after it starts on a byte boundary.
    matrix.FlushBits();
    Bytes body;
    // The format fixes this order: two flag bytes, depth, character, matrix, filters.
    body.U8(0x06).U8(0x01).U16(1).U16(shape).Raw(matrix.TakeBytes()).Raw(FilterList());
    writer.AddTag(Block(writer, TagCode::PlaceObject3, body));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

} // namespace test::kit

} // namespace kvx
