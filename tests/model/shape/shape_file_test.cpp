// The ".zls" shape file: written from small movies built here, read back,
// refused when damaged, and written from every shape of the real movies.
#include "model/image/image.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/shape/shape_file.h"
#include "model/shape/shape_parser.h"
#include "model/support/corpus_parses.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/movie_writer.h"
#include "swf/write/shape_tags.h"
#include "swf/write/text_tags.h"
#include "util/overwrite_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace kvx {

namespace {

using ByteVector = std::vector<uint8_t>;

// A movie of two 1 x 1 images (ids 1 and 2), a shape (id 3) filled with the
// first and then the second, and a static text (id 4).
class TwoBitmapMovie {
public:
    // Builds the movie with the writer and parses the result, so the tests work on records that
    // went through real SWF bytes. Ids follow the order of creation, which is why the images come
    // first.
    TwoBitmapMovie()
    {
        FMovieWriter writer;
        const uint8_t pixel[4] = {255, 10, 20, 30};
        auto first = std::make_unique<FDTDefineBitsLossless2>(writer, 5, 1, 1, std::span<const uint8_t>(), 0, pixel);
        auto second = std::make_unique<FDTDefineBitsLossless2>(writer, 5, 1, 1, std::span<const uint8_t>(), 0, pixel);
        // The ids are read before the tags are moved into the writer, since the pointers are null
        // afterwards.
        const uint16_t a = first->GetId(), b = second->GetId();
        writer.AddTag(std::move(first));
        writer.AddTag(std::move(second));
        auto shape = std::make_unique<FDTDefineShape>(writer, FRect(0, 0, 200, 100));
        shape->AddFillStyle(std::make_unique<FFillStyleBitmap>(true, a, FMatrix()));
        shape->AddFillStyle(std::make_unique<FFillStyleBitmap>(false, b, FMatrix()));
        shape->FinishStyles();
        // This change selects fill 1 and the one two edges later fill 2, so the shape depends on
        // both images.
        shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, true, false, true, 0, 0, 0, 1, 0, nullptr,
                                                             nullptr));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(100, 0));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, 100));
        shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, true, false, false, 0, 0, 0, 2, 0, nullptr,
                                                             nullptr));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(100, 0));
        shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
        writer.AddTag(std::move(shape));
        writer.AddTag(std::make_unique<FDTDefineText2>(writer, FRect(0, 0, 10, 10), FMatrix()));
        FBitStream out;
        EXPECT_TRUE(writer.BuildMovie(out, 0, 2000, 0, 2000, 12, 8, false));
        bytes_ = out.TakeBytes();
        EXPECT_TRUE(parse.ParseBytes(bytes_, false));
    }

    const CSWFTag& Record(uint16_t id) const
    {
        for (const CSWFTag* record : parse.MovieRoot()->Children())
            if (record->characterId == id) return *record;
        // A wrong id marks the test as failed, and the root is returned so that the caller still
        // gets a valid reference.
        ADD_FAILURE() << "no record " << id;
        return *parse.MovieRoot();
    }
    // Copies the record's bytes with the tag header included, which is the form in which the shape
    // file stores them.
    ByteVector RecordBytes(uint16_t id) const
    {
        const auto bytes = parse.GetRecordBytes(Record(id));
        return {bytes.begin(), bytes.end()};
    }

    CSWFParse parse;

private:
    ByteVector bytes_;
};

TEST(ShapeFile, ShapeWithTwoBitmapsIsWrittenImagesInReverseThenShapeAndReadsBack)
{
    ModelRun run;
    TwoBitmapMovie movie;
    test::ScratchDir dir;
    ShapeFileWriter writer;
    std::string path;
    ASSERT_TRUE(writer.ExportShape(movie.parse, movie.Record(3), dir.path().string(), "picked", &path))
        << writer.LastError();
    EXPECT_EQ(path, (dir / "picked.zls").string());

    const ByteVector file = test::ReadBytes(path);
    ASSERT_GE(file.size(), 10u);
    // The file opens with a ten-byte header: four letters, the total size in four bytes and the
    // number of tags in two, both with the low byte first. The tags follow without gaps.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "ZLS2");
    EXPECT_EQ(file[8] | file[9] << 8, 3);
    const ByteVector a = movie.RecordBytes(1), b = movie.RecordBytes(2), shape = movie.RecordBytes(3);
    // The header is taken from the file itself, so this comparison is about the order and bytes of
    // the tags. The header's fields are checked separately.
    ByteVector expected(file.begin(), file.begin() + 10);
    for (const ByteVector* tag : {&b, &a, &shape}) expected.insert(expected.end(), tag->begin(), tag->end());
    EXPECT_EQ(file, expected);
    // The top byte is widened to unsigned before the shift, as shifting it by 24 in a signed int
    // could reach the sign bit. The total counts the ten header bytes too.
    const uint32_t total = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
    EXPECT_EQ(total, 10 + a.size() + b.size() + shape.size());

    ShapeFileWriter reader;
    ASSERT_TRUE(reader.LoadFile(path)) << reader.LastError();
    EXPECT_EQ(reader.Version(), 2);
    ASSERT_EQ(reader.Tags().size(), 3u);
    // Each image read goes in front again.
    EXPECT_EQ(reader.Tags()[0].id, 1);
    EXPECT_EQ(reader.Tags()[1].id, 2);
    EXPECT_EQ(reader.Tags()[2].id, 3);
    // The readers parse the shape with the file's images under their ids.
    std::vector<uint16_t> images;
    zelShapeParser parser;
    for (const auto& object : reader.Objects()) {
        ASSERT_TRUE(object->IsType(GObjImage));
        images.push_back(object->characterId);
        // The parser receives a plain pointer while the reader keeps the object, so the reader has
        // to live as long as the parsing.
        parser.AddImage(object->characterId, static_cast<zelImage*>(object.get()));
    }
    EXPECT_EQ(images, (std::vector<uint16_t>{2, 1}));
    zelShape readShape;
    EXPECT_EQ(parser.ParseShape(reader.Tags()[2].bytes, readShape), ShapeParsed);
    ASSERT_EQ(readShape.fillStyles.size(), 2u);
    ASSERT_TRUE(readShape.fillStyles[0]->bitmap);
    // The fill's bitmap is found by id and not by position: the objects came as 2, 1, yet the
    // first fill gets image 1.
    EXPECT_EQ(readShape.fillStyles[0]->bitmap->characterId, 1);
    EXPECT_EQ(readShape.fillStyles[0]->bitmap->width, 1);
    EXPECT_EQ(readShape.fillStyles[1]->bitmap->characterId, 2);
}

TEST(ShapeFile, RecordThatIsNoShapeWritesNothingAndSaysWhy)
{
    TwoBitmapMovie movie;
    test::ScratchDir dir;
    ShapeFileWriter writer;
    EXPECT_FALSE(writer.ExportShape(movie.parse, movie.Record(4), dir.path().string()));
    // The folder must stay empty, so the refusal has to come before a file is created.
    EXPECT_EQ(writer.LastError(), "ZLS v2 just save shape type, just one shape tag and some image tags.");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ShapeFile, NameFromTheLabelOrTheCallerStaysInTheFolder)
{
    TwoBitmapMovie movie;
    test::ScratchDir dir;
    struct Case {
        std::string given;
        std::string written;
    };
    // Without a name the record's label is used. Slashes become underscores, so "../up/..x" turns
    // into one file name, ".._up_..x". A name of just ".." would still mean the parent folder and
    // becomes "_".
    for (const Case& c : {Case{"", "shape 3.zls"}, Case{"../up/..x", ".._up_..x.zls"}, Case{"..", "_.zls"}}) {
        ShapeFileWriter writer;
        std::string path;
        EXPECT_TRUE(writer.ExportShape(movie.parse, movie.Record(3), dir.path().string(), c.given, &path));
        EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.path()) << c.given;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

TEST(ShapeFile, DeclinedOverwriteKeepsTheFile)
{
    TwoBitmapMovie movie;
    test::ScratchDir dir;
    // The stream in the next statement is a temporary, so "old" is written and the file closed
    // before the export looks for it.
    const std::string path = (dir / "kept.zls").string();
    { std::ofstream(path) << "old"; }
    // The policy is declared before the scope that points to it and so is destroyed after it.
    FixedOverwritePolicy keep(OverwriteChoice::Skip);
    kvx::ScopedOverwriteRun scope(&keep);
    ShapeFileWriter writer;
    // A skipped file counts as not exported, so the result is false as it is for an error.
    EXPECT_FALSE(writer.ExportShape(movie.parse, movie.Record(3), dir.path().string(), "kept"));
    EXPECT_EQ(test::ReadText(path), "old");
}

TEST(ShapeFile, ShortWriteFails)
{
    TwoBitmapMovie movie;
    ShapeFileWriter writer;
    ASSERT_GT(writer.AddCharacterById(movie.parse, 3), 0u);
    // On Linux this device opens normally and refuses each write for lack of space, so the failure
    // shows up in writing and not in opening.
    EXPECT_FALSE(writer.WriteFile("/dev/full"));
}

TEST(ShapeFile, LongHeaderTagIsCopiedWithItsSixByteHeader)
{
    // An empty DefineShape (id 7) in the long header form.
    const ByteVector tag = {0xBF, 0x00, 0x0A, 0, 0, 0, 7, 0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ShapeFileWriter writer;
    EXPECT_EQ(writer.AddTag(tag), 16u);
    ASSERT_EQ(writer.Tags().size(), 1u);
    EXPECT_EQ(writer.Tags()[0].bytes, tag);
    EXPECT_EQ(writer.Tags()[0].id, 7);
    EXPECT_EQ(writer.Tags()[0].code, 2);
    // The ten bytes of the file header and the 16 of the tag.
    EXPECT_EQ(writer.TotalSize(), 26u);
}

// A valid file of three tags, two images and a shape, which the damage cases below each spoil in
// one way.
ByteVector GoodFile(const TwoBitmapMovie& movie)
{
    ShapeFileWriter writer;
    writer.AddCharacterById(movie.parse, 3);
    return writer.BuildImage();
}

TEST(ShapeFile, DamagedFilesAreRefusedWithoutReadingPastTheEnd)
{
    TwoBitmapMovie movie;
    const ByteVector good = GoodFile(movie);
    struct Case {
        const char* what;
        std::function<void(ByteVector&)> damage;
    };
    // Bytes 4 to 7 hold the total, 8 and 9 the number of tags, and the first tag starts at byte
    // 10. There 0x3F marks a long header, and the two 0xFF bytes make its length at least 65535.
    const Case cases[] = {
        {"unknown version", [](ByteVector& f) { f[3] = '1'; }},
        {"cut in the header", [](ByteVector& f) { f.resize(7); }},
        {"cut in the last tag", [](ByteVector& f) { f.pop_back(); }},
        {"more tags counted than held", [](ByteVector& f) { f[8] = 4; }},
        {"fewer tags counted than the total holds", [](ByteVector& f) { f[8] = 2; }},
        {"total that does not match", [](ByteVector& f) { f[4] ^= 1; }},
        {"first tag longer than the file", [&](ByteVector& f) { f[10] = 0x3F, f[11] = 0, f[12] = 0xFF, f[13] = 0xFF; }},
        {"only the header", [](ByteVector& f) { f.resize(10); }},
        {"empty", [](ByteVector& f) { f.clear(); }},
    };
    for (const Case& c : cases) {
        ByteVector file = good;
        c.damage(file);
        // A copy of exactly the file's size, so ASan sees any read past it.
        std::vector<uint8_t> exact(file.begin(), file.end());
        exact.shrink_to_fit();
        ShapeFileWriter reader;
        EXPECT_FALSE(reader.ReadImage(exact)) << c.what;
        // A refusal must also leave a message, for each kind of damage.
        EXPECT_FALSE(reader.LastError().empty()) << c.what;
    }
    // The undamaged file has to pass, which shows that the refusals above come from the damage.
    ShapeFileWriter reader;
    EXPECT_TRUE(reader.ReadImage(good)) << reader.LastError();
}

TEST(ShapeFile, OlderFileOfOneTagIsRead)
{
    TwoBitmapMovie movie;
    const ByteVector shape = movie.RecordBytes(3);
    // The older form has no letters and no count, just a total and one tag. Its total adds 10 to
    // the tag's size although just four bytes stand in front of the tag.
    const uint32_t total = 10 + uint32_t(shape.size());
    ByteVector file = {uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24)};
    file.insert(file.end(), shape.begin(), shape.end());
    ShapeFileWriter reader;
    ASSERT_TRUE(reader.ReadImage(file)) << reader.LastError();
    EXPECT_EQ(reader.Version(), 1);
    ASSERT_EQ(reader.Tags().size(), 1u);
    EXPECT_EQ(reader.Tags()[0].bytes, shape);
    EXPECT_EQ(reader.Tags()[0].id, 3);
}

TEST(ShapeFile, EveryShapeOfTheRealMoviesWritesAndReadsBack)
{
    ModelRun run;
    test::ScratchDir dir;
    int shapes = 0;
    for (const auto& [path, parsed] : test::CorpusParses()) {
        const CSWFParse& parse = *parsed;
        for (const CSWFTag* record : parse.MovieRoot()->Children()) {
            if (record->GetCategory() != ResourceCategory::Shape) continue;
            ShapeFileWriter writer;
            const uint32_t added = writer.AddCharacterWithDependencies(parse, *record);
            // Shapes from which the writer takes nothing are passed over and not counted.
            if (added == 0) continue;
            ShapeFileWriter reader;
            EXPECT_TRUE(reader.ReadImage(writer.BuildImage())) << path << " " << record->FormatLabel(true, false);
            // The reader must find as many tags as were written, so no image the shape depends on
            // is lost on the way.
            EXPECT_EQ(reader.Tags().size(), writer.Tags().size());
            ++shapes;
        }
    }
    // Without this check the test would pass on an empty set of movies, having compared nothing.
    EXPECT_GT(shapes, 0);
}

} // namespace

} // namespace kvx
