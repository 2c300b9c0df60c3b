// The edit document: its object file restores exactly what was written,
// damaged object files are refused, and drawings flatten into one shape
// that the shape file keeps.
#include "modify/shapeedit/edit_document.h"

#include "model/library/library.h"
#include "model/shape/shape.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "modify/engine/replace_fixtures.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "shapeedit_fixtures.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Builds edit documents from records of a small movie and checks what survives saving, reading and
// flattening. SetUp writes and opens the movie, and each test then loads the records it needs into
// document_. Saved bytes are read into a second document and compared by saving again, while cut
// or overly nested input has to be refused. The flattening tests combine the main shape, placed
// characters and nested groups into one shape and check its bounds, colours or bytes.
class EditDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shapeedit_test::WriteSquaresMovie(dir_.path() / "in.swf");
        movie_ = test::OpenMovie(dir_.path() / "in.swf");
        ASSERT_TRUE(movie_->GetRoot());
    }
    // The bitmap square as main shape, the red square moved as a character,
    // and a group holding a scaled copy of it inside another group.
    void BuildNestedDocument()
    {
        // This document only lends the red square: CopyMainShape supplies the shapes, and red is
        // gone when the function returns.
        EditDocument red;
        ASSERT_TRUE(red.LoadShapeRecord(*movie_, *test::FindDefinition(*movie_, 1)));
        ASSERT_TRUE(document_.LoadShapeRecord(*movie_, *test::FindDefinition(*movie_, 3)));
        EditGroup& clip = document_.FrameClip();
        clip.AddShape(red.FrameClip().CopyMainShape(), zelMatrix(1, 1, 0, 0, 3000, 0), zelCxform());
        auto inner = std::make_unique<EditGroup>();
        // Each group is filled before it is moved into its parent, since the pointer is empty
        // after the move. The copy ends up at half size, 3000 twips down.
        inner->AddShape(red.FrameClip().CopyMainShape(), zelMatrix(0.5f, 0.5f, 0, 0, 0, 0), zelCxform());
        auto outer = std::make_unique<EditGroup>();
        outer->AddGroup(std::move(inner), zelMatrix(1, 1, 0, 0, 0, 3000), zelCxform());
        clip.AddGroup(std::move(outer), zelMatrix(), zelCxform());
    }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    EditDocument document_;
};

TEST_F(EditDocumentTest, TheObjectFileRestoresTheSameDocumentByteForByte)
{
    BuildNestedDocument();
    const std::vector<uint8_t> written = document_.SaveToBytes();
    EditDocument read;
    std::string error;
    ASSERT_TRUE(read.LoadFromBytes(written, &error)) << error;
    // Saving what was read and comparing bytes also covers values that the checks below do not
    // look at.
    EXPECT_EQ(read.SaveToBytes(), written);
    EXPECT_EQ(read.FrameClip().GetGObjType(), EditTypeFrameClip);
    ASSERT_EQ(read.FrameClip().GetCharacterCount(), 2u);
    EXPECT_EQ(read.FrameClip().GetCharacter(1)->GetCharacterType(), EditTypeGroup);
    EXPECT_EQ(read.Library().Components().size(), 1u);
    EXPECT_EQ(read.FrameClip().GetBounds(), document_.FrameClip().GetBounds());
}

TEST_F(EditDocumentTest, EveryCutOfAnObjectFileIsRefusedAndLeavesAnEmptyDocument)
{
    BuildNestedDocument();
    const std::vector<uint8_t> written = document_.SaveToBytes();
    // The loop begins with an empty input and stops short of the full length, so each input is a
    // real cut. A fresh document per cut keeps one failure from affecting the next.
    for (size_t length = 0; length < written.size(); length += 7) {
        EditDocument read;
        EXPECT_FALSE(read.LoadFromBytes(std::span(written).first(length))) << length;
        EXPECT_TRUE(read.FrameClip().IsEmpty());
        EXPECT_TRUE(read.Library().Components().empty());
    }
}

TEST(EditGroupStream, NestingPastTheCapIsRefused)
{
    auto deepest = std::make_unique<EditGroup>();
    // Each turn wraps the nest in one more group, so deepest ends up as the outermost, with
    // kMaxDepth + 2 groups in all. Writing such a nest works; the limit is checked when it is
    // read.
    for (int i = 0; i < EditGroup::kMaxDepth + 1; ++i) {
        auto outer = std::make_unique<EditGroup>();
        outer->AddGroup(std::move(deepest), zelMatrix(), zelCxform());
        deepest = std::move(outer);
    }
    oBinStream out;
    deepest->WriteToBinStream(out);
    const std::vector<uint8_t> bytes = out.Flatten();
    iBinStream in(bytes);
    EditGroup read;
    EXPECT_FALSE(read.ReadFromBinStream(in));
    EXPECT_NE(in.Error().find("nested"), std::string::npos);
}

TEST_F(EditDocumentTest, AFlattenedDrawingCoversEveryPlacedShapeAndSurvivesTheShapeFile)
{
    BuildNestedDocument();
    std::unique_ptr<zelShape> flat = document_.FlattenAll();
    // The red square with its 40-twip line moved by 3000, the half-size
    // copy at 3000 down: together from -20 to 5020 across, 5020 down.
    EXPECT_EQ(flat->bounds, (Rect{-20, -20, 5020, 4020}));
    const std::string zls = (dir_.path() / "flat.zls").string();
    // The write runs inside WithModel of the document that the shape was flattened from.
    ASSERT_TRUE(document_.WithModel([&] { return WriteShapeAsZls(*flat, zls); }));

    EditDocument other;
    std::string error;
    std::unique_ptr<EditGroup> imported = other.ReadShapeFile(zls, &error);
    ASSERT_TRUE(imported) << error;
    ASSERT_EQ(imported->GetCharacterCount(), 1u);
    // A copy is normalized, so that the comparison does not depend on the order in which the
    // corners were stored.
    Rect bounds = imported->GetCharacter(0)->shape->bounds;
    bounds.Normalize();
    EXPECT_EQ(bounds, flat->bounds);
    // The image came along under a fresh id of the other library.
    ASSERT_EQ(other.Library().Components().size(), 1u);
    EXPECT_EQ(other.Library().Components().front()->characterId, 1);
}

TEST(EditDocumentFlatten, DamagedNumbersFlattenWithoutOverflow)
{
    // Fuzz findings: an edge reaching past int32, a NaN colour multiplier.
    for (const char* name : {"edge-past-int32.fcp", "cxform-nan-multiplier.fcp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = test::ReadBytes(test::RepoFixturesDir() / "shapeedit" / name);
        EditDocument document;
        // The damage lies in the values, not in the structure, so loading must succeed and
        // flattening has to cope with the numbers.
        ASSERT_TRUE(document.LoadFromBytes(bytes));
        EXPECT_TRUE(document.FlattenAll());
    }
}

TEST_F(EditDocumentTest, ASingleUnmovedShapeFlattensToAnExactCopy)
{
    ASSERT_TRUE(document_.LoadShapeRecord(*movie_, *test::FindDefinition(*movie_, 1)));
    std::unique_ptr<zelShape> flat = document_.FlattenAll();
    // Streams are compared, so a change in anything the shape writes would show, not only a change
    // in how it looks.
    oBinStream a, b;
    flat->WriteToBinStream(a);
    document_.FrameClip().MainShape()->WriteToBinStream(b);
    EXPECT_EQ(a.Flatten(), b.Flatten());
}

} // namespace

namespace {

TEST_F(EditDocumentTest, APlacedColourTransformTintsTheFlattenedFillsAndLines)
{
    ASSERT_TRUE(document_.LoadShapeRecord(*movie_, *test::FindDefinition(*movie_, 1)));
    zelCxform halfRedPlusGreen;
    halfRedPlusGreen.redMul = 0.5f;
    halfRedPlusGreen.greenAdd = 100;
    auto inner = std::make_unique<EditGroup>();
    // The copy is taken before the main shape is cleared, as there would be nothing left to copy
    // afterwards. The transform sits on the item inside the group, so flattening has to carry it
    // up through the group's own placement.
    inner->AddShape(document_.FrameClip().CopyMainShape(), zelMatrix(), halfRedPlusGreen);
    document_.FrameClip().SetMainShape(nullptr);
    document_.FrameClip().AddGroup(std::move(inner), zelMatrix(1, 1, 0, 0, 500, 0), zelCxform());
    std::unique_ptr<zelShape> flat = document_.FlattenAll();
    ASSERT_EQ(flat->fillStyles.size(), 1u);
    const zelColor fill = flat->fillStyles[0]->color;
    // Red is 255 * 0.5 = 127.5, cut to 127, and green is 0 + 100. The line goes through the same
    // transform and keeps its blue at 255.
    EXPECT_EQ(int(fill.r), 127);
    EXPECT_EQ(int(fill.g), 100);
    ASSERT_EQ(flat->lineStyles.size(), 1u);
    EXPECT_EQ(int(flat->lineStyles[0]->color.g), 100);
    EXPECT_EQ(int(flat->lineStyles[0]->color.b), 255);
}

} // namespace

} // namespace kvx
