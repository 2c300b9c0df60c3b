// Images, sounds and videos written as files into a folder: their names and
// extensions, names that try to leave the folder, and the overwrite prompt.
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "resource_bytes.h"

#include "util/overwrite_prompt.h"

#include "support/bitmap_records.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvx {

namespace {

namespace fs = std::filesystem;

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::SwfFixtureBuilder;


// Names in the folder, sorted.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before tests compare them
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
}

// A movie with one image of 1 by 1 pixel under id 2. Exported without a name it becomes "image
// 2.bmp", which the overwrite tests below rely on.
ParsedMovie OneImage()
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBitsLossless, Bytes().U16(2).U8(5).U16(1).U16(1).Raw(test::Deflate({0xFF, 1, 2, 3})));
    return ParsedMovie(movie.ShowFrame().End().Fws());
}

TEST(MediaFiles, ImagesTakeTheExtensionOfWhatTheyDecodeTo)
{
    const test::BitmapShowcase showcase = test::BuildBitmapShowcase();
    ParsedMovie movie(showcase.movie);
    test::ScratchDir dir;
    for (const test::ShowcaseImage& image : showcase.images) {
        const CSWFTag* record = movie.parse.GetRoot()->FindById(image.id, false);
        ASSERT_NE(record, nullptr);
        std::string path;
        EXPECT_TRUE(movie.parse.ExportImage(dir.path().string(), *record, {}, &path));
        EXPECT_EQ(path, (dir / ("image " + std::to_string(image.id) + "." + image.extension)).string());
        EXPECT_TRUE(fs::exists(path));
    }
    // Pins down which record index 8 is, so that a reordered showcase cannot let another image
    // stand in for the PNG case.
    EXPECT_EQ(showcase.images[8].code, 90);  // DefineBitsJPEG4
    EXPECT_EQ(showcase.images[8].extension, "png");
}

TEST(MediaFiles, SoundsAreMp3ForMp3DataAndWavOtherwise_WhenThereIsSomethingToWrite)
{
    SwfFixtureBuilder builder;
    builder.Tag(14, test::DefineSoundBody(1, test::SoundFormatByte(1, 1, true, false), 1, {0x80, 0, 0}));
    builder.Tag(14, test::DefineSoundBody(2, test::SoundFormatByte(3, 1, true, false), 2, {1, 2, 3, 4}));
    // Format 6 is Nellymoser. The sound has data, so it is missing from the listing for want of a
    // decoder, not because it is empty.
    builder.Tag(14, test::DefineSoundBody(3, test::SoundFormatByte(6, 1, true, false), 10, ByteVector(20, 1)));
    builder.Tag(45, test::StreamHeadBody(0, test::SoundFormatByte(2, 2, true, false), 0));
    builder.Tag(19, Bytes().U16(0).U16(0).U8(0xFF)).ShowFrame();
    builder.Tag(18, test::StreamHeadBody(0, test::SoundFormatByte(1, 1, true, false), 0)).ShowFrame().End();
    ParsedMovie movie(builder.Fws());
    test::ScratchDir dir;
    const std::string folder = dir.path().string();
    const auto& records = movie.Root().Children();
    std::string error;
    // Records that are no sounds are passed in as well and the results are ignored: the listing
    // shows which ones made a file, and error is left with the message for the second stream.
    for (const CSWFTag* record : records) movie.parse.ExportSound(folder, *record, {}, nullptr, &error);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"sound 1.wav", "sound 2.wav", "streamsound 0.mp3"}));
    // Nellymoser has no decoder; the second stream has no blocks.
    EXPECT_EQ(error, "streamsound 1: nothing to write");
    // The index counts from 0 among the records of this code, so 2 picks the third sound, whose id
    // is 3.
    EXPECT_FALSE(movie.parse.ExportSound(folder, *movie.Record(14, 2), {}, nullptr, &error));
    EXPECT_EQ(error, "sound 3: the Nellymoser sound does not decode");
    EXPECT_FALSE(movie.parse.ExportSound(folder, *movie.Record(19), {}, nullptr, &error));
    EXPECT_EQ(error, "streamsound_block 0: not a sound");
}

TEST(MediaFiles, NamesStayInsideTheFolder)
{
    ParsedMovie movie = OneImage();
    const CSWFTag& image = *movie.Record(TagCode::DefineBitsLossless);
    test::ScratchDir dir;
    const fs::path folder = dir / "out";
    fs::create_directory(folder);
    // Wanted name and resulting file. Separators and control bytes become underscores, while dots
    // stay if the name has other characters; a name of nothing but dots becomes underscores too.
    // An empty name falls back to the default one. The long name is cut to 251 characters, which
    // with ".bmp" makes 255, the usual limit for a file name.
    const std::pair<std::string, std::string> cases[] = {
        {"../../x", ".._.._x.bmp"}, {"a/b", "a_b.bmp"},     {"..", "__.bmp"},
        {"", "image 2.bmp"},        {"\x01", "_.bmp"},      {"/etc/passwd", "_etc_passwd.bmp"},
        {std::string(300, 'a'), std::string(251, 'a') + ".bmp"},
    };
    for (const auto& [name, file] : cases) {
        std::string path;
        EXPECT_TRUE(movie.parse.ExportImage(folder.string(), image, name, &path)) << name;
        EXPECT_EQ(path, (folder / file).string());
    }
    // A file that climbed one level out of the folder would be listed here beside it.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"out"});
    // The expected names all differ, so an equal count also means that no export replaced
    // another's file.
    EXPECT_EQ(Listing(folder).size(), std::size(cases));

    // A file name that is a link out of the folder is not followed.
    fs::create_symlink(dir / "elsewhere.bmp", folder / "linked.bmp");
    // The link's target does not exist yet, so following the link would create it beside the
    // folder, where the next check looks.
    EXPECT_FALSE(movie.parse.ExportImage(folder.string(), image, "linked"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere.bmp"));
}

// Starts each test with two files already in the way: "image 2.bmp", which the image gets by
// default, and "second.bmp", which a test asks for by name. Both hold the bytes "old", so a
// changed content shows that the export wrote.
class OverwritePolicies : public testing::Test {
protected:
    OverwritePolicies()
    {
        for (const char* name : {"image 2.bmp", "second.bmp"}) test::WriteFile(dir_ / name, {'o', 'l', 'd'});
    }
    bool Export(const std::string& name = {}) { return movie_.parse.ExportImage(dir_.path().string(), image_, name); }
    ByteVector Content(const std::string& name) const { return test::ReadBytes(dir_ / name); }

    ParsedMovie movie_ = OneImage();
    // Refers to a record inside movie_, so it has to be declared after it: members are initialised
    // in this order.
    const CSWFTag& image_ = *movie_.Record(TagCode::DefineBitsLossless);
    test::ScratchDir dir_;
    const ByteVector old_ = {'o', 'l', 'd'};
};

TEST_F(OverwritePolicies, OutsideARun_FilesAreOverwrittenWithoutAsking)
{
    FixedOverwritePolicy skip(OverwriteChoice::Skip);
    // The policy is installed but no run is open, so it must not be consulted; if it were, its
    // Skip would make the export return false.
    SetOverwritePrompt(&skip);
    EXPECT_TRUE(Export());
    EXPECT_NE(Content("image 2.bmp"), old_);
    EXPECT_EQ(skip.TimesAsked(), 0);
    // The prompt points at a local of this test and has to be cleared before that local goes away.
    SetOverwritePrompt(nullptr);
}

TEST_F(OverwritePolicies, Skip_LeavesTheFileAndReturnsFalse)
{
    FixedOverwritePolicy skip(OverwriteChoice::Skip);
    kvx::ScopedOverwriteRun run(&skip);
    EXPECT_FALSE(Export());
    EXPECT_EQ(Content("image 2.bmp"), old_);
    EXPECT_TRUE(Export("new"));  // nothing to ask about
    EXPECT_FALSE(Export("second"));
    // Three exports but two questions, since "new" had no file in its way.
    EXPECT_EQ(skip.TimesAsked(), 2);
}

TEST_F(OverwritePolicies, Cancel_StopsTheRun)
{
    FixedOverwritePolicy cancel(OverwriteChoice::Cancel);
    {
        kvx::ScopedOverwriteRun run(&cancel);
        EXPECT_FALSE(Export());
        EXPECT_TRUE(IsOverwriteRunCancelled());
        // There is no file to ask about here: the export is refused because the earlier answer
        // cancelled the whole run.
        EXPECT_FALSE(Export("new"));
        EXPECT_FALSE(fs::exists(dir_ / "new.bmp"));
        EXPECT_EQ(cancel.TimesAsked(), 1);
    }
    // The cancelled state ends with the run's scope, so the same export succeeds afterwards.
    EXPECT_FALSE(IsOverwriteRunCancelled());
    EXPECT_TRUE(Export("new"));
}

TEST_F(OverwritePolicies, ApplyToAll_IsReusedWithoutAsking)
{
    FixedOverwritePolicy overwriteAll(OverwriteChoice::Overwrite, true);
    kvx::ScopedOverwriteRun run(&overwriteAll);
    EXPECT_TRUE(Export());
    EXPECT_TRUE(Export("second"));
    EXPECT_NE(Content("second.bmp"), old_);
    EXPECT_EQ(overwriteAll.TimesAsked(), 1);

    FixedOverwritePolicy skipAll(OverwriteChoice::Skip, true);
    // Opened while the first run is still in scope. The remembered Overwrite must not carry over
    // into it, or both exports below would succeed without a question.
    kvx::ScopedOverwriteRun next(&skipAll);
    EXPECT_FALSE(Export());
    EXPECT_FALSE(Export("second"));
    EXPECT_EQ(skipAll.TimesAsked(), 1);
}

} // namespace

} // namespace kvx
