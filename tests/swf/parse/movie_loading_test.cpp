/*
 * Each test builds a small movie as bytes with SwfFixtureBuilder, usually writes it to disk
 * through MovieFile, loads it with a CMySWFParse and checks the header values, the record tree,
 * the buffer sizes and the messages. Fws() yields the plain form and Cws() the form whose body,
 * after the first 8 bytes, is a zlib stream. The tests separate three outcomes: a refused movie
 * explains itself in GetLoadError, a loaded one with a wrong length in GetLoadWarning, and one
 * that ends early in GetCutShortWarning. Several tests load repeatedly through one parser, so a
 * load must not inherit the result of the load before it.
 */
#include "swf/parse/swf_parse.h"
#include "util/limits.h"

#include "movie_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::MovieFile;
using test::SwfFixtureBuilder;

// Bytes that deflate can hardly shrink.
ByteVector Noise(size_t count)
{
    // A linear congruential generator with a fixed seed, so each call with the same count gives
    // the same bytes and a failure can be repeated. The unsigned state wraps at 32 bits by design.
    // The top byte is taken because the low bits of such a generator repeat after very few steps,
    // which deflate would exploit. The first state is 3554416254, so the first byte is 0xD3.
    ByteVector bytes(count);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

SwfFixtureBuilder HeaderFixture()
{
    // The values are picked so that each conversion shows: 11000 by 8000 twips at 20 to the pixel
    // is 550 by 400, and the 8.8 fixed-point rate 0x1880 is 24 + 128/256 = 24.5. Records 9 and 24
    // carry the background colour and the protection flag, so a header-only load has to look past
    // the fixed header to report them.
    SwfFixtureBuilder movie;
    movie.Version(10).Stage(0, 11000, 0, 8000).FrameRate(0x1880).FrameCount(3);
    movie.Tag(9, Bytes().U8(0x33).U8(0x66).U8(0x99)).Tag(24).ShowFrame().ShowFrame().ShowFrame().End();
    return movie;
}

// Movies whose header alone decides whether they load.
SwfFixtureBuilder Minimal()
{
    SwfFixtureBuilder movie;
    movie.End();
    return movie;
}

TEST(MovieLoading, HeaderOnly_FwsAndCws_GiveTheSameHeader)
{
    // The same fixture goes through both forms, so a difference can only come from the inflating
    // path. The rate can be compared exactly because 24.5 has an exact float value.
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "CWS" : "FWS");
        const MovieFile file(compressed ? HeaderFixture().Cws() : HeaderFixture().Fws());
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), true)) << parse.GetLoadError();
        EXPECT_EQ(parse.GetVersion(), 10);
        EXPECT_EQ(parse.GetStageRect(), (kvx::TwipsRect{0, 11000, 0, 8000}));
        EXPECT_EQ(parse.GetStageWidth(), 550);
        EXPECT_EQ(parse.GetStageHeight(), 400);
        EXPECT_EQ(parse.GetFrameRate(), 24.5f);
        EXPECT_EQ(parse.GetFrameCount(), 3u);
        EXPECT_EQ(parse.GetBackgroundColor(), 0x336699u);
        EXPECT_TRUE(parse.HasBackgroundColor());
        EXPECT_TRUE(parse.IsProtected());
        EXPECT_FALSE(parse.HasProductInfoRecord());
        EXPECT_EQ(parse.IsCompressed(), compressed);
        EXPECT_TRUE(parse.GetRoot()->Children().empty()) << "header-only builds no records";
    }
}

TEST(MovieLoading, HeaderOnly_SeesProductInfo)
{
    // The record stands before the first ShowFrame. The movie is compressed, so even a header-only
    // load must inflate far enough to meet it.
    SwfFixtureBuilder movie;
    movie.Tag(41, Bytes().Fill(26)).ShowFrame().End();
    const MovieFile file(movie.Cws());
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(file.path(), true));
    EXPECT_TRUE(parse.HasProductInfoRecord());
}

TEST(MovieLoading, SignatureAndDeclaredSize_DecideWhetherAMovieLoads)
{
    // Overwrites just the three signature letters and leaves version, length and body valid, so a
    // refusal can only be due to the signature. The copy ends before the terminating nul, which
    // would otherwise replace the version byte.
    auto withSignature = [](const char* signature) {
        ByteVector bytes = Minimal().Fws();
        std::copy(signature, signature + 3, bytes.begin());
        return bytes;
    };
    // Sizes 20 and 21 sit on either side of the smallest declared length that is accepted. The
    // 7-byte case ends inside the length field, one byte short of the 8 that signature, version
    // and length take. The whole message is compared, so rewording an error in the parser means
    // changing it here too.
    const struct {
        const char* name;
        ByteVector bytes;
        bool loads;
        const char* error;
    } cases[] = {
        {"FWS", Minimal().Fws(), true, ""},
        {"CWS", Minimal().Cws(), true, ""},
        {"lower-case fws", withSignature("fws"), false, "not a SWF movie"},
        {"GIF", withSignature("GIF"), false, "not a SWF movie"},
        {"LZMA", withSignature("ZWS"), false, "LZMA-compressed movies are not supported"},
        {"size 20", Minimal().DeclaredSize(20).Fws(), false, "the header declares 20 bytes, fewer than a movie needs"},
        {"size 21", Minimal().DeclaredSize(21).Fws(), true, ""},
        {"7 bytes", ByteVector{'F', 'W', 'S', 10, 21, 0, 0}, false, "the file is too short for a movie header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieFile file(c.bytes);
        CMySWFParse parse;
        EXPECT_EQ(parse.ParseFile(file.path(), false), c.loads);
        EXPECT_EQ(parse.GetLoadError(), c.error);
    }
    CMySWFParse parse;
    EXPECT_FALSE(parse.ParseFile("/nonexistent/movie.swf", false));
    // Only part of the message is looked for here, unlike in the table above, so the parser may
    // add further detail to it.
    EXPECT_NE(parse.GetLoadError().find("cannot open the file"), std::string::npos);
}

// A pipe without a writer would block the open; a folder is no movie.
TEST(MovieLoading, OnlyRegularFilesAreOpened_NamesAreBytes)
{
    test::ScratchDir dir;
    const std::string fifo = (dir / "pipe.swf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // 0xE9 followed by a dot is not valid UTF-8, so a path that went through a text conversion
    // would no longer name this file. The hex escape in the literal ends at the dot because a dot
    // is no hex digit; a letter from a to f there would become part of the escape.
    const MovieFile latin1(Minimal().Fws(), "caf\xE9.swf");
    const struct {
        std::string path;
        bool loads;
        const char* error;
    } cases[] = {
        {fifo, false, "the path is not a regular file (a pipe, socket or device)"},
        {dir.path().string(), false, "the path is a folder, not a file"},
        {latin1.path(), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Both modes must give the same answer, since the kind of path is settled before it
        // matters how much of the movie is wanted.
        for (const bool headerOnly : {false, true}) {
            CMySWFParse parse;
            EXPECT_EQ(parse.ParseFile(c.path, headerOnly), c.loads);
            EXPECT_EQ(parse.GetLoadError(), c.error);
        }
    }
}

TEST(MovieLoading, Projector_MovieIsFoundAtTheFirstMatchingOffset)
{
    // The two movies differ in stage width, 200 twips or 10 pixels against 400 twips or 20 pixels,
    // so the width tells which one was loaded.
    SwfFixtureBuilder small;
    small.Stage(0, 200, 0, 200).Tag(77, Bytes().Fill(8)).End();
    SwfFixtureBuilder large;
    large.Stage(0, 400, 0, 400).Tag(77, Bytes().Fill(8)).End();

    // This case also covers a compressed movie inside a projector and an upper-case extension.
    const MovieFile at47(test::ProjectorFile(large.Cws(), 0x47000), "x.EXE");
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(at47.path(), false)) << parse.GetLoadError();
    EXPECT_EQ(parse.GetStageWidth(), 20);
    EXPECT_TRUE(parse.IsCompressed());

    // A movie at 0x46000 wins over the one at 0x47000: that offset is tried first.
    ByteVector both = test::ProjectorFile(small.Fws(), 0x46000);
    // The padding makes the second movie start exactly at 0x47000. The first is far shorter than
    // the 0x1000 bytes between the two offsets, so the resize only adds zeros and cuts nothing
    // off.
    both.resize(0x47000, 0);
    const ByteVector second = large.Fws();
    both.insert(both.end(), second.begin(), second.end());
    const MovieFile twoMovies(both, "two.exe");
    ASSERT_TRUE(parse.ParseFile(twoMovies.path(), false)) << parse.GetLoadError();
    EXPECT_EQ(parse.GetStageWidth(), 10);

    // The file reaches beyond both offsets, so the search fails for want of a signature and not
    // because the file is too small. The parser has just loaded a movie, and this load must still
    // report failure.
    const MovieFile none(ByteVector(0x50000, 0), "empty.exe");
    EXPECT_FALSE(parse.ParseFile(none.path(), false));
    EXPECT_EQ(parse.GetLoadError(), "no movie found in the projector");
}

TEST(MovieLoading, Projector_OnlyNamesEndingInExeAreProbed)
{
    const ByteVector projector = test::ProjectorFile(Minimal().Fws(), 0x46000);
    // The first name has the extension in the middle and the second lacks the dot. Both files hold
    // a real movie at 0x46000, so the error shows that no search took place and that the signature
    // was read at offset 0.
    for (const char* name : {"x.exe.swf", "exe"}) {
        SCOPED_TRACE(name);
        const MovieFile file(projector, name);
        CMySWFParse parse;
        EXPECT_FALSE(parse.ParseFile(file.path(), false));
        EXPECT_EQ(parse.GetLoadError(), "not a SWF movie");
    }
    // The caller's file name decides, not the path's.
    const MovieFile file(projector, "named.bin");
    CMySWFParse parse;
    // Must be set before the load, because the name decides whether the projector offsets are
    // searched. The mixed case shows that the extension is compared without regard to case.
    parse.SetSourceFileName("Game.Exe");
    EXPECT_TRUE(parse.ParseFile(file.path(), false)) << parse.GetLoadError();
}

// Bytes in memory load as their file does: header, compression, projector
// search by the source file name, and the same failures.
TEST(MovieLoading, FromMemory_AsFromTheFile)
{
    const ByteVector cws = HeaderFixture().Cws();
    const MovieFile file(cws);
    // Two fresh parsers are compared in each mode, so neither can pass on values kept from an
    // earlier load.
    for (const bool headerOnly : {true, false}) {
        SCOPED_TRACE(headerOnly);
        CMySWFParse fromFile, fromMemory;
        ASSERT_TRUE(fromFile.ParseFile(file.path(), headerOnly));
        ASSERT_TRUE(fromMemory.ParseBytes(cws, headerOnly)) << fromMemory.GetLoadError();
        EXPECT_EQ(fromMemory.GetMovieSize(), fromFile.GetMovieSize());
        EXPECT_EQ(fromMemory.GetBackgroundColor(), 0x336699u);
        EXPECT_EQ(fromMemory.GetRoot()->Frames().size(), fromFile.GetRoot()->Frames().size());
        EXPECT_TRUE(fromMemory.IsCompressed());
    }

    const ByteVector projector = test::ProjectorFile(Minimal().Fws(), 0x46000);
    CMySWFParse parse;
    EXPECT_FALSE(parse.ParseBytes(projector, false));
    EXPECT_EQ(parse.GetLoadError(), "not a SWF movie");
    // The same bytes were refused a moment ago without a name. The name alone changes the outcome,
    // and the failed load does not stop the parser from being used again.
    parse.SetSourceFileName("game.exe");
    EXPECT_TRUE(parse.ParseBytes(projector, false)) << parse.GetLoadError();

    // The parser still carries the name game.exe here, so short input gets the too-short error
    // even when a projector search would apply. An empty buffer is an ordinary failure with the
    // same message.
    for (const ByteVector& bad : {ByteVector{}, ByteVector{'F', 'W', 'S'}}) {
        EXPECT_FALSE(parse.ParseBytes(bad, false));
        EXPECT_EQ(parse.GetLoadError(), "the file is too short for a movie header");
    }
}

TEST(MovieLoading, Cws_StreamEndingEarly_LoadsWhatWasInflated)
{
    SwfFixtureBuilder movie;
    // Noise keeps the compressed form nearly as long as the movie, so cutting the file in half
    // falls inside the record's data. With repetitive data the stream would be tiny and the cut
    // would prove little.
    movie.Tag(77, Noise(5000)).ShowFrame().End();
    ByteVector bytes = movie.Cws();
    bytes.resize(bytes.size() / 2);
    const MovieFile file(bytes);
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(file.path(), false)) << parse.GetLoadError();
    // After an early end the movie size is what was really inflated, more than the 8 header bytes
    // but less than the whole, and it matches the buffer. The declared size keeps the header's
    // figure, so the two can be compared later.
    EXPECT_LT(parse.GetMovieSize(), movie.MovieSize());
    EXPECT_GT(parse.GetMovieSize(), 8u);
    EXPECT_EQ(parse.GetMovieSize(), parse.GetBufferSize());
    EXPECT_EQ(parse.GetDeclaredSize(), movie.MovieSize());
}

TEST(MovieLoading, Cws_LargerThanTenMiB_EndsWithTheExactSize)
{
    // The first case inflates to a little over 26214400 bytes, so the output buffer has to grow
    // and then end at the exact size. The second declares 100 bytes for a movie of over 1 MiB, so
    // the declared length cannot be used as the final size.
    const struct {
        uint32_t bodyBytes;
        uint32_t declared;  // 0: the real size
    } cases[] = {{25u << 20, 0}, {1u << 20, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        SwfFixtureBuilder movie;
        movie.Tag(200, ByteVector(c.bodyBytes, 0x5A)).ShowFrame().End();
        if (c.declared) movie.DeclaredSize(c.declared);  // an understated size still inflates whole
        const MovieFile file(movie.Cws());
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), false)) << parse.GetLoadError();
        EXPECT_EQ(parse.GetMovieSize(), movie.MovieSize());
        // One child, although the movie has three records: ShowFrame is counted under Frames and
        // End is not kept as a child.
        EXPECT_EQ(parse.GetRoot()->Children().size(), 1u);
    }
}

TEST(MovieLoading, Fws_ReadsOnlyTheDeclaredSize_AndZerosBeyondTheFile)
{
    // The extra bytes are 0xEE rather than zero, so they could not pass for an End record if they
    // were read. The buffer size shows they were left out.
    ByteVector longer = Minimal().Fws();
    longer.resize(longer.size() + 1000, 0xEE);
    const MovieFile longFile(longer);
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(longFile.path(), false));
    EXPECT_EQ(parse.GetBufferSize(), Minimal().Fws().size());

    // Declares far more than the file holds: loads what is there, the walk
    // reads zeros beyond and ends.
    SwfFixtureBuilder movie;
    movie.Tag(77, Bytes().Fill(40)).DeclaredSize(0xFFFFFFFF);
    ByteVector bytes = movie.Fws();
    // The fixture has no End record. The zero padding supplies one, since a record header of two
    // zero bytes means code 0 with length 0.
    bytes.resize(100, 0);
    const MovieFile hostile(bytes);
    ASSERT_TRUE(parse.ParseFile(hostile.path(), false)) << parse.GetLoadError();
    // For an uncompressed movie the movie size stays the declared figure, while the buffer holds
    // just the 100 bytes present. Code that walks the movie must therefore bound its reads by the
    // buffer and not by the movie size; allocating by the declared length would ask for nearly 4
    // GiB.
    EXPECT_EQ(parse.GetMovieSize(), 0xFFFFFFFFu);
    EXPECT_EQ(parse.GetBufferSize(), 100u);
    ASSERT_EQ(parse.GetRoot()->Children().size(), 1u);
    EXPECT_EQ(parse.GetRoot()->Children()[0]->tagCode, 77);
}

// The headers declare the lengths the streams hold, or more: a header
// declaring less stops the inflating early (below).
TEST(MovieLoading, Cws_InflatingPastTheLimit_FailsCleanly)
{
    // Lowers the cap for this test, so 64 MiB of output is enough to reach it instead of the
    // normal limit. The header declares 0xFFFFFFFF bytes so that the stop near the declared length
    // cannot come first.
    const kvx::ScopedLimit<uint64_t> limit(kvx::GetLimits().inflatedMovieBytes, 64u << 20);
    ByteVector bytes = {'C', 'W', 'S', 10, 0xFF, 0xFF, 0xFF, 0xFF};
    const ByteVector bomb = test::ZlibStreamOfZeros(2048);
    bytes.insert(bytes.end(), bomb.begin(), bomb.end());
    const MovieFile file(bytes);
    CMySWFParse parse;
    EXPECT_FALSE(parse.ParseFile(file.path(), false));
    EXPECT_EQ(parse.GetLoadError(), "the inflated movie exceeds the limit of 67108864 bytes");
    // A failed load leaves no partly inflated data in the buffer.
    EXPECT_EQ(parse.GetBufferSize(), 0u);

    // Exactly at the limit is still a movie.
    const kvx::ScopedLimit<uint64_t> exact(kvx::GetLimits().inflatedMovieBytes, (2u << 20) + 8);
    // The length bytes are little-endian: 08 00 20 00 is 0x00200008, or 2097160, which is 2 MiB of
    // zeros plus the 8 header bytes. The limit therefore counts the header too and is inclusive.
    // Because declared and inflated sizes agree, no warning is expected.
    ByteVector fits = {'C', 'W', 'S', 10, 0x08, 0x00, 0x20, 0x00};
    const ByteVector two = test::ZlibStreamOfZeros(2);
    fits.insert(fits.end(), two.begin(), two.end());
    const MovieFile fitting(fits);
    EXPECT_TRUE(parse.ParseFile(fitting.path(), false)) << parse.GetLoadError();
    EXPECT_EQ(parse.GetMovieSize(), (2u << 20) + 8);
    EXPECT_EQ(parse.GetLoadWarning(), "");
}

// A bomb: a small movie whose stream goes on with gigabytes of zeros. The
// inflating stops a little past the declared length, where the records
// have ended, instead of at the movie cap.
TEST(MovieLoading, Cws_DeclaringLittle_StopsInflatingWhereTheRecordsEnd)
{
    SwfFixtureBuilder movie;
    movie.Tag(77, Noise(3000)).ShowFrame().End();
    const ByteVector fws = movie.Fws();
    // Signature, version and length are copied from the plain form and just the first letter is
    // changed, so the header declares the true length of the small movie. The stream then holds
    // that movie's body followed by 2048 MiB of zeros.
    ByteVector bytes(fws.begin(), fws.begin() + 8);
    bytes[0] = 'C';
    const ByteVector stream = test::ZlibStreamOfZeros(2048, ByteVector(fws.begin() + 8, fws.end()));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    const MovieFile file(bytes);
    for (const bool headerOnly : {false, true}) {
        SCOPED_TRACE(headerOnly);
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), headerOnly)) << parse.GetLoadError();
        EXPECT_LT(parse.GetBufferSize(), 1u << 20) << "of 2 GiB";
        if (headerOnly) continue;
        ASSERT_EQ(parse.GetRoot()->Children().size(), 1u);
        EXPECT_EQ(parse.GetRoot()->Frames().size(), 1u);
        // rfind with position 0 matches only at the start of the string, so this is a prefix test.
        // The wording says the stream holds more instead of giving a total, because inflating
        // stopped before the total was known.
        EXPECT_EQ(parse.GetLoadWarning().rfind("the header's length is wrong: it declares " +
                                                   std::to_string(movie.MovieSize()) +
                                                   " bytes, but the compressed movie holds more",
                                               0),
                  0u)
            << parse.GetLoadWarning();
    }
}

// Real writers get the length wrong (one byte short; a length never patched
// after writing): such movies still load whole, with a warning, as long as
// their records go on past the declared length.
TEST(MovieLoading, WrongDeclaredLength_LoadsWhole_WithAWarning)
{
    // 400 records of 1000 bytes each make the movie over 400000 bytes long, so a declared length
    // of 21 is wrong by far more than any small allowance. Noise keeps the stream itself large as
    // well.
    SwfFixtureBuilder records;
    for (int i = 0; i < 400; ++i) records.Tag(77, Noise(1000));
    records.ShowFrame().End();
    // 100000 ShowFrame records come to 200000 bytes. Expecting all the frames back shows that the
    // walk over very small records also keeps the inflating going past the declared length.
    SwfFixtureBuilder frames;  // records of two bytes, far past the slack
    for (int i = 0; i < 100000; ++i) frames.ShowFrame();
    frames.End();
    const uint32_t size = records.MovieSize();
    const std::string holds = std::to_string(size);
    const struct {
        const char* name;
        ByteVector bytes;
        size_t frameCount;
        std::string warning;
    } cases[] = {
        {"CWS exact", SwfFixtureBuilder(records).Cws(), 1, ""},
        {"CWS one byte short", SwfFixtureBuilder(records).DeclaredSize(size - 1).Cws(), 1,
         "the header's length is wrong: it declares " + std::to_string(size - 1) + " bytes, the movie inflates to " + holds},
        {"CWS declaring 21", SwfFixtureBuilder(records).DeclaredSize(21).Cws(), 1,
         "the header's length is wrong: it declares 21 bytes, the movie inflates to " + holds},
        {"CWS declaring 100 MiB", SwfFixtureBuilder(records).DeclaredSize(100u << 20).Cws(), 1,
         "the header's length is wrong: it declares 104857600 bytes, the movie inflates to " + holds},
        {"CWS of small records declaring 21", SwfFixtureBuilder(frames).DeclaredSize(21).Cws(), 100000,
         "the header's length is wrong: it declares 21 bytes, the movie inflates to " +
             std::to_string(frames.MovieSize())},
        {"FWS one byte longer", SwfFixtureBuilder(records).DeclaredSize(size + 1).Fws(), 1,
         "the header's length is wrong: it declares " + std::to_string(size + 1) + " bytes, the file holds " + holds},
        {"FWS one byte short", SwfFixtureBuilder(records).DeclaredSize(size - 1).Fws(), 1,
         "the header's length is wrong: it declares " + std::to_string(size - 1) + " bytes, the file holds " + holds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieFile file(c.bytes);
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), false)) << parse.GetLoadError();
        EXPECT_EQ(parse.GetRoot()->Frames().size(), c.frameCount);
        EXPECT_EQ(parse.GetLoadWarning(), c.warning);
    }
}

// A file that ends before the movie its header declares was cut off: it
// says so with the bytes there were, and what was read still parses. A
// compressed movie whose stream is whole is not cut short, whatever its
// header declares.
TEST(MovieLoading, FileCutOff_IsCutShort_WithTheBytesItHeld)
{
    SwfFixtureBuilder movie;
    movie.Tag(77, Noise(3000)).ShowFrame().End();
    const uint32_t size = movie.MovieSize();
    const ByteVector fws = movie.Fws();
    const ByteVector cws = movie.Cws();
    const std::string ofSize = " of " + std::to_string(size) + " bytes";
    // The 12-byte case keeps the fixed 8 bytes but ends before the rest of the header is complete,
    // and must still load. In the compressed cut, the noise makes the stream much longer than the
    // 1000 bytes removed, so the cut lands in the data and not in the header.
    const struct {
        const char* name;
        ByteVector bytes;
        std::string cutShort;  // its start and end: what a stream held is the inflater's
    } cases[] = {
        {"FWS whole", fws, ""},
        {"FWS cut", ByteVector(fws.begin(), fws.end() - 1000),
         "the movie is cut short: " + std::to_string(size - 1000) + ofSize},
        {"FWS cut in its header", ByteVector(fws.begin(), fws.begin() + 12),
         "the movie is cut short: 12" + ofSize},
        {"CWS whole", cws, ""},
        {"CWS declaring more", SwfFixtureBuilder(movie).DeclaredSize(size + 5000).Cws(), ""},
        {"CWS cut", ByteVector(cws.begin(), cws.end() - 1000), "the movie is cut short: " + ofSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieFile file(c.bytes);
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), false)) << parse.GetLoadError();
        const std::string& cutShort = parse.GetCutShortWarning();
        if (c.cutShort.empty()) {
            EXPECT_EQ(cutShort, "");
            continue;
        }
        // For the compressed cut the expected text has no number, so this leaves just the fixed
        // opening words, and the number is checked by range below. For a plain file the number is
        // part of the start and must match exactly.
        const std::string start = c.cutShort.substr(0, c.cutShort.find(" of "));
        EXPECT_TRUE(cutShort.starts_with(start) && cutShort.ends_with(ofSize)) << cutShort;
        // The opening words, up to and including the space before the number, are 24 characters
        // long. stoul stops at the first character that is not a digit, so the rest of the message
        // does no harm.
        EXPECT_LT(std::stoul(cutShort.substr(24)), size) << cutShort;
        // The header alone tells an uncompressed file's length.
        if (c.bytes[0] == 'F') {
            ASSERT_TRUE(parse.ParseFile(file.path(), true));
            EXPECT_EQ(parse.GetCutShortWarning(), cutShort);
        }
    }
}

TEST(MovieLoading, FwsDeclaringMoreThanTheFile_LoadsWithAWarning)
{
    ByteVector bytes = Minimal().DeclaredSize(0xFFFFFFFF).Fws();
    bytes.resize(17, 0);
    const MovieFile file(bytes);
    ByteVector game = test::ProjectorFile(Minimal().Fws(), 0x46000);
    game.insert(game.end(), {0x56, 0x34, 0x12, 0xFA, 15, 0, 0, 0});  // what projectors put after the movie
    const MovieFile projector(game, "game.exe");
    for (const bool headerOnly : {false, true}) {
        SCOPED_TRACE(headerOnly);
        // One parser loads both files in turn, so the second check also proves that the warning of
        // the first load is cleared. A plain file with bytes left over is warned about, as the
        // one-byte-short case above shows, and the projector must be exempt.
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), headerOnly)) << parse.GetLoadError();
        EXPECT_EQ(parse.GetLoadWarning(), "the header's length is wrong: it declares 4294967295 bytes, the file holds 17");
        ASSERT_TRUE(parse.ParseFile(projector.path(), headerOnly)) << parse.GetLoadError();
        EXPECT_EQ(parse.GetLoadWarning(), "") << "a projector holds more after its movie";
    }
}

TEST(MovieLoading, Cws_DamagedStream_FailsWithWhere)
{
    SwfFixtureBuilder movie;
    movie.Tag(77, Noise(3000)).End();
    ByteVector bytes = movie.Cws();
    // Bytes 0 to 7 are the movie header and 8 and 9 the zlib header, so the damage begins inside
    // the compressed data. The last four bytes are the checksum of the original data; it stays in
    // place and cannot vouch for the overwritten content. Unlike a stream that merely ends early,
    // this one must fail.
    for (size_t i = 20; i < bytes.size() - 4; ++i) bytes[i] = 0xFF;
    const MovieFile file(bytes);
    CMySWFParse parse;
    EXPECT_FALSE(parse.ParseFile(file.path(), false));
    EXPECT_NE(parse.GetLoadError().find("the compressed movie is damaged"), std::string::npos) << parse.GetLoadError();
}

TEST(MovieLoading, RequiredVersion_RaisedByKnownCodesOnly)
{
    // The header says version 8, yet most codes give 6, so the result comes from the records and
    // not from the header. 6 is the lowest answer here, and a high code is not enough to raise it:
    // 91 needs 10, while 92 and 200 stay at 6.
    const struct {
        uint16_t code;
        int required;
    } cases[] = {{82, 9}, {76, 9}, {92, 6}, {200, 6}, {69, 8}, {57, 6}, {88, 9}, {91, 10}, {26, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SwfFixtureBuilder movie;
        movie.Version(8).Tag(c.code, Bytes().Fill(4)).End();
        const MovieFile file(movie.Fws());
        CMySWFParse parse;
        ASSERT_TRUE(parse.ParseFile(file.path(), false));
        EXPECT_EQ(parse.GetRequiredVersion(), c.required);
    }
}

TEST(MovieLoading, Reparse_StartsFromAnEmptyTree)
{
    SwfFixtureBuilder first;
    first.Tag(77).Tag(77).End();
    SwfFixtureBuilder second;
    second.Tag(86).End();
    const MovieFile a(first.Fws());
    const MovieFile b(second.Fws());
    CMySWFParse parse;
    // Without clearing the tree, the second load would leave three children instead of one.
    ASSERT_TRUE(parse.ParseFile(a.path(), false));
    ASSERT_EQ(parse.GetRoot()->Children().size(), 2u);
    ASSERT_TRUE(parse.ParseFile(b.path(), false));
    ASSERT_EQ(parse.GetRoot()->Children().size(), 1u);
    EXPECT_EQ(parse.GetRoot()->Children()[0]->tagCode, 86);
}

TEST(MovieLoading, ParseAndRelease_KeepsRecordsButNoBytes)
{
    SwfFixtureBuilder movie;
    movie.Tag(87, Bytes().U16(4).U32(0).Fill(10, 'b')).End();
    const MovieFile file(movie.Fws());
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(file.path(), false));
    // Refers to a record inside the parser's tree. The next load rebuilds that tree, so the record
    // is fetched again below instead of being used through this reference.
    const CSWFTag& record = *parse.GetRoot()->Children().at(0);
    EXPECT_EQ(parse.GetRecordBytes(record).size(), record.recordLength);

    ASSERT_TRUE(parse.ParseAndRelease(file.path()));
    ASSERT_EQ(parse.GetRoot()->Children().size(), 1u);
    // The record survives but its bytes are gone, and asking for them gives an empty result
    // instead of reading released memory. The header values are reset too, so anything needed from
    // them must be taken from a normal load.
    EXPECT_TRUE(parse.GetRecordBytes(*parse.GetRoot()->Children()[0]).empty());
    EXPECT_EQ(parse.GetBufferSize(), 0u);
    EXPECT_EQ(parse.GetVersion(), 0);
}

} // namespace

} // namespace kvx
