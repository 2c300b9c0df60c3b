/*
 * Runs whole conversions of small movies built in a scratch folder and checks the document, the
 * messages and the warnings that come out. Convert gathers what the sink receives into a
 * ConversionRun, which keeps failures (messages) apart from remarks that do not stop a conversion
 * (warnings). The path rule for a document without a given target is tested first, because the
 * later tests look for their results under such names.
 */
#include "export/core/fla_conversion.h"
#include "export/core/fla_export_settings.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

TEST(DefaultFlaPath, PutsATildeBeforeTheNameAndEndsInFla)
{
    // Only the last extension is replaced, so "a.b.swf" keeps "a.b", and the dot in the folder
    // "m.d" is not taken for the start of one.
    const std::pair<const char*, const char*> cases[] = {
        {"m/intro.swf", "m/~intro.fla"},
        {"m/a.b.swf", "m/~a.b.fla"},
        {"/movies/intro.swf", "/movies/~intro.fla"},
        {"intro.swf", "./~intro.fla"},  // no folder: beside it in the working folder, not in "/"
        {"m/clip", "m/~clip.fla"},
        {"m.d/clip", "m.d/~clip.fla"},
    };
    for (const auto& [swf, fla] : cases) EXPECT_EQ(kvx::DefaultFlaPath(swf), fla) << swf;
}

struct ConversionRun {
    bool converted = false;
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
};

// An empty target leaves the choice of path to the conversion, which then writes "~name.fla"
// beside the movie.
ConversionRun Convert(const fs::path& movie, const std::string& target = {})
{
    ConversionRun run;
    kvx::FlaConversionSink sink;
    // Both callbacks write into the local run by reference, so they are valid only during this
    // call.
    sink.message = [&](const std::u16string& text) { run.messages.push_back(WideToNativeUtf8(text)); };
    sink.warning = [&](const std::string& text) { run.warnings.push_back(text); };
    kvx::FlaExportSettings settings;
    settings.exportedAction = 2;
    const std::atomic<bool> cancel{false};
    run.converted = kvx::ConvertSwfToFla(movie.string(), target, settings, cancel, sink);
    return run;
}

TEST(ConvertSwfToFla, WritesACompoundFileBesideTheMovie)
{
    test::ScratchDir dir;
    test::WriteFile(dir / "min.swf", test::SwfFixtureBuilder().ShowFrame().End().Fws());
    const ConversionRun run = Convert(dir / "min.swf");
    EXPECT_TRUE(run.converted);
    EXPECT_TRUE(run.messages.empty());
    const std::string document = test::ReadText(dir / "~min.fla");
    ASSERT_GE(document.size(), 8u);
    // These eight bytes are the signature at the start of every compound file.
    EXPECT_EQ(document.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

// A file cut off converts what there is, with a warning that is no failure.
TEST(ConvertSwfToFla, MovieCutShort_IsConverted_WithAWarning)
{
    test::ScratchDir dir;
    test::SwfFixtureBuilder movie;
    // The 200 fill bytes outnumber the 100 cut off below. The cut takes the two short closing tags
    // and then part of the fill, so the file ends inside the body of tag 2.
    movie.Tag(2, test::Bytes().U16(1).Fill(200, 0x55)).ShowFrame().End();
    const test::ByteVector whole = movie.Fws();
    test::WriteFile(dir / "cut.swf", test::ByteVector(whole.begin(), whole.end() - 100));
    const ConversionRun run = Convert(dir / "cut.swf");
    EXPECT_TRUE(run.converted);
    EXPECT_TRUE(run.messages.empty());
    // The warning gives the bytes present and the full length, which the movie's header still
    // states after the cut.
    EXPECT_EQ(run.warnings, std::vector<std::string>{"the movie is cut short: " + std::to_string(whole.size() - 100) +
                                                     " of " + std::to_string(whole.size()) + " bytes"});
    EXPECT_TRUE(fs::is_regular_file(dir / "~cut.fla"));
}

TEST(ConvertSwfToFla, Failures_SayWhyOnceAndKeepAnExistingDocument)
{
    test::ScratchDir dir;
    test::WriteFile(dir / "notes.txt", {'h', 'i'});
    // The signature CWS announces a zlib body, but the first body byte is 1, and a zlib stream
    // needs 8 in the low four bits there.
    const test::ByteVector notZlib = {'C', 'W', 'S', 10, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    test::WriteFile(dir / "corrupt.swf", notZlib);
    // An older document at the default target of corrupt.swf, whose content must survive the
    // failed conversion.
    test::WriteFile(dir / "~corrupt.fla", {'O', 'L', 'D'});
    test::WriteFile(dir / "fine.swf", test::SwfFixtureBuilder().ShowFrame().End().Fws());
    test::WriteFile(dir / "camera.swf", {'Z', 'W', 'S', 13, 40, 0, 0, 0, 12, 0, 0, 0, 0x5D, 0, 0, 16, 0, 0, 0});
    // The message is only the expected beginning, since the text after "~fine.fla: " is left open
    // by the last case.
    struct Case {
        fs::path movie;
        std::string target;
        std::string message;
    };
    const Case cases[] = {
        {dir / "notes.txt", "", "\"" + (dir / "notes.txt").string() + "\" is not a valid SWF file."},
        {dir / "corrupt.swf", "", "The swf file \"corrupt.swf\" is corrupted."},
        // The reason an open gives.
        {dir / "camera.swf", "",
         "The swf file \"camera.swf\" is compressed with LZMA, which this version of Korvex does not read."},
        {dir / "fine.swf", "/proc/no-such-folder/~fine.fla", "/proc/no-such-folder/~fine.fla: "},
    };
    for (const Case& c : cases) {
        const ConversionRun run = Convert(c.movie, c.target);
        EXPECT_FALSE(run.converted) << c.movie;
        ASSERT_EQ(run.messages.size(), 1u) << c.movie;
        EXPECT_TRUE(run.messages[0].starts_with(c.message)) << run.messages[0];
    }
    EXPECT_EQ(test::ReadText(dir / "~corrupt.fla"), "OLD");
    EXPECT_FALSE(fs::exists(dir / "~notes.fla"));
    // Five entries are the four movies or texts written above and the old "~corrupt.fla"; a
    // leftover partial or temporary file would raise the count.
    const std::vector<fs::path> left(fs::directory_iterator(dir.path()), {});
    EXPECT_EQ(left.size(), 5u) << "nothing written beside the movies";
}

} // namespace

} // namespace kvx
