// Files made from a whole movie: uncompressed copies, binary-data payloads
// and the one-frame movies of a frame's placements.
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "resource_bytes.h"
#include "standalone_checks.h"

#include "swf/parse/standalone_movie_set.h"
#include "swf/records/asset_records.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/script_records.h"
#include "swf/write/place_object.h"
#include "util/file_replace_batch.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvx {

namespace {

namespace fs = std::filesystem;

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::ReparsedMovie;
using test::SwfFixtureBuilder;
using Codes = std::vector<uint16_t>;


// The parser SaveDecompressed reads from: given the path and file name only.
bool Decompress(const fs::path& source, const fs::path& target)
{
    // A fresh parser for each call, so nothing is left over from an earlier source.
    CMySWFParse parse;
    parse.SetSourcePath(source.string());
    parse.SetSourceFileName(source.filename().string());
    return parse.SaveDecompressed(target.string());
}

TEST(SaveDecompressed, CompressedMovie_BecomesItsUncompressedFile)
{
    // 30 MiB of payload, compressed to almost nothing.
    SwfFixtureBuilder builder;
    // The payload is 30 * 1048576 = 31457280 bytes, and the last argument asks for the long record
    // header.
    builder.Version(10).Tag(TagCode::DefineBinaryData, Bytes().U16(1).U32(0).Fill(30u << 20), true).ShowFrame().End();
    test::ScratchDir dir;
    test::WriteFile(dir / "movie.swf", builder.Cws());
    ASSERT_TRUE(Decompress(dir / "movie.swf", dir / "plain.swf"));
    const ByteVector plain = test::ReadBytes(dir / "plain.swf");
    EXPECT_EQ(plain, builder.Fws());
    EXPECT_EQ(plain.size(), builder.MovieSize());
    // Shows that the fixture really carried the payload; the two comparisons above would also hold
    // for a tiny movie.
    EXPECT_GT(plain.size(), 30u << 20);
}

TEST(SaveDecompressed, WritesNothingForWhatItDoesNotHandle)
{
    SwfFixtureBuilder builder;
    builder.ShowFrame().End();
    ByteVector damaged = builder.Cws();
    // Offset 10 is past the 8-byte file header and the 2-byte zlib header. The lowest bit of 0x07
    // marks the final block and the next two, both set, are the block type that deflate reserves.
    damaged.at(10) = 0x07;  // the first deflate block, of the reserved type
    test::ScratchDir dir;
    test::WriteFile(dir / "plain.swf", builder.Fws());
    test::WriteFile(dir / "damaged.swf", damaged);
    test::WriteFile(dir / "projector.exe", test::ProjectorFile(builder.Cws(), 0x46000));
    test::WriteFile(dir / "compressed.swf", builder.Cws());
    // The target exists beforehand, so a failed call that had emptied or replaced it would be
    // noticed.
    test::WriteFile(dir / "kept.swf", {'k', 'e', 'p', 't'});
    // In turn: a movie that is not compressed, one whose data does not inflate, one inside a
    // projector, and a path with no file.
    for (const char* source : {"plain.swf", "damaged.swf", "projector.exe", "missing.swf"}) {
        EXPECT_FALSE(Decompress(dir / source, dir / "kept.swf")) << source;
        EXPECT_EQ(test::ReadBytes(dir / "kept.swf"), (ByteVector{'k', 'e', 'p', 't'})) << source;
    }
    EXPECT_FALSE(CMySWFParse().SaveDecompressed((dir / "kept.swf").string()));  // no source given
    // Here the source is good and the target is not: /proc takes no new folders, so the file
    // cannot be created even by root.
    EXPECT_FALSE(Decompress(dir / "compressed.swf", "/proc/korvex/plain.swf"));
    // The five files written above are plain, damaged, projector, compressed and kept. A temporary
    // left behind by a failed call would make six.
    const auto files = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    EXPECT_EQ(files, 5) << "no partial files left";
}

TEST(ExportBinaryData, WritesThePayloadAfterEitherHeaderForm)
{
    ByteVector payload(100);
    // Neighbouring bytes differ, so a payload cut at the wrong offset cannot compare equal.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i);
    const ByteVector small(payload.begin(), payload.begin() + 20);
    SwfFixtureBuilder builder;
    builder.Tag(TagCode::DefineBinaryData, Bytes().U16(1).U32(0).Raw(payload), true);
    builder.Tag(TagCode::DefineBinaryData, Bytes().U16(2).U32(0).Raw(small));
    builder.ShowFrame().End();
    ParsedMovie movie(builder.Fws());
    // The length includes the header: 2 bytes of id, 4 reserved and 100 of payload make a body of
    // 106, and the long header adds 6. The second record has a body of 26 bytes, which fits the
    // short header of 2, so the two exports have to skip different amounts.
    ASSERT_EQ(movie.Record(TagCode::DefineBinaryData)->recordLength, 112u);
    test::ScratchDir dir;
    EXPECT_TRUE(movie.parse.ExportBinaryData((dir / "long.bin").string(), *movie.Record(TagCode::DefineBinaryData)));
    EXPECT_EQ(test::ReadBytes(dir / "long.bin"), payload);
    EXPECT_TRUE(movie.parse.ExportBinaryData((dir / "short.bin").string(), *movie.Record(TagCode::DefineBinaryData, 1)));
    EXPECT_EQ(test::ReadBytes(dir / "short.bin"), small);

    // The root is no binary data record. It must be refused before the target is opened, as the
    // next check finds no file.
    EXPECT_FALSE(movie.parse.ExportBinaryData((dir / "frame.bin").string(), *movie.parse.GetRoot()));
    EXPECT_FALSE(fs::exists(dir / "frame.bin"));
    EXPECT_FALSE(movie.parse.ExportBinaryData("/proc/korvex/long.bin", *movie.Record(TagCode::DefineBinaryData)));
}

// The record body that a character value is written as, in the same form as test::PlaceBody, so
// that the two can be compared byte for byte.
ByteVector PlacementBody(const CSWFCharacterVal& value, const CSWFBaseParse& movie, bool withClipActions)
{
    FBitStream out;
    value.ToPlaceObject2(withClipActions, movie)->Write(out);
    ByteVector bytes = out.TakeBytes();
    // Holds for bodies below 63 bytes; from there on the header is 6 bytes long and this would
    // leave 4 of them in front.
    bytes.erase(bytes.begin(), bytes.begin() + 2);  // the short header
    return bytes;
}

TEST(ToPlaceObject2, WritesOnlyWhatChangesAnything)
{
    const CMySWFParse none;
    CSWFCharacterVal plain(3, 7, 0, 0);
    // The flag byte 0x02 says that a character follows, then come depth 3 and id 7, low byte
    // first. Clip actions are asked for, but the value has none, so no flag is set for them.
    EXPECT_EQ(PlacementBody(plain, none, true), (ByteVector{0x02, 3, 0, 7, 0}));

    CSWFCharacterVal full(3, 7, 9, 4);
    full.name = "clip";
    full.matrix.translateX = 20;
    full.colorTransform.alphaMul = 128;
    test::Placement expected = test::NewCharacter(3, 7);
    // The character flag is already set by NewCharacter, hence the "or". One flag is added for
    // each field that differs from its default, and the writer has to find the same set from the
    // values alone.
    expected.flags |= kPlaceHasMatrix | kPlaceHasColorTransform | kPlaceHasRatio | kPlaceHasName | kPlaceHasClipDepth;
    expected.matrix = full.matrix;
    expected.cxform = full.colorTransform;
    expected.ratio = 9;
    expected.name = "clip";
    expected.clipDepth = 4;
    EXPECT_EQ(PlacementBody(full, none, true), test::PlaceBody(expected, 2));

    // Ratio and clip depth that a move set after the first placement.
    CSWFCharacterVal moved(3, 7, 0, 0);
    // Set on the fields after construction, so the flags must follow from the values at the time
    // of writing, not from what the constructor was given.
    moved.ratio = 9;
    moved.clipDepth = 4;
    test::Placement expectedMove = test::NewCharacter(3, 7);
    expectedMove.flags |= kPlaceHasRatio | kPlaceHasClipDepth;
    expectedMove.ratio = 9;
    expectedMove.clipDepth = 4;
    EXPECT_EQ(PlacementBody(moved, none, true), test::PlaceBody(expectedMove, 2));
}

TEST(ExportPlacementsAsMovie, BitmapFilledShape_ComesWithItsBitmap)
{
    SwfFixtureBuilder builder;
    builder.Tag(20, Bytes().U16(1).U8(5).U16(1).U16(1).Raw(test::Deflate({0xFF, 1, 2, 3})));
    // The frame places shape 2 and does not mention bitmap 1, which is found only by following the
    // shape's fill style.
    builder.Tag(2, test::ShapeBody(2, 1, test::StyleArrays({test::BitmapFill(1)}, 0, false)));
    builder.Tag(26, test::PlaceNew(1, 2)).ShowFrame().End();
    ParsedMovie movie(builder.Fws());
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    kvx::TwipsRect rect;
    ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(0), rect, true));
    const ReparsedMovie out(path);
    // The bitmap comes before the shape that uses it, then the placement, the end of the frame and
    // the end of the movie.
    EXPECT_EQ(out.TopCodes(), (Codes{20, 2, 26, 1, 0}));
    // The rectangle is filled in by the export; for a frame of the main movie it is the movie's
    // stage.
    EXPECT_EQ(rect, movie.parse.GetStageRect());
    EXPECT_EQ(out.parse.GetStageRect(), rect);
}

// A frame whose script sets what it shows keeps the script, with the clip
// actions; without them it keeps neither.
TEST(ExportPlacementsAsMovie, FrameActions_ComeWithTheScripts)
{
    SwfFixtureBuilder builder;
    builder.Tag(2, test::ShapeBody(1, 1, test::StyleArrays({test::SolidFill(false)}, 0, false)));
    builder.Tag(TagCode::DoAction, {0x07, 0}).Tag(26, test::PlaceNew(1, 1)).ShowFrame();
    // This frame places nothing and shows what frame 0 left on the stage, so its movie needs a
    // placement that is not among its own records.
    builder.Tag(TagCode::DoAction, {0x06, 0}).ShowFrame().End();
    ParsedMovie movie(builder.Fws());
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    kvx::TwipsRect rect;
    const struct {
        size_t frame;
        bool scripts;
        Codes codes;
    } cases[] = {
        {0, true, {2, 26, TagCode::DoAction, 1, 0}},
        {0, false, {2, 26, 1, 0}},
        {1, true, {2, 26, TagCode::DoAction, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << (c.scripts ? " with scripts" : ""));
        ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(c.frame), rect, c.scripts));
        const ReparsedMovie out(path);
        EXPECT_EQ(out.TopCodes(), c.codes);
        if (c.scripts) {
            // For frame 1 a count of one means that frame 0's script was not packed in along with
            // its own.
            EXPECT_EQ(out.Frames()[0]->ActionBlocks().size(), 1u);
        }
    }
}

TEST(ExportPlacementsAsMovie, CharacterAtTwoDepths_IsDefinedOnce)
{
    SwfFixtureBuilder inner;
    // The sprite places shape 1 as well. The shape is thus reached three times: at depths 1 and 2
    // directly, and through the sprite at depth 3.
    inner.Tag(26, test::PlaceNew(1, 1)).ShowFrame().End();
    SwfFixtureBuilder builder;
    builder.Tag(2, test::ShapeBody(1, 1, test::StyleArrays({test::SolidFill(false)}, 0, false), {0, 400, 0, 300}));
    builder.Tag(39, test::SpriteBody(2, 1, inner.Records()));
    builder.Tag(26, test::PlaceNew(1, 1)).Tag(26, test::PlaceNew(2, 1)).Tag(26, test::PlaceNew(3, 2)).ShowFrame().End();
    ParsedMovie movie(builder.Fws());
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    kvx::TwipsRect rect;
    ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(0), rect, true));
    const ReparsedMovie out(path);
    // One shape for its three uses, ahead of the sprite that places it, followed by the three
    // placements.
    EXPECT_EQ(out.TopCodes(), (Codes{2, 39, 26, 26, 26, 1, 0}));
    EXPECT_EQ(test::StageOf(*out.Frames()[0]), (test::Stage{{1, 1}, {2, 1}, {3, 2}}));

    // A sprite's frame on the sprite's own stage.
    const auto& sprite = static_cast<const CSWFSpriteTag&>(*movie.Record(39));
    // This overload takes the sprite beside its frame, because the stage is the sprite's bounds
    // and not that of the movie.
    ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, sprite, *sprite.Frames()[0], rect, true));
    EXPECT_EQ(rect, sprite.bounds);
    // The sprite itself is not defined in this movie: its frame has become the main timeline,
    // which needs the shape alone.
    EXPECT_EQ(ReparsedMovie(path).TopCodes(), (Codes{2, 26, 1, 0}));

    EXPECT_FALSE(movie.parse.ExportPlacementsAsMovie("/proc/korvex/frame.swf", movie.Frame(0), rect, true));
}

// ffmpeg's movies use id 0 and define an id again for every frame.
TEST(ExportPlacementsAsMovie, IdDefinedTwice_TheFrameShowsTheDefinitionBeforeIt)
{
    const auto shape = [](uint16_t id, int32_t width) {
        return test::ShapeBody(id, 1, test::StyleArrays({test::SolidFill(false)}, 0, false), {0, width, 0, 300});
    };
    // Id 0 must work like an ordinary one; code that took it for "no character" would pass with 5
    // and fail here.
    for (const uint16_t id : {0, 5}) {
        SCOPED_TRACE("id " + std::to_string(id));
        SwfFixtureBuilder builder;
        builder.Tag(2, shape(id, 100)).Tag(26, test::PlaceNew(1, id)).ShowFrame();
        test::Placement replace = test::NewCharacter(1, id);
        // Move together with the character flag replaces what stands at the depth, so frame 1
        // shows the second definition instead of adding to the first.
        replace.flags |= kPlaceMove;
        builder.Tag(2, shape(id, 200)).Tag(26, test::PlaceBody(replace, 2)).ShowFrame().End();
        ParsedMovie movie(builder.Fws());
        test::ScratchDir dir;
        const std::string path = (dir / "frame.swf").string();
        kvx::TwipsRect rect;
        for (const int32_t frame : {0, 1}) {
            ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(size_t(frame)), rect, true));
            const ReparsedMovie out(path);
            EXPECT_EQ(out.TopCodes(), (Codes{2, 26, 1, 0}));
            const CSWFTag* defined = out.parse.GetRoot()->Children().at(0);
            // The widths are 100 and 200. An export that took the first definition for both frames
            // would fail at frame 1, one that took the last would fail at frame 0.
            EXPECT_EQ(defined->bounds.xmax, 100 * (frame + 1)) << "frame " << frame;
        }
    }
}

// Frame k shows video frame k, as ffmpeg writes video; the stream's key
// frames are its frames 0 and 2, and a stream sound plays beside it.
ByteVector VideoMovie(uint8_t codec)
{
    // The first bytes, 0x3C and 0xBC, differ in the top bit alone, which VP6 (codec 4) clears on
    // key frames. The same bytes are used for codec 3, where no key frame is expected to be
    // recognised.
    const ByteVector key = {0x3C, 0x36, 1, 1}, inter = {0xBC, 0x36};
    SwfFixtureBuilder builder;
    builder.Tag(TagCode::DefineVideoStream, test::VideoStreamBody(1, 5, 16, 16, 0, codec));
    builder.Tag(TagCode::SoundStreamHead, test::StreamHeadBody(0, test::SoundFormatByte(3, 1, true, false), 2));
    for (uint16_t k = 0; k < 5; ++k) {
        builder.Tag(TagCode::VideoFrame, test::VideoFrameBody(1, k, k == 0 || k == 2 ? key : inter));
        builder.Tag(TagCode::SoundStreamBlock, Bytes().U16(k).U16(k));
        test::Placement show = test::NewCharacter(1, 1);
        // Assigned, not added, because NewCharacter has set the character flag. Just the first
        // frame places the stream; later ones move it and change the ratio, which picks the video
        // frame to show.
        show.flags = uint16_t((k == 0 ? kPlaceHasCharacter : kPlaceMove) | kPlaceHasRatio);
        show.ratio = k;
        builder.Tag(26, test::PlaceBody(show, 2)).ShowFrame();
    }
    return builder.End().Fws();
}

// Both the frame's movie and its placements' movie: packing every earlier
// block into one frame would sound the whole stream at once.
TEST(ExportPlacementsAsMovie, VideoStream_ComesWithTheFramesItsPictureIsDecodedFrom)
{
    // The last column is the run of video frames needed for the one shown. With codec 4, frame 4
    // goes back over 3 to key frame 2 and stops there, giving 2, 3, 4. With codec 3 the run for
    // frame 3 starts at 0.
    const struct {
        const char* what;
        uint8_t codec;
        size_t frame;
        std::vector<uint16_t> videoFrames;
    } cases[] = {
        {"the first frame", 4, 0, {0}},
        {"a key frame", 4, 2, {2}},
        {"inter frames back to their key frame", 4, 4, {2, 3, 4}},
        {"a codec that does not tell: from the first frame", 3, 3, {0, 1, 2, 3}},
    };
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    for (const auto& c : cases) {
        // Both exports have to bring the same video frames, so they share the expectations below.
        for (const bool wholeFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (wholeFrame ? ", frame movie" : ", placements movie"));
            ParsedMovie movie(VideoMovie(c.codec));
            kvx::TwipsRect rect;
            ASSERT_TRUE(wholeFrame ? movie.parse.ExportTagAsSwf(path, movie.Frame(c.frame), rect, true)
                                   : movie.parse.ExportPlacementsAsMovie(path, movie.Frame(c.frame), rect, true));
            const ReparsedMovie out(path);
            std::vector<uint16_t> videoFrames;
            for (const CSWFTag* record : out.parse.GetRoot()->Children()) {
                EXPECT_NE(record->tagCode, TagCode::SoundStreamHead) << "stream sounds stay out";
                EXPECT_NE(record->tagCode, TagCode::SoundStreamBlock) << "stream sounds stay out";
                if (record->tagCode == TagCode::VideoFrame) videoFrames.push_back(record->sequence);
            }
            EXPECT_EQ(videoFrames, c.videoFrames);
            // The whole run of video frames sits in a single frame, so the picture can be decoded
            // without playing through earlier ones.
            ASSERT_EQ(out.Frames().size(), 1u);
            ASSERT_EQ(out.Frames()[0]->Characters().size(), 1u);
            // The ratio still is the number from the source movie. It matches because the video
            // frames keep their own numbers too: for frame 4 they are 2, 3 and 4, not 0, 1 and 2.
            EXPECT_EQ(out.Frames()[0]->Characters()[0].value->ratio, c.frame);
        }
    }
}

// A button (sprite 2, of shape 4) whose look its init clip builds with an
// ActionScript 2 class (package sprite 1), and a sprite nothing places.
ByteVector InitClipMovie()
{
    SwfFixtureBuilder empty;
    empty.ShowFrame().End();
    SwfFixtureBuilder button;
    button.Tag(26, test::PlaceNew(1, 4)).ShowFrame().End();
    SwfFixtureBuilder builder;
    builder.Tag(39, test::SpriteBody(1, 1, empty.Records()));
    builder.Tag(TagCode::DefineShape, test::ShapeBody(4, 1, test::StyleArrays({test::SolidFill(false)}, 0, false)));
    builder.Tag(39, test::SpriteBody(2, 1, button.Records())).Tag(39, test::SpriteBody(3, 1, empty.Records()));
    builder.Tag(TagCode::ExportAssets,
                Bytes().U16(3).U16(1).Str("__Packages.Label").U16(2).Str("button").U16(3).Str("unused"));
    // Sprite 3 gets an init clip and an export name like the others but is not placed, so a test
    // can tell whether unused characters are left out.
    for (const uint16_t sprite : {1, 2, 3}) builder.Tag(TagCode::DoInitAction, Bytes().U16(sprite).U8(0x07).U8(0));
    return builder.Tag(26, test::PlaceNew(1, 2)).ShowFrame().End().Fws();
}

// The same button bound to an ActionScript 3 class, beside the movie's own class.
ByteVector SymbolClassMovie()
{
    SwfFixtureBuilder button;
    button.Tag(26, test::PlaceNew(1, 4)).ShowFrame().End();
    SwfFixtureBuilder builder;
    // 0x08 is the flag that marks a movie as ActionScript 3.
    builder.Tag(TagCode::FileAttributes, Bytes().U32(0x08));
    builder.Tag(TagCode::DefineShape, test::ShapeBody(4, 1, test::StyleArrays({test::SolidFill(false)}, 0, false)));
    builder.Tag(39, test::SpriteBody(2, 1, button.Records()));
    // The block's data is no more than the bytecode's version, minor 16 and major 46.
    builder.Tag(TagCode::DoAbc2, Bytes().U32(1).Str("frame1").U16(16).U16(46));
    // Id 0 stands for the main timeline, so "Main" is the class of the movie itself and "Button"
    // that of sprite 2.
    builder.Tag(TagCode::SymbolClass, Bytes().U16(2).U16(0).Str("Main").U16(2).Str("Button"));
    return builder.Tag(26, test::PlaceNew(1, 2)).ShowFrame().End().Fws();
}

// Entries of the last top-level record with this code. A movie without one gives an empty list,
// which equals the empty lists in the test's cases, so absence needs no check of its own.
std::vector<kvx::SymbolEntry> SymbolsOf(const ReparsedMovie& movie, uint16_t code)
{
    const CSWFTag* record = nullptr;
    for (const CSWFTag* child : movie.parse.GetRoot()->Children())
        if (child->tagCode == code) record = child;
    if (!record) return {};
    // Reads the record's body again from the written movie, so the comparison is with what the
    // file holds.
    kvx::RecordReader in(movie.parse.GetRecordBody(*record));
    return code == TagCode::ExportAssets ? kvx::ReadExportAssets(in).entries : kvx::ReadSymbolClass(in).entries;
}

TEST(ExportPlacementsAsMovie, ScriptsThatStartItsCharacters_ComeWithTheClipActions)
{
    using Symbols = std::vector<kvx::SymbolEntry>;
    // With scripts, package sprite 1 comes along though no placement leads to it, while sprite 3
    // is missing together with its export name and its init clip. In the ActionScript 3 movie the
    // entry for id 0 is dropped, since "Main" belongs to the source movie's timeline, and the
    // button's entry stays. Without scripts both movies shrink to the shape, the sprite and its
    // placement.
    const struct {
        const char* what;
        ByteVector movie;
        bool withScripts;
        Codes codes;
        Symbols exports;
        Symbols classes;
    } cases[] = {
        {"init clips and the class package", InitClipMovie(), true,
         {2, 39, 39, TagCode::ExportAssets, TagCode::DoInitAction, TagCode::DoInitAction, 26, 1, 0},
         {{1, "__Packages.Label"}, {2, "button"}}, {}},
        {"no scripts", InitClipMovie(), false, {2, 39, 26, 1, 0}, {}, {}},
        {"ActionScript 3 blocks and the button's class", SymbolClassMovie(), true,
         {TagCode::FileAttributes, 2, 39, TagCode::DoAbc2, TagCode::SymbolClass, 26, 1, 0}, {}, {{2, "Button"}}},
        {"no ActionScript 3", SymbolClassMovie(), false, {2, 39, 26, 1, 0}, {}, {}},
    };
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParsedMovie movie(c.movie);
        kvx::TwipsRect rect;
        ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(0), rect, c.withScripts));
        const ReparsedMovie out(path);
        EXPECT_EQ(out.TopCodes(), c.codes);
        EXPECT_EQ(SymbolsOf(out, TagCode::ExportAssets), c.exports);
        EXPECT_EQ(SymbolsOf(out, TagCode::SymbolClass), c.classes);
    }
    // The init clips of the package and the button, in the movie's order.
    ParsedMovie movie(InitClipMovie());
    kvx::TwipsRect rect;
    ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(0), rect, true));
    const ReparsedMovie out(path);
    std::vector<uint16_t> initialised;
    for (const CSWFTag* record : out.parse.GetRoot()->Children()) {
        // The codes compared above show two init clips but not whose they are; the sprite id has
        // to be read from each body.
        if (record->tagCode != TagCode::DoInitAction) continue;
        kvx::RecordReader in(out.parse.GetRecordBody(*record));
        initialised.push_back(kvx::ReadDoInitAction(in).spriteId);
    }
    // Players run init clips in file order, so the class in sprite 1 has to be set up before the
    // button's clip uses it.
    EXPECT_EQ(initialised, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(out.parse.GetActionBlocks().size(), 2u);
}

TEST(ExportPlacementsAsMovie, ClipActionsComeOnlyWhenAsked)
{
    test::Placement placement = test::NewCharacter(1, 1);
    // The bytes below are a reserved word, the union of the events used, one entry with its event,
    // a code length of 2 and the two bytes of code, and a zero that ends the list.
    placement.flags |= kPlaceHasClipActions;
    // onClipEvent (load) { stop(); }
    placement.clipActions = Bytes().U16(0).U32(1).U32(1).U32(2).U8(0x07).U8(0).U32(0);
    SwfFixtureBuilder inner;
    inner.ShowFrame().End();
    SwfFixtureBuilder builder;
    builder.Tag(39, test::SpriteBody(1, 1, inner.Records())).Tag(26, test::PlaceBody(placement, 2)).ShowFrame().End();
    ParsedMovie movie(builder.Fws());
    // The source has exactly one script, so the counts of 1 and 0 below are due to the export's
    // argument.
    ASSERT_EQ(movie.Root().ActionBlocks().size(), 1u);
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    kvx::TwipsRect rect;
    for (const bool withClipActions : {true, false}) {
        ASSERT_TRUE(movie.parse.ExportPlacementsAsMovie(path, movie.Frame(0), rect, withClipActions));
        EXPECT_EQ(ReparsedMovie(path).parse.GetRoot()->ActionBlocks().size(), withClipActions ? 1u : 0u);
    }
}

TEST(WriteStandaloneMovies, AChainOfSpritesStopsAtTheCapOnTheirBytes)
{
    // The movie of sprite n holds n sprites: the bytes grow with the square of the chain.
    ParsedMovie movie(test::SpriteChain(40).Fws());
    ASSERT_TRUE(movie.ok);
    test::ScratchDir dir;
    fs::create_directories(dir / "all");
    fs::create_directories(dir / "capped");
    std::vector<std::string> written;
    uint64_t bytes = 0, last = 0;
    // Shared by the three runs of this test. It captures the counters by reference, so they are
    // cleared before each new run.
    const auto report = [&](const std::string& path, const TwipsRect* rect) {
        ASSERT_NE(rect, nullptr) << path;
        written.push_back(fs::path(path).filename().string());
        // Asks the batch for the size instead of the file system: in the last run the movies are
        // still temporaries and not yet at this path.
        last = FileReplaceBatch::WrittenSize(path);
        bytes += last;
    };
    std::string error;
    ASSERT_TRUE(WriteStandaloneMovies(movie.parse, (dir / "all").string(), report, error)) << error;
    ASSERT_EQ(written.size(), 43u) << "41 characters, a frame and its placements";
    EXPECT_EQ(written.back(), "placements 1.swf");
    const uint64_t all = bytes;

    // Taken from the uncapped run, so the test keeps working if the size of the written records
    // changes. A quarter leaves room for several movies and still ends well before the last.
    const uint64_t cap = all / 4;
    // Stays in force to the end of the test, so the batched run further down has the same cap.
    const ScopedLimit<uint64_t> limit(GetLimits().standaloneMovieBytes, cap);
    written.clear();
    bytes = 0;
    EXPECT_FALSE(WriteStandaloneMovies(movie.parse, (dir / "capped").string(), report, error));
    EXPECT_NE(error.find("past the cap of " + std::to_string(cap)), std::string::npos) << error;
    EXPECT_GE(bytes, cap);
    EXPECT_LT(written.size(), 43u);
    // Together with the check that the cap was reached, this fixes the stopping point. With a cap
    // of 1000 and totals of 900 and then 1050, the run ends at 1050: the last movie counts 150,
    // and 1050 - 150 = 900 is still below the cap.
    EXPECT_LT(bytes - last, cap) << "the run stops at the first movie past the cap";

    // With a batch open the movies are still temporaries: the cap counts them alike.
    const size_t capped = written.size();
    written.clear();
    bytes = 0;
    fs::create_directories(dir / "batched");
    // Has to exist before the call, so that the movies go into it as temporaries.
    FileReplaceBatch batch;
    EXPECT_FALSE(WriteStandaloneMovies(movie.parse, (dir / "batched").string(), report, error));
    // If movies waiting in the batch counted as 0 bytes, the cap would not be reached and 43 would
    // be written.
    EXPECT_EQ(written.size(), capped);
}

// Each definition and frame makes its own movie: a small movie of a million
// empty frames would make millions of files.
TEST(WriteStandaloneMovies, StopsAtTheCapOnTheirNumber_AndSaysSo)
{
    ParsedMovie movie(test::SpriteChain(40).Fws());
    ASSERT_TRUE(movie.ok);
    test::ScratchDir dir;
    // The same chain makes 43 movies without a limit, so 10 stops it early.
    const ScopedLimit<uint64_t> limit(GetLimits().standaloneMovieFiles, 10);
    size_t written = 0;
    std::string error;
    // The callback counts just the reports that come with a rectangle.
    EXPECT_FALSE(WriteStandaloneMovies(movie.parse, dir.path().string(),
                                       [&](const std::string&, const TwipsRect* rect) { written += rect != nullptr; },
                                       error));
    EXPECT_EQ(written, 10u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    // The folder is counted apart from the reports: an eleventh movie, written and then refused,
    // would show here.
    EXPECT_EQ(files, 10u);
    EXPECT_EQ(error, "stopped: 10 movies written, the cap on their number (one per definition and two per frame)");
}

} // namespace

} // namespace kvx
