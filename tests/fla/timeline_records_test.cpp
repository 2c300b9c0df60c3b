/*
 * Builds small timelines, layers and shapes in memory, turns them into FLA records and compares
 * the outcome with hand-made expectations. The byte tests write through a fixture that pins the
 * target version and lends a scratch folder, then find a layer by its encoded name and compare
 * what follows. Their numbers depend on write order, because classes and objects share one running
 * count that later records refer back to. Other tests stop before any bytes and inspect the
 * frames, guide layer or symbol timeline a builder returns. The script tests run the frame script
 * writer alone and check field, result, warnings and include files together.
 */
#include "exportkit/motion_guide.h"
#include "fla/class_tag_table.h"
#include "fla/fla_target_version.h"
#include "fla/timeline_records.h"
#include "fla/timeline_streams.h"
#include "model/action/zel_action.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/timeline/movie_clip.h"
#include "support/fixtures.h"
#include "fla_test_bytes.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::ByteVector;

using test::fla::Ascii;

// A name as the version-10 text fields hold it.
ByteVector Text(std::string_view text)
{
    // The length is a single byte counting UTF-16 units, so this form suits ASCII names shorter
    // than 255 characters. "Empty" gives FF FE FF 05 and then ten bytes.
    ByteVector bytes = {0xFF, 0xFE, 0xFF, uint8_t(text.size())};
    for (const char c : text) bytes.insert(bytes.end(), {uint8_t(c), 0});
    return bytes;
}

// The bytes after a layer's name and its fixed fields (current, guide, 0,
// four int32 and the type byte), up to `count` of them.
ByteVector AfterLayer(const ByteVector& stream, std::string_view name, size_t count)
{
    // The marker includes the length byte, so "Layer 1" does not match inside a longer name such
    // as "Layer 10".
    const ByteVector marker = Text(name);
    const auto at = std::search(stream.begin(), stream.end(), marker.begin(), marker.end());
    if (at == stream.end()) return {};
    // The 20 skipped bytes are three single bytes, four int32 (16 bytes) and the type byte.
    const auto from = at + marker.size() + 20;
    // A count larger than the rest is cut to the end of the stream. Passing 100 therefore compares
    // everything that is left, and an equal result also proves that nothing follows.
    return ByteVector(from, from + std::min<ptrdiff_t>(count, stream.end() - from));
}

// The layer's current flag and type byte.
std::pair<uint8_t, uint8_t> LayerFlags(const ByteVector& stream, std::string_view name)
{
    const ByteVector marker = Text(name);
    // The name must be in the stream, since a failed search is not handled here. Offset 19 is the
    // last of the 20 fixed bytes.
    const auto at = std::search(stream.begin(), stream.end(), marker.begin(), marker.end()) + marker.size();
    return {at[0], at[19]};
}

// The page's tail at version 10 for `layers` layer records.
ByteVector PageTail(uint8_t layers)
{
    // The counter byte is one more than the number of layers written: one layer gives 2, three
    // give 4. Layers without frames must not be counted in the argument.
    return {0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 7, uint8_t(layers + 1), 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// Shared set-up for tests that write a whole timeline. Each test gets its own fixture object, so
// warnings and script files do not carry over from one test to the next.
class FlaTimeline : public ::testing::Test {
protected:
    // Writes into a fresh buffer, so object numbering starts again on each call. A failed write is
    // reported with the stream's error text but does not stop the test, and the warnings are
    // copied out before the buffer goes away.
    ByteVector Write(const zelMovieClip& timeline)
    {
        kvx::CFlaStreamBuffer buffer;
        buffer.scriptFolder = dir.path().string();
        EXPECT_TRUE(kvx::WriteTimelineStream(buffer, timeline, true)) << buffer.stream.Error();
        warnings = buffer.warnings;
        return buffer.stream.Bytes();
    }
    // The timeline takes ownership, and the returned pointer is for further set-up. Zero frames
    // makes a layer that gets no record, and flag 0 means that no flag is set.
    zelLayer* Add(zelMovieClip& timeline, const std::string& name, uint16_t frames, uint8_t flag = 0)
    {
        auto layer = std::make_unique<zelLayer>(name, frames);
        if (flag) layer->flags[flag] = 1;
        return timeline.AddLayer(std::move(layer));
    }

    // Being a member, it holds version 10 from before the test body until after it.
    kvx::ScopedFlaTargetVersion version{10};
    test::ScratchDir dir;
    std::vector<std::string> warnings;
};

// Pins the opening of the stream. A class seen for the first time is written as FF FF, a u16 1, a
// u16 name length and the name: 8 for CPicPage, 9 for CPicLayer.
TEST_F(FlaTimeline, OneLayerOneFrameStartsWithThePageAndEndsItsLayer)
{
    zelMovieClip timeline;
    Add(timeline, "Layer 1", 1);
    const ByteVector bytes = Write(timeline);
    ByteVector start = {0x01, 0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00};
    for (const auto& part : {Ascii("CPicPage"), ByteVector{5, 0, 0xFF, 0xFF, 1, 0, 9, 0}, Ascii("CPicLayer"),
                             ByteVector{5, 0, 0xFF, 0xFF, 1, 0, 9, 0}, Ascii("CPicFrame"), ByteVector{5, 0}})
        start.insert(start.end(), part.begin(), part.end());
    // Guards the iterator arithmetic below, which would run past the end of a shorter stream.
    ASSERT_GE(bytes.size(), start.size());
    EXPECT_EQ(ByteVector(bytes.begin(), bytes.begin() + start.size()), start);
    // With no parent layer the reference is 0 0. The pair 1 1 then closes the layer, and the
    // page's tail follows at once.
    ByteVector end = {0, 0, 1, 1};
    const ByteVector tail = PageTail(1);
    end.insert(end.end(), tail.begin(), tail.end());
    EXPECT_EQ(AfterLayer(bytes, "Layer 1", 100), end);
    EXPECT_EQ(LayerFlags(bytes, "Layer 1"), std::make_pair(uint8_t(1), uint8_t(0)));
}

// A masked layer refers to its mask, so the mask is written inside the first masked layer that
// needs it, and later ones only name its number. Classes take numbers too: CPicPage is 1,
// CPicLayer 3 and CPicFrame 5, which is why the objects are 2, 4 and 6. The tag 03 80 starts
// another object of class 3.
TEST_F(FlaTimeline, MaskGroupIsWrittenChildrenFirstWithReferencesToTheMask)
{
    zelMovieClip timeline;
    Add(timeline, "MaskM", 1, LayerFlagMask);
    Add(timeline, "MaskedA", 1, LayerFlagMasked);
    Add(timeline, "MaskedB", 1, LayerFlagMasked);
    Add(timeline, "Empty", 0);
    const ByteVector bytes = Write(timeline);
    // Page 2, then B 4 (its frame 6), the mask 7 (frame 8), A 9 (frame 10).
    EXPECT_EQ(AfterLayer(bytes, "MaskedB", 4), (ByteVector{0x03, 0x80, 4, 0}));
    // The mask ends with no parent (0 0) and its own 1 1. The second 1 1 ends MaskedB, which was
    // still open around it, and only then does MaskedA begin.
    EXPECT_EQ(AfterLayer(bytes, "MaskM", 10), (ByteVector{0, 0, 1, 1, 1, 1, 0x03, 0x80, 4, 0}));
    // MaskedA points at object 7 and closes with 1 1. The last 7 0 is the mask's own place in the
    // page's list, a reference because its record is already written.
    ByteVector end = {7, 0, 1, 1, 7, 0};
    const ByteVector tail = PageTail(3);
    end.insert(end.end(), tail.begin(), tail.end());
    EXPECT_EQ(AfterLayer(bytes, "MaskedA", 100), end);
    EXPECT_EQ(LayerFlags(bytes, "MaskM"), std::make_pair(uint8_t(0), uint8_t(4)));
    // The first layer record with frames, in model order, is current.
    EXPECT_EQ(LayerFlags(bytes, "MaskedA").first, 1);
    // A layer without frames leaves no trace, neither its name here nor a place in the count of
    // three above.
    const ByteVector empty = Text("Empty");
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), empty.begin(), empty.end()), bytes.end());
}

// A morph span of 5 frames becomes a tween over the first 4 and a still frame holding the end
// shape. A span of 1 has no room for that last frame, so it stays a single tween frame.
TEST_F(FlaTimeline, MorphSpansBecomeShapeTweenFrames)
{
    zelMorphShape morph;
    auto move = std::make_unique<zelShapeRecordChange>();
    move->stateFillStyle0 = 1, move->fillStyle0 = 1;
    morph.StartShape().records.push_back(std::move(move));
    morph.StartShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(100, 0));
    // The end shape has an edge but no style change of its own. The built end frame is still
    // expected to hold two records, so one is added in front of the edge.
    morph.EndShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 300));
    for (const uint16_t length : {1, 5}) {
        SCOPED_TRACE(length);
        zelLayer layer("Layer 1", 0);
        layer.SplitFrameClip(std::make_unique<zelFrameClip>(0, length), 0, false);
        zelFrameClip& clip = *layer.FrameClips().front();
        clip.label = "morphing";
        // The key takes a plain pointer to the morph, which is declared outside the loop and so
        // outlives each layer.
        clip.AddCharacterKey(&morph, zelMatrix(1, 1, 0, 0, 10, 0), zelCxform(), 0, nullptr);
        const kvx::CFLALayer record(layer, kvx::FlaLayerKind::Normal, 1);
        const auto frames = record.BuildFrames();
        ASSERT_EQ(frames.size(), length == 1 ? 1u : 2u);
        EXPECT_EQ(frames[0]->Tween(), kvx::FlaTweenKind::Shape);
        EXPECT_EQ(frames[0]->Clip().length, length == 1 ? 1 : 4);
        const auto* shape = dynamic_cast<const zelShape*>(frames[0]->Clip().attachedObject.get());
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->records.size(), 2u);
        // Flattened under the placement: the edge starts 10 twips right.
        EXPECT_EQ(static_cast<const zelShapeRecordChange&>(*shape->records[0]).moveX, 10);
        if (length == 1) continue;
        EXPECT_EQ(frames[1]->Tween(), kvx::FlaTweenKind::None);
        EXPECT_EQ(frames[1]->Clip().start, 4);
        EXPECT_EQ(frames[1]->Clip().length, 1);
        const auto* end = dynamic_cast<const zelShape*>(frames[1]->Clip().attachedObject.get());
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->records.size(), 2u);
    }
}

// Runs both sides of the limit: a path 21 twips wide gives no guide layer, one of 22 does.
TEST_F(FlaTimeline, GuideLayerOnlyForMotionOverTwentyOneTwips)
{
    for (const int32_t distance : {21, 22}) {
        SCOPED_TRACE(distance);
        zelShape moved;
        zelLayer layer("Path", 0);
        layer.SplitFrameClip(std::make_unique<zelFrameClip>(0, 5), 0, false);
        layer.SplitFrameClip(std::make_unique<zelFrameClip>(5, 5), 5, false);
        auto guide = std::make_unique<CEdgeList>();
        guide->Append(0, 0, EdgeNodeAnchor);
        // The control point is 40 high, but a curve with level ends rises only half as far, to 20.
        // The height thus stays under the limit and the width alone decides.
        guide->Append(distance / 2, 40, EdgeNodeControl);
        guide->Append(distance, 0, EdgeNodeAnchor);
        layer.AddGuide(std::move(guide));
        auto clip = layer.FrameClips().begin();
        (*clip)->MakeMotionTween();
        (*clip)->AddCharacterKey(&moved, zelMatrix(), zelCxform(), 0, nullptr);
        (*std::next(clip))->AddCharacterKey(&moved, zelMatrix(1, 1, 0, 0, distance, 0), zelCxform(), 0, nullptr);
        // Only the first of the two clips is a motion tween, so the guide's span covers frames 0
        // to 4 and not the second clip.
        const std::unique_ptr<zelLayer> made = kvx::BuildMotionGuideLayer(layer, kvx::GuideBounds::PathPoints);
        if (distance == 21) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name, "Path Guid");
        ASSERT_EQ(made->FrameClips().size(), 1u);
        const zelFrameClip& span = *made->FrameClips().front();
        EXPECT_EQ(span.start, 0);
        EXPECT_EQ(span.length, 5);
        const auto* shape = dynamic_cast<const zelShape*>(span.attachedObject.get());
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->lineStyles.size(), 1u);
        // Twenty twips are one pixel.
        EXPECT_EQ(shape->lineStyles[0]->width, 20);
        // The OR is zero only if all three channels are zero, so the line is black.
        EXPECT_EQ(shape->lineStyles[0]->color.r | shape->lineStyles[0]->color.g | shape->lineStyles[0]->color.b, 0);
        // One record opens the path and one curved edge draws it, since anchor, control and anchor
        // make a single curve.
        ASSERT_EQ(shape->records.size(), 2u);
        EXPECT_EQ(shape->records[1]->Kind(), ShapeRecordCurvedEdge);
    }
}

// The script field after its header, for each script.
class FlaFrameScript : public FlaTimeline {
protected:
    // Writes one script on a fresh stream, checks the 16 header bytes and returns the rest, which
    // is the string field. The result and warnings stay in the fixture for the test to read.
    ByteVector Field(const std::string& script, const std::string& folder)
    {
        kvx::FlaStream stream;
        kvx::CFlaClassTagTable table(stream);
        table.scriptFolder = folder;
        zelAction action;
        action.scriptText = script;
        result = kvx::WriteFrameScript(table, &action, nullptr);
        warnings = table.warnings;
        const ByteVector header = {4, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(ByteVector(stream.Bytes().begin(), stream.Bytes().begin() + 16), header);
        return ByteVector(stream.Bytes().begin() + 16, stream.Bytes().end());
    }
    std::vector<fs::path> IncludeFiles() const
    {
        std::vector<fs::path> files;
        // Directory order is unspecified, hence the sort.
        for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    int32_t result = 0;
};

// Two limits send a script to a file, one on its UTF-8 bytes and one on its UTF-16 units, and each
// is exceeded here without help from the other.
TEST_F(FlaFrameScript, LongScriptsGoToIncludeFiles)
{
    // 65,535 bytes in 32,768 units: inline.
    std::string inlined = "a";
    // Each é is two bytes but one unit: 1 + 2 * 32767 = 65,535 bytes and 1 + 32767 = 32,768 units.
    // The count no longer fits one byte, so FF is followed by the u16 0x8000.
    for (int i = 0; i < 32767; ++i) inlined += "\xC3\xA9";
    const ByteVector field = Field(inlined, dir.path().string());
    EXPECT_EQ(ByteVector(field.begin(), field.begin() + 6), (ByteVector{0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x80}));
    EXPECT_EQ(field.size(), 6u + 2 * 32768);
    EXPECT_TRUE(IncludeFiles().empty());

    // 65,536 bytes, and 65,534 ASCII bytes (more units than the length field says): include files.
    const std::string first(65536, 'x'), second(65534, 'y');
    const ByteVector firstField = Field(first, dir.path().string());
    // Both calls share a folder, so the second file must get a name of its own.
    const ByteVector secondField = Field(second, dir.path().string());
    const std::vector<fs::path> files = IncludeFiles();
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("fla[0-9A-F]{1,4}\\.as"))) << file;
        const ByteVector content = test::ReadBytes(file);
        ASSERT_GE(content.size(), 3u);
        // The include file starts with the UTF-8 byte order mark, ahead of the unchanged script.
        EXPECT_EQ(ByteVector(content.begin(), content.begin() + 3), (ByteVector{0xEF, 0xBB, 0xBF}));
        const std::string body(content.begin() + 3, content.end());
        // File names do not tell which script came first, so either body is accepted, and likewise
        // either field below.
        EXPECT_TRUE(body == first || body == second);
        const std::string line = "#include \"" + file.filename().string() + "\"\r\n";
        const ByteVector text = Text(line);
        EXPECT_TRUE(firstField == text || secondField == text) << line;
    }
    EXPECT_TRUE(warnings.empty());
}

// The string field must be there even when the script is lost, because the records after it are
// read by position. In the second case the literal is split, as "a" and "b" would otherwise
// continue the hex escape.
TEST_F(FlaFrameScript, BadFolderOrBadTextStillGiveAStringField)
{
    // No include file can be made: an empty script and a warning.
    EXPECT_EQ(Field(std::string(70000, 'z'), "/proc/korvex-no-such-folder"), (ByteVector{0xFF, 0xFE, 0xFF, 0x00}));
    EXPECT_EQ(result, -1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("70000 bytes"), std::string::npos) << warnings[0];
    // Bytes that are no UTF-8 still make one unit each.
    EXPECT_EQ(Field("\xFF\xFE" "ab", dir.path().string()).size(), 4u + 2 * 4);
    EXPECT_EQ(result, 0);
}

// Same failure through the whole timeline writer: the write succeeds and the loss shows only as a
// warning. The buffer is made by hand because Write always uses the scratch folder.
TEST_F(FlaTimeline, FrameRecordKeepsItsStringFieldWhenTheIncludeFails)
{
    zelMovieClip timeline;
    zelLayer* layer = Add(timeline, "Layer 1", 1);
    layer->FrameClips().front()->actions = std::make_unique<zelAction>();
    layer->FrameClips().front()->actions->scriptText = std::string(70000, 'q');
    kvx::CFlaStreamBuffer buffer;
    buffer.scriptFolder = "/proc/korvex-no-such-folder";
    ASSERT_TRUE(kvx::WriteTimelineStream(buffer, timeline, true));
    EXPECT_FALSE(buffer.stream.Failed());
    ASSERT_EQ(buffer.warnings.size(), 1u);
    // The last eight header bytes followed by an empty text. The search spares the test from
    // knowing where the frame's script begins.
    ByteVector field = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x00};
    const ByteVector& bytes = buffer.stream.Bytes();
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), field.begin(), field.end()), bytes.end());
}

// A record with new styles replaces the style table, so the shape is cut there and each part
// becomes a layer with its own table.
TEST_F(FlaTimeline, ShapeItemGetsALayerPerStyleRunNewestFirst)
{
    zelShape shape;
    shape.fillStyles.push_back(std::make_unique<zelFillStyle>());
    auto select = std::make_unique<zelShapeRecordChange>();
    select->stateFillStyle0 = 1, select->fillStyle0 = 1;
    shape.records.push_back(std::move(select));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
    auto restyle = std::make_unique<zelShapeRecordChange>();
    restyle->stateNewStyles = 1;
    restyle->newFillStyles.push_back(std::make_unique<zelFillStyle>());
    restyle->newFillStyles.push_back(std::make_unique<zelFillStyle>());
    // Index 2 is valid only in the new table, as the first one has a single fill.
    restyle->stateFillStyle1 = 1, restyle->fillStyle1 = 2;
    shape.records.push_back(std::move(restyle));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 10));

    const std::unique_ptr<zelMovieClip> timeline = kvx::ShapeSymbolTimeline(shape);
    ASSERT_EQ(timeline->LayerCount(), 2u);
    EXPECT_EQ(timeline->GetLayer(0)->name, "Layer 2");
    EXPECT_EQ(timeline->GetLayer(1)->name, "Layer 1");
    const auto& newest = static_cast<const zelShape&>(*timeline->GetLayer(0)->FrameClips().front()->attachedObject);
    EXPECT_EQ(newest.fillStyles.size(), 2u);
    ASSERT_EQ(newest.records.size(), 2u);
    const auto& opening = static_cast<const zelShapeRecordChange&>(*newest.records[0]);
    // The new styles have moved into the layer shape's own table, so the opening record keeps the
    // selection but no longer carries them.
    EXPECT_FALSE(opening.stateNewStyles);
    EXPECT_EQ(opening.fillStyle1, 2);
    const auto& oldest = static_cast<const zelShape&>(*timeline->GetLayer(1)->FrameClips().front()->attachedObject);
    EXPECT_EQ(oldest.fillStyles.size(), 1u);
    EXPECT_EQ(oldest.records.size(), 2u);
}

} // namespace

} // namespace kvx
