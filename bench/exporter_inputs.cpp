/*
 * Builds movies in memory for benchmarks, each with an FMovieWriter that collects tags and is
 * turned into bytes by Finish. The helpers define one character, or one ABC class, and hand back
 * what the caller needs to refer to it. A character is therefore defined first, and the id it
 * returns is then placed at a depth or used by a later shape. StereoMp3 stands apart: it returns
 * encoded sound data, not a movie. Bitmap noise comes from generators with fixed seeds, so equal
 * arguments give equal pixels.
 */
#include "exporter_inputs.h"

#include "as3/opcode_codes.h"
#include "as3_opcode.h"
#include "model/sound/mp3_codec.h"
#include "support/abc_asm.h"
#include "support/bitmap_records.h"
#include "support/movie_kit/kit_writer.h"
#include "swf/records/bit_stream.h"
#include "swf/records/morph_shape.h"
#include "swf/records/tag_code.h"
#include "swf/write/fill_styles.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"
#include "swf/write/sprite_tag.h"

#include <cmath>
#include <string>
#include <numbers>
#include <random>

namespace kvx {

namespace bench {

namespace {

using namespace test::kit;

// A star polygon of `edges` straight edges around the origin, radius 2000 twips.
uint16_t AddStar(FMovieWriter& writer, int edges, const FColor& colour)
{
    auto shape = std::make_unique<FDTDefineShape>(writer, FRect(-2000, -2000, 2000, 2000));
    shape->AddFillStyle(std::make_unique<FFillStyleSolid>(colour));
    shape->FinishStyles();
    // Even points lie on the outer radius of 2000, odd ones on 1200. With 8 edges, point 0 is
    // (2000, 0) and point 1, at 45 degrees, rounds to (849, 849). The edge count divides the
    // angle, so it must be above zero.
    const auto point = [edges](int i) {
        const double angle = 2 * std::numbers::pi * i / edges;
        const double radius = i % 2 ? 1200 : 2000;
        return std::pair{int32_t(std::lround(radius * std::cos(angle))), int32_t(std::lround(radius * std::sin(angle)))};
    };
    auto [x, y] = point(0);
    // Moves the pen to the first point and selects fill style 1. SWF counts a shape's fill styles
    // from 1, and 0 means no fill.
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, false, true, true, x, y, 1, 0, 0, nullptr, nullptr));
    for (int i = 1; i <= edges; ++i) {
        // The modulo sends the last edge back to point 0, which closes the outline.
        const auto [nx, ny] = point(i % edges);
        // Edges are stored as differences between points that are already rounded, so rounding
        // errors do not add up and the deltas sum to exactly zero.
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(nx - x, ny - y));
        x = nx, y = ny;
    }
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return Add(writer, std::move(shape));
}

// The generator is passed by reference and advances by one draw for each pixel, so bitmaps made
// one after another from it differ.
uint16_t AddNoiseBitmap(FMovieWriter& writer, int side, std::mt19937& random)
{
    // The cast comes first so that the whole product is computed as size_t. A side of 512 gives
    // 1,048,576 bytes.
    std::vector<uint8_t> rows(size_t(side) * side * 4);
    for (size_t i = 0; i < rows.size(); i += 4) {
        // Runs of one colour with noise between, so zlib has something to do.
        const uint32_t v = random();
        // Each pixel is stored alpha first, and full alpha keeps the picture opaque.
        rows[i] = 255;
        // Red takes the low byte of the draw and blue the top four bits, so a draw of 0xAB0000CD
        // gives red 0xCD and blue 0xA0. Green changes only every 1024 pixels and wraps after 256
        // steps, which gives zlib something regular to find among the noise.
        rows[i + 1] = uint8_t(v), rows[i + 2] = uint8_t(i / 4096), rows[i + 3] = uint8_t(v >> 24 & 0xF0);
    }
    const uint16_t id = writer.NextCharacterId();
    // The tag is written as a raw block, so the id reserved above has to be put into its body by
    // hand.
    writer.AddTag(Block(writer, TagCode::DefineBitsLossless2,
                        test::LosslessBody(id, 5, uint16_t(side), uint16_t(side), {}, rows)));
    return id;
}

// A rectangle of the bitmap's size filled with it.
uint16_t AddBitmapRectangle(FMovieWriter& writer, uint16_t bitmap, int side)
{
    // SWF shapes are measured in twips, 20 to a pixel, so a side of 512 pixels becomes 10240.
    const int32_t twips = side * 20;
    auto shape = std::make_unique<FDTDefineShape>(writer, FRect(0, 0, twips, twips));
    // The matrix scales are 16.16 fixed point, so 20 << 16 is a factor of 20. It stretches one
    // bitmap pixel over 20 twips, and the bitmap covers the rectangle exactly once.
    shape->AddFillStyle(std::make_unique<FFillStyleBitmap>(false, bitmap, FMatrix(true, 20 << 16, 20 << 16, false, 0, 0, 0, 0)));
    shape->FinishStyles();
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, false, true, true, 0, 0, 1, 0, 0, nullptr, nullptr));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(twips, 0));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, twips));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(-twips, 0));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, -twips));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return Add(writer, std::move(shape));
}

// Opcodes the Flex compiler's constructors use beside those the decompiler names.
const uint8_t kPushStringOp = As3Opcode("pushstring"), kConstructSuperOp = As3Opcode("constructsuper"),
              kConstructPropOp = As3Opcode("constructprop"), kNewObjectOp = As3Opcode("newobject"),
              kNewArrayOp = As3Opcode("newarray"), kGetLexOp = As3Opcode("getlex"),
              kGetPropertyOp = As3Opcode("getproperty"), kIfNotGreaterOp = As3Opcode("ifngt");

// What every class of the Flex block refers to.
struct FlexNames {
    // Name indexes in the constant pool of one AbcAsm, made once and written as operands by both
    // class builders. They mean nothing in another block.
    uint32_t descriptor, button, trace, object, canvas, application, layout, documentDescriptor;
};

// Main (based on Application) or View<i> (based on Canvas), compiled the way
// the Flex compiler does it: the constructor builds the document descriptor
// whose properties factory returns three buttons with click handlers.
test::AbcClass FlexComponent(test::AbcAsm& abc, const FlexNames& names, int index)
{
    // Views keep their index in the block, so their numbers have gaps when record classes lie
    // between them.
    const std::string name = index == 0 ? "Main" : "View" + std::to_string(index);
    const uint32_t base = index == 0 ? names.application : names.canvas;
    test::AbcCode factory;
    // The key stays at the bottom of the operand stack while the loop leaves three descriptors
    // above it. The newobject after the loop pairs it with the finished array.
    factory.Op(kOpGetLocal0).Op(kOpPushScope).Op(kPushStringOp).U30(abc.String("childDescriptors"));
    std::vector<test::AbcTrait> handlers;
    for (int button = 1; button <= 3; ++button) {
        // The name serves twice, as the method's trait name and as the string in the descriptor's
        // events object, and the two must match for the descriptor to name a real method. The
        // second button of View10 gets ___View10_Button2_click.
        const std::string handler = "___" + name + "_Button" + std::to_string(button) + "_click";
        test::AbcCode click;
        click.Op(kOpGetLocal0).Op(kOpPushScope).Op(kOpFindPropStrict).U30(names.trace);
        click.Op(kPushStringOp).U30(abc.String(name + " button " + std::to_string(button)));
        click.Op(kOpCallPropVoid).U30(names.trace).U30(1).Op(kOpReturnVoid);
        handlers.push_back(test::AbcTrait::Method(1, abc.QName(abc.Namespace(0x05, ""), handler),
                                                  abc.AddMethodWithBody(click.Finish())));
        // new UIComponentDescriptor({type: Button, id: "b<n>", events: {click: "<handler>"}})
        factory.Op(kOpFindPropStrict).U30(names.descriptor);
        factory.Op(kPushStringOp).U30(abc.String("type")).Op(kGetLexOp).U30(names.button);
        factory.Op(kPushStringOp).U30(abc.String("id")).Op(kPushStringOp).U30(abc.String("b" + std::to_string(button)));
        factory.Op(kPushStringOp).U30(abc.String("events")).Op(kPushStringOp).U30(abc.String("click"));
        // newobject takes its count in key and value pairs. The first call packs the click pair
        // into the events object, the second packs type, id and events into the constructor's
        // argument.
        factory.Op(kPushStringOp).U30(abc.String(handler)).Op(kNewObjectOp).U30(1).Op(kNewObjectOp).U30(3);
        // Uses up the object found by findpropstrict and the one argument, and leaves the new
        // descriptor on the stack for the array.
        factory.Op(kConstructPropOp).U30(names.descriptor).U30(1);
    }
    // The array count must equal the number of buttons the loop built, or the stack no longer
    // balances.
    factory.Op(kNewArrayOp).U30(3).Op(kNewObjectOp).U30(1).Op(kOpReturnValue);
    // The factory is added before the constructor is written, because newfunction there needs its
    // method index.
    const uint32_t properties = abc.AddMethodWithBody(factory.Finish());

    test::AbcCode constructor;
    constructor.Op(kOpGetLocal0).Op(kOpPushScope).Op(kOpGetLocal0).Op(kConstructSuperOp).U30(0);
    // The first getlocal0 pushes the instance, which waits beneath the whole descriptor expression
    // until setproperty stores the result in it.
    constructor.Op(kOpGetLocal0).Op(kOpFindPropStrict).U30(names.descriptor);
    constructor.Op(kPushStringOp).U30(abc.String("type")).Op(kGetLexOp).U30(base);
    constructor.Op(kPushStringOp).U30(abc.String("propertiesFactory")).Op(kOpNewFunction).U30(properties);
    constructor.Op(kNewObjectOp).U30(2).Op(kConstructPropOp).U30(names.descriptor).U30(1);
    constructor.Op(kOpSetProperty).U30(names.documentDescriptor);
    constructor.Op(kOpGetLocal0).Op(kPushStringOp).U30(abc.String("absolute")).Op(kOpSetProperty).U30(names.layout);
    constructor.Op(kOpReturnVoid);

    test::AbcClass component;
    component.name = abc.QName("", name);
    component.superName = base;
    component.flags = 0x01;
    component.instanceInit = abc.AddMethodWithBody(constructor.Finish());
    component.classInit = abc.AddMethodWithBody({kOpReturnVoid});
    component.instanceTraits = std::move(handlers);
    return component;
}

// app.model.Record<i>: four fields set by the constructor, which then
// traces when the first is above one.
test::AbcClass FlexRecordClass(test::AbcAsm& abc, const FlexNames& names, int index)
{
    test::AbcClass record;
    record.name = abc.QName("app.model", "Record" + std::to_string(index));
    record.superName = names.object;
    test::AbcCode constructor;
    constructor.Op(kOpGetLocal0).Op(kOpPushScope).Op(kOpGetLocal0).Op(kConstructSuperOp).U30(0);
    std::vector<uint32_t> fields;
    for (int field = 0; field < 4; ++field) {
        // The name index is kept because the slot trait, the assignment and the later test all
        // refer to it.
        fields.push_back(abc.QName("", "field" + std::to_string(field)));
        record.instanceTraits.push_back(test::AbcTrait::Slot(fields.back(), 0));
        // The largest value is 99 + 3 = 102, which fits pushbyte's signed byte. Class 205 gets 5,
        // 6, 7 and 8.
        constructor.Op(kOpGetLocal0).Op(kOpPushByte).U8(uint8_t(index % 100 + field)).Op(kOpSetProperty).U30(fields.back());
    }
    const auto done = constructor.NewLabel();
    constructor.Op(kOpGetLocal0).Op(kGetPropertyOp).U30(fields[0]).Op(kOpPushByte).U8(1);
    // The branch skips the trace when field0 is not above 1. Class 205 holds 5 and traces, while
    // class 300 holds 0 and jumps to the end.
    constructor.Branch(kIfNotGreaterOp, done);
    constructor.Op(kOpFindPropStrict).U30(names.trace).Op(kPushStringOp).U30(abc.String("record"));
    constructor.Op(kOpCallPropVoid).U30(names.trace).U30(1);
    constructor.Bind(done).Op(kOpReturnVoid);
    record.instanceInit = abc.AddMethodWithBody(constructor.Finish());
    record.classInit = abc.AddMethodWithBody({kOpReturnVoid});
    return record;
}

} // namespace

MovieBytes FlexApplication(int classes, int components)
{
    test::AbcAsm abc;
    // The values follow the member order of FlexNames. All members have one type, so a swapped
    // pair would still compile and give wrong bytecode.
    const FlexNames names{abc.QName("mx.core", "UIComponentDescriptor"), abc.QName("mx.controls", "Button"),
                          abc.QName("", "trace"),         abc.QName("", "Object"),
                          abc.QName("mx.containers", "Canvas"), abc.QName("mx.core", "Application"),
                          abc.QName("", "layout"),        abc.QName("", "_documentDescriptor_")};
    std::vector<test::AbcTrait> scriptTraits;
    // Components spread evenly through the block, Main first.
    const int step = std::max(classes / std::max(components, 1), 1);
    for (int i = 0; i < classes; ++i) {
        // With 1000 classes and 30 components the step is 33: components fall on 0, 33 and so on
        // to 957, and the second test keeps 990 a record. With no components every class is a
        // record; with more components than classes the step is 1 and every class is a component.
        const bool component = i % step == 0 && i / step < components;
        test::AbcClass made = component ? FlexComponent(abc, names, i) : FlexRecordClass(abc, names, i);
        // Copied out first, because the class is moved away in the next statement.
        const uint32_t name = made.name;
        scriptTraits.push_back(test::AbcTrait::Class(name, abc.AddClass(std::move(made))));
    }
    // Comes after the loop, when the trait list holds every class.
    abc.AddScript(abc.AddMethodWithBody({kOpGetLocal0, kOpPushScope, kOpReturnVoid}), scriptTraits);

    FMovieWriter writer;
    // The SWF format wants FileAttributes ahead of the other tags.
    writer.AddTag(Block(writer, TagCode::FileAttributes, {0x08, 0, 0, 0}));
    writer.AddTag(Block(writer, TagCode::DoAbc, abc.Build()));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

MovieBytes ManyComplexShapes(int shapes, int edges)
{
    FMovieWriter writer;
    for (int i = 0; i < shapes; ++i) {
        const uint16_t id = AddStar(writer, edges, FColor(uint8_t(i), 0, 255));
        // Depths start at 1, one for each shape. Places form rows of 50, 200 twips apart, so shape
        // 123 sits in column 23 of row 2, at (4600, 400). The stars are up to 4000 twips wide and
        // overlap heavily.
        writer.AddTag(Place(uint16_t(i + 1), id, Translation(i % 50 * 200, i / 50 * 200)));
    }
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

MovieBytes LongMotionTimelines(int sprites, int frames)
{
    FMovieWriter writer;
    const uint16_t shape = AddRectangle(writer, 400, 200, FColor(255, 0, 0));
    std::vector<uint16_t> ids;
    for (int s = 0; s < sprites; ++s) {
        auto sprite = std::make_unique<FDTSprite>(writer);
        for (int frame = 0; frame < frames; ++frame) {
            // The first frame places the shared rectangle; later frames pass id 0 and move what is
            // already at depth 1. Adding the sprite's number shifts each path, so sprite 3 is at
            // (103, 50) in frame 10.
            sprite->AddTag(Place(1, frame == 0 ? shape : 0, Translation(frame * 10 + s, frame * 5)));
            sprite->AddTag(ShowFrame());
        }
        ids.push_back(Add(writer, std::move(sprite)));
    }
    // The ids were collected first, so all sprites go on the main timeline's single frame, each
    // 100 twips below the one before.
    for (size_t s = 0; s < ids.size(); ++s) writer.AddTag(Place(uint16_t(s + 1), ids[s], Translation(0, int32_t(s) * 100)));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

MovieBytes WrappingMotion(int shapes, int frames)
{
    constexpr int32_t kWidth = 550 * 20, kHeight = 400 * 20;
    FMovieWriter writer;
    std::vector<uint16_t> ids;
    // Widths and colours vary with the index so that no two rectangles share a definition.
    for (int s = 0; s < shapes; ++s) ids.push_back(AddRectangle(writer, 300 + 20 * s, 200, FColor(uint8_t(12 * s), 0, 255)));
    for (int frame = 0; frame < frames; ++frame) {
        for (int s = 0; s < shapes; ++s) {
            // Start and speed both depend on the shape, and the remainder wraps the path at the
            // stage edge. For shape 2 in frame 20, 1000 + 20 * 540 = 11800 wraps to 800.
            const int32_t x = (500 * s + frame * (400 + 70 * s)) % kWidth;
            const int32_t y = (300 * s + frame * (250 + 30 * s)) % kHeight;
            writer.AddTag(Place(uint16_t(s + 1), frame == 0 ? ids[size_t(s)] : 0, Translation(x, y)));
        }
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

MovieBytes LargeBitmaps(int count, int side)
{
    FMovieWriter writer;
    // One generator serves all the bitmaps, so they differ from each other yet repeat from run to
    // run.
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        const uint16_t bitmap = AddNoiseBitmap(writer, side, random);
        writer.AddTag(Place(uint16_t(i + 1), AddBitmapRectangle(writer, bitmap, side), Translation(i * 100, 0)));
    }
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

MovieBytes LongMorphWithBitmaps(int frames, int bitmaps)
{
    FMovieWriter writer;
    std::mt19937 random(11);
    for (int i = 0; i < bitmaps; ++i) {
        // 512 x 512 x 4 bytes: 1 MB of pixels each.
        const uint16_t bitmap = AddNoiseBitmap(writer, 512, random);
        // Depths from 100 keep the bitmaps clear of the morph at depth 1. They are placed once and
        // remain for all the frames.
        writer.AddTag(Place(uint16_t(100 + i), AddBitmapRectangle(writer, bitmap, 512), Translation(i * 200, 4000)));
    }
    const uint16_t morph = AddSquareMorph(writer);
    for (int frame = 0; frame < frames; ++frame) {
        // Spreads the ratio from 0 on the first frame to 65535 on the last; five frames give 16383
        // on the second. The max avoids a division by zero for a single frame. The product is an
        // int, which holds it up to frame 32768.
        const uint16_t ratio = uint16_t(frame * 65535 / std::max(frames - 1, 1));
        // Only the first frame names the morph. Later ones move the object at depth 1 with an
        // unchanged matrix, so the ratio is all that varies.
        writer.AddTag(std::make_unique<FCTPlaceObject2>(false, frame > 0, frame == 0, false, 1, frame == 0 ? morph : 0,
                                                        Translation(0, 0), std::nullopt, ratio, std::nullopt, 0));
        writer.AddTag(ShowFrame());
    }
    return Finish(writer);
}

std::vector<uint8_t> StereoMp3(int seconds)
{
    constexpr int kRate = 44100;
    Mp3Encoder encoder;
    std::vector<uint8_t> data;
    // Any encoder failure, here or below, yields empty data, not a partial sound.
    if (!encoder.Open(kRate, kRate, true, 128)) return {};
    std::vector<int16_t> left(Mp3Decoder::kFrameSamples), right(Mp3Decoder::kFrameSamples);
    std::vector<uint8_t> made;
    const size_t total = size_t(seconds) * kRate;
    for (size_t at = 0; at < total; at += Mp3Decoder::kFrameSamples) {
        // The last chunk may be shorter than a frame, and then only the first count samples of the
        // buffers are filled and passed on.
        const size_t count = std::min(Mp3Decoder::kFrameSamples, total - at);
        for (size_t i = 0; i < count; ++i) {
            // Time is taken from the sample's place in the whole sound, so the waves run on
            // without a jump between chunks.
            const double t = double(at + i) / kRate;
            // The two channels carry different tones, so they are not identical. The peak of 8000
            // lies well within 16 bits.
            left[i] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * t));
            right[i] = int16_t(8000 * std::sin(2 * std::numbers::pi * 660 * t));
        }
        if (!encoder.Encode(left.data(), right.data(), count, made)) return {};
        data.insert(data.end(), made.begin(), made.end());
    }
    // Collects what the encoder still holds after the last samples; without it the end of the
    // sound could be missing.
    if (!encoder.Flush(made)) return {};
    data.insert(data.end(), made.begin(), made.end());
    return data;
}

} // namespace bench

} // namespace kvx
