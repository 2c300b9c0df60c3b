/*
 * Checks the bytes and errors FMovieWriter produces: header fields, compression, frame count,
 * character ids, progress with cancellation, and failures to build or save. Several tests fill a
 * writer through AddSampleRecords and turn it into bytes with Build, while the CreateMovie tests
 * go through a file path. Definitions draw their ids from the writer they are constructed with,
 * and a build restarts that count, so the order of constructing and building decides the expected
 * ids. Fixed offsets in the checks depend on the frame size that Build passes.
 */
#include "swf/write/movie_writer.h"

#include "util/progress_subjects.h"
#include "swf/records/bit_stream.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_tags.h"
#include "swf/write/sprite_tag.h"

#include "support/fixtures.h"
#include "write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <thread>
#include <zlib.h>

namespace kvx {

using test::ByteVector;
using test::Hex;

namespace {

// A small movie touching the main record kinds; returns the definition ids
// in construction order.
std::vector<uint16_t> AddSampleRecords(FMovieWriter& writer)
{
    // Static storage keeps these bytes valid after the function returns, when the movie is finally
    // written.
    static const uint8_t kRaw[] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint16_t> ids;
    writer.AddTag(std::make_unique<FCTSetBackgroundColor>(FColor(255, 255, 255)));
    auto shape = std::make_unique<FDTDefineShape>(writer, FRect(0, 0, 200, 200));
    shape->AddFillStyle(std::make_unique<FFillStyleSolid>(FColor(255, 0, 0)));
    shape->FinishStyles();
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, false, true, true, 0, 0, 1, 0, 0, nullptr,
                                                         nullptr));
    // The four edges sum to zero, so the outline ends at (0, 0), where it began.
    for (const auto& [dx, dy] : {std::pair{200, 0}, {0, 200}, {-200, 0}, {0, -200}})
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(dx, dy));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    // The id has to be read before the move, which leaves the pointer empty.
    ids.push_back(shape->GetId());
    writer.AddTag(std::move(shape));
    // The final 0 leaves the choice of id to the writer, which gives 2 here when the shape took 1.
    auto block = std::make_unique<FDTDefineBlockTag>(writer, 6, std::span<const uint8_t>(kRaw), true, 0);
    ids.push_back(block->GetId());
    writer.AddTag(std::move(block));
    auto sprite = std::make_unique<FDTSprite>(writer);
    sprite->AddTag(std::make_unique<FCTShowFrame>());
    ids.push_back(sprite->GetId());
    writer.AddTag(std::move(sprite));
    writer.AddTag(std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, ids[0], FMatrix(), std::nullopt, 0,
                                                    std::nullopt, 0));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return ids;
}

ByteVector Build(FMovieWriter& writer, float rate, uint8_t version, bool compress)
{
    FBitStream out;
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot appear in a
    // function that returns bytes.
    EXPECT_TRUE(writer.BuildMovie(out, 0, 11000, 0, 8000, rate, version, compress)) << writer.LastError();
    return out.TakeBytes();
}

ByteVector Inflate(const ByteVector& movie)
{
    // The declared length covers the uncompressed movie with its 8 header bytes, which stay
    // outside the zlib data. If the body needs more room than this buffer, uncompress fails; if it
    // needs less, the size check reports it.
    const uint32_t declared = test::ReadLittle(movie, 4, 4);
    ByteVector body(declared - 8);
    uLongf size = body.size();
    EXPECT_EQ(uncompress(body.data(), &size, movie.data() + 8, movie.size() - 8), Z_OK);
    EXPECT_EQ(size, body.size()) << "inflates to the declared length";
    return body;
}

TEST(BuildMovie, EmptyMovieIsHeaderRectRateCountAndEnd)
{
    FMovieWriter writer;
    FBitStream out;
    ASSERT_TRUE(writer.BuildMovie(out, 0, 0, 0, 0, 12.0f, 8, false));
    // Sixteen bytes, hence the length 10 00 00 00. An all-zero rectangle takes 5 + 4 x 1 = 9 bits,
    // padded to the two bytes 08 00; rate 00 0C, frame count 00 00 and the End record 00 00
    // follow.
    EXPECT_EQ(Hex(out.TakeBytes()), "46 57 53 08 10 00 00 00 08 00 00 0C 00 00 00 00");
}

TEST(BuildMovie, RateIsFixedPointFractionFirst)
{
    // The low byte holds 256ths of a frame: 24.5 gives 0x80 and 0x18, and 29.97 gives 0.97 x 256 =
    // 248.32, cut to 0xF8, then 0x1D.
    const struct {
        float rate;
        const char* bytes;
    } cases[] = {{24.5f, "80 18"}, {12.0f, "00 0C"}, {29.97f, "F8 1D"}, {0.0f, "00 00"}};
    for (const auto& c : cases) {
        FMovieWriter writer;
        const ByteVector movie = Build(writer, c.rate, 6, false);
        // Build's 11000 by 8000 frame needs 15 signed bits a value, so the rectangle takes 5 + 4 x
        // 15 = 65 bits, or 9 bytes. After the 8-byte header the rate therefore starts at byte 17.
        EXPECT_EQ(Hex(ByteVector(movie.begin() + 17, movie.begin() + 19)), c.bytes) << c.rate;
    }
}

TEST(BuildMovie, CompressesOnlyFromVersion6AndDeclaresTheInflatedLength)
{
    FMovieWriter plainWriter;
    AddSampleRecords(plainWriter);
    const ByteVector plain = Build(plainWriter, 24.0f, 10, false);
    EXPECT_EQ(Hex(ByteVector(plain.begin(), plain.begin() + 4)), "46 57 53 0A");
    EXPECT_EQ(test::ReadLittle(plain, 4, 4), plain.size());

    for (const uint8_t version : {6, 10}) {
        FMovieWriter writer;
        AddSampleRecords(writer);
        const ByteVector packed = Build(writer, 24.0f, version, true);
        ASSERT_EQ(packed[0], 'C');
        EXPECT_EQ(packed[3], version);
        // Only the first 8 bytes may differ, since these sample records encode the same way in
        // versions 6 and 10.
        EXPECT_EQ(Inflate(packed), ByteVector(plain.begin() + 8, plain.end())) << int(version);
    }

    FMovieWriter old;
    AddSampleRecords(old);
    // Compression is requested but version 5 predates it, so the movie comes out plain with no
    // error.
    const ByteVector v5 = Build(old, 24.0f, 5, true);
    EXPECT_EQ(Hex(ByteVector(v5.begin(), v5.begin() + 4)), "46 57 53 05");
    EXPECT_EQ(ByteVector(v5.begin() + 8, v5.end()), ByteVector(plain.begin() + 8, plain.end()));
}

TEST(BuildMovie, FrameCountComesFromShowFrameRecords)
{
    FMovieWriter writer;
    AddSampleRecords(writer);
    writer.AddTag(std::make_unique<FCTShowFrame>());
    // The sample adds one ShowFrame to the main timeline and this test a second; the one inside
    // the sprite does not count.
    EXPECT_EQ(writer.FrameCount(), 2u);
    const ByteVector movie = Build(writer, 12.0f, 6, false);
    EXPECT_EQ(test::ReadLittle(movie, 19, 2), 2u);
    EXPECT_EQ(Hex(ByteVector(movie.end() - 4, movie.end())), "40 00 00 00") << "last ShowFrame, then End";
}

TEST(BuildMovie, RefusesAStreamThatIsNotEmpty)
{
    FMovieWriter writer;
    FBitStream out;
    out.WriteByte(1);
    EXPECT_FALSE(writer.BuildMovie(out, 0, 0, 0, 0, 12.0f, 6, false));
    EXPECT_FALSE(writer.LastError().empty());
}

TEST(NextCharacterId, StartsAtOneAndRestartsAfterABuild)
{
    FMovieWriter writer;
    EXPECT_EQ(AddSampleRecords(writer), (std::vector<uint16_t>{1, 2, 3}));
    Build(writer, 12.0f, 6, false);
    // This call itself uses up id 1, which is why the last check expects 2.
    EXPECT_EQ(writer.NextCharacterId(), 1);
    // Each writer counts on its own.
    FMovieWriter other;
    EXPECT_EQ(other.NextCharacterId(), 1);
    EXPECT_EQ(writer.NextCharacterId(), 2);
}

TEST(NextCharacterId, WritersOnTwoThreadsNeverShareIds)
{
    constexpr int kMovies = 1000;
    // Each thread has its own failure counter, read only after join, so the counters need no
    // locking. An id count shared between writers would break the expected 1, 2, 3.
    auto work = [](int& failures) {
        for (int i = 0; i < kMovies; ++i) {
            FMovieWriter writer;
            for (int round = 0; round < 2; ++round) {  // the second round follows a build
                if (AddSampleRecords(writer) != std::vector<uint16_t>{1, 2, 3}) ++failures;
                FBitStream out;
                if (!writer.BuildMovie(out, 0, 100, 0, 100, 12.0f, 6, false)) ++failures;
            }
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread a(work, std::ref(failuresA));
    std::thread b(work, std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
}

// Records the values it hears and sets the cancel flag after the second.
class CancellingObserver : public CObserver {
public:
    explicit CancellingObserver(std::atomic<bool>& cancel) : cancel_(cancel) {}
    void Update(int value) override
    {
        values.push_back(value);
        if (values.size() == 2) cancel_ = true;
    }
    std::vector<int> values;

private:
    std::atomic<bool>& cancel_;
};

TEST(WriteTags, NotifiesCreateMovieAndStopsWhenCancelled)
{
    FMovieWriter writer;
    for (int i = 0; i < 4; ++i) writer.AddTag(std::make_unique<FCTShowFrame>());
    FBitStream unheard;
    writer.WriteTags(unheard);  // nothing registered: nobody is told

    std::atomic<bool> cancel{false};
    CancellingObserver observer(cancel);
    auto subject = std::make_shared<CSubject>();
    subject->Attach(&observer);
    CSubjectManager::GetInstance().Register(kCreateMovieSubject, subject);
    writer.SetCancelFlag(&cancel);
    FBitStream body;
    writer.WriteTags(body);
    // Four records spread the range from 90 over ten points: 90 + i x 10 / 4 in whole numbers
    // gives 90, 92, 95, 97. The flag goes up during the second notice, yet the second record is
    // still written whole.
    EXPECT_EQ(observer.values, (std::vector<int>{90, 92}));
    EXPECT_EQ(Hex(body.TakeBytes()), "40 00 40 00");

    cancel = false;
    observer.values.clear();
    // The observer raises its flag again at the second value, so the writer must let go of the
    // flag for this run to reach the end.
    writer.SetCancelFlag(nullptr);
    FBitStream all;
    writer.WriteTags(all);
    // The manager is shared by the whole process, and the subject points at an observer local to
    // this test.
    CSubjectManager::GetInstance().Unregister(kCreateMovieSubject);
    EXPECT_EQ(observer.values, (std::vector<int>{90, 92, 95, 97}));
}

TEST(CreateMovie, WritesTheBuiltMovie)
{
    test::ScratchDir dir;
    FMovieWriter writer;
    AddSampleRecords(writer);
    const std::string path = (dir / "movie.swf").string();
    ASSERT_TRUE(writer.CreateMovie(path, 0, 11000, 0, 8000, 24.0f, 8, true)) << writer.LastError();
    // A second writer starts its ids at 1 as well, so both movies should match byte for byte.
    FMovieWriter same;
    AddSampleRecords(same);
    EXPECT_EQ(test::ReadBytes(path), Build(same, 24.0f, 8, true));
}

TEST(CreateMovie, ReportsFilesThatCannotBeWritten)
{
    // On Linux the first path opens but refuses the data, the second uses a regular file as a
    // directory, and the third names a directory that does not exist.
    for (const char* path : {"/dev/full", "/proc/version/movie.swf", "/proc/korvex-missing/movie.swf"}) {
        FMovieWriter writer;
        AddSampleRecords(writer);
        EXPECT_FALSE(writer.CreateMovie(path, 0, 100, 0, 100, 12.0f, 6, false)) << path;
        EXPECT_NE(writer.LastError().find(path), std::string::npos);
    }
}

TEST(CreateMovie, ARecordFaultFailsTheBuildAndWritesNothing)
{
    test::ScratchDir dir;
    FMovieWriter writer;
    // Constructing and adding the incomplete shape raises nothing; the fault appears when the
    // movie is built, and no file may be left at the path.
    writer.AddTag(std::make_unique<FDTDefineShape4>(writer, FRect(0, 0, 1, 1)));  // no edge bounds
    const std::string path = (dir / "bad.swf").string();
    EXPECT_FALSE(writer.CreateMovie(path, 0, 100, 0, 100, 12.0f, 8, false));
    EXPECT_EQ(writer.LastError(), "DefineShape4 1 has no edge bounds");
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace

} // namespace kvx
