// The apply driver's failures: each leaves no new file and any old one as it
// was, and says what went wrong.
#include "modify/engine/apply_replacements.h"
#include "modify/engine/apply_run.h"

#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"
#include "util/progress_subjects.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Body;

constexpr uint16_t kImageId = 3;

// Every test starts with three files in the folder: new.png, in.swf and an out.swf that holds only
// "old". The directory counts below rely on that number, and ExpectOldOutput relies on that text.
class ApplyFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        Body png;
        ASSERT_TRUE(EncodeRgbaAsPng(png, Body{1, 2, 3, 255}, 1, 1));
        test::WriteBytes(dir_ / "new.png", png);
        // A DefineShape with id 1, a DefineBitsLossless with id 3 and a ShowFrame. The ids are the
        // first two bytes of each body, low byte first.
        Write({{2, {1, 0, 9}}, {20, test::LosslessBody(kImageId)}, {1, {}}});
        movie_ = test::OpenMovie(in());
        test::WriteBytes(out(), {'o', 'l', 'd'});
    }

    void Write(const std::vector<test::Rec>& records) { test::WriteMovie(in(), 8, records); }
    fs::path in() const { return dir_ / "in.swf"; }
    fs::path out() const { return dir_ / "out.swf"; }
    // The target is looked up in movie_ at the time of the call, so build a new list after movie_
    // is reopened; a tag from the earlier parse is gone with it.
    std::list<CReplaceRecord> ReplaceImage() const
    {
        return {test::FileRecord(test::FindDefinition(*movie_, kImageId), ReplaceKindImage, dir_ / "new.png")};
    }
    int32_t Apply(const std::list<CReplaceRecord>& records, const fs::path& target)
    {
        return ApplyReplacements(*movie_, records, target.string(), &report_);
    }
    void ExpectOldOutput() const { EXPECT_EQ(test::ReadText(out()), "old"); }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    ApplyReport report_;
};

TEST_F(ApplyFailure, AVanishedSourceWritesNothing)
{
    // The movie was parsed in SetUp, so this fails only because the apply reads the source from
    // disk again.
    fs::remove(in());
    EXPECT_EQ(Apply(ReplaceImage(), out()), ApplySourceUnreadable);
    EXPECT_NE(report_.error.find(in().string()), std::string::npos) << report_.error;
    ExpectOldOutput();
}

TEST_F(ApplyFailure, ASourceChangedOnDiskIsRefused)
{
    // Each case breaks one thing the apply relies on at the image's old offset: its id, its code,
    // its position or its length. In the third, the first body grows from 3 to 4 bytes, which
    // moves the image one byte on.
    const struct {
        const char* name;
        std::vector<test::Rec> records;
    } cases[] = {
        {"other id at the offset", {{2, {1, 0, 9}}, {20, test::LosslessBody(kImageId + 1)}, {1, {}}}},
        {"other code at the offset", {{2, {1, 0, 9}}, {36, test::LosslessBody(kImageId)}, {1, {}}}},
        {"no record at the offset", {{2, {1, 0, 9, 9}}, {20, test::LosslessBody(kImageId)}, {1, {}}}},
        {"the record cut shorter", {{2, {1, 0, 9}}, {20, {kImageId, 0, 5}}, {1, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // movie_ is deliberately not reopened: it still describes the file from SetUp, while the
        // disk now holds another one.
        Write(c.records);
        EXPECT_EQ(Apply(ReplaceImage(), out()), ApplySourceChanged);
        EXPECT_FALSE(report_.error.empty());
        ExpectOldOutput();
    }
}

TEST_F(ApplyFailure, ASourceCutShortIsRefusedAndNamesTheRecord)
{
    const Body whole = test::ReadBytes(in());
    for (const bool sizeFixed : {false, true}) {
        SCOPED_TRACE(sizeFixed ? "declared size of the cut file" : "declared size of the whole movie");
        // End and ShowFrame take two bytes each, so cutting six also takes the last two bytes of
        // the image's body.
        Body cut(whole.begin(), whole.end() - 6);  // End and part of the image
        // The header keeps the file length in bytes 4 to 7, low byte first. Setting two of them is
        // enough for a movie this small, whose upper two are zero.
        if (sizeFixed) cut[4] = uint8_t(cut.size()), cut[5] = uint8_t(cut.size() >> 8);
        test::WriteBytes(in(), cut);
        movie_ = test::OpenMovie(in());
        // Even with nothing to replace, the records are checked while they are copied.
        EXPECT_EQ(Apply({}, out()), ApplySourceUnreadable);
        EXPECT_NE(report_.error.find("DefineBitsLossless at 0x"), std::string::npos) << report_.error;
        ExpectOldOutput();
    }
}

TEST_F(ApplyFailure, AChangedSpriteWhoseRecordsRunPastItsEndIsRefused)
{
    // The body is built without an End, so its last two bytes are the ShowFrame's header; dropping
    // one byte below cuts that header in half.
    const Body inner = test::SpriteBody(5, 1, {{20, test::LosslessBody(kImageId)}, {1, {}}}, false);
    // The ShowFrame's header reaches past the sprite; a record claims more
    // bytes than the whole movie has.
    const Body cutHeader(inner.begin(), inner.end() - 1);
    Body pastTheMovie = inner;
    // 0xBF, 0x00 reads as 0x00BF: code 0xBF >> 6 = 2 and length 0xBF & 63 = 63, which says that a
    // 32-bit length follows. That length is 200, with no body after it.
    pastTheMovie.insert(pastTheMovie.end(), {0xBF, 0x00, 200, 0, 0, 0});  // DefineShape, long form
    for (const Body& sprite : {cutHeader, pastTheMovie}) {
        Write({{39, sprite}, {1, {}}, {1, {}}});
        movie_ = test::OpenMovie(in());
        // The image lies inside the sprite, so replacing it means rebuilding the sprite from its
        // records, and that is where the bad one is met.
        EXPECT_EQ(Apply(ReplaceImage(), out()), ApplySourceUnreadable);
        EXPECT_NE(report_.error.find("DefineSprite"), std::string::npos) << report_.error;
        EXPECT_EQ(Apply({}, dir_ / "copy.swf"), ApplyOk) << "unchanged, it is copied as it stands";
        EXPECT_EQ(test::ListRecords(dir_ / "copy.swf"), test::ListRecords(in()));
    }
}

TEST_F(ApplyFailure, AnOutputThatCannotBeWrittenFails)
{
    // A folder that cannot be created under /proc, a device that answers writes with "no space
    // left", and a path that is already a directory.
    for (const fs::path& target : {fs::path("/proc/korvex-none/out.swf"), fs::path("/dev/full"), dir_.path()}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(Apply(ReplaceImage(), target), ApplyOutputNotWritable);
        EXPECT_NE(report_.error.find(target.string()), std::string::npos) << report_.error;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 3) << "no temporary file left";
}

TEST_F(ApplyFailure, EachKindGoesToItsOwnLoader)
{
    // a.zls is never written, so the result shows that the record reached the shape loader and
    // failed there, not in the image one.
    CReplaceRecord shape = test::FileRecord(test::FindDefinition(*movie_, 1), ReplaceKindShape, dir_ / "a.zls");
    EXPECT_EQ(Apply({shape}, out()), ApplyShapeUnusable);
    ExpectOldOutput();

    // A record left at its defaults asks for nothing: the save succeeds and the records come out
    // as they were.
    CReplaceRecord fresh;
    EXPECT_EQ(Apply({fresh}, out()), ApplyOk);
    EXPECT_EQ(test::ListRecords(out()), test::ListRecords(in()));

    CReplaceRecord text = test::FileRecord(test::FindDefinition(*movie_, 1), ReplaceKindText, {});
    text.text.textKind = 1;
    EXPECT_EQ(Apply({text}, out()), ApplyOk) << "a text that does not fit its target adds nothing";
    EXPECT_TRUE(report_.notes.empty());
}

TEST_F(ApplyFailure, SavingOverTheOpenedFileReplacesItOnlyWhenAllIsWritten)
{
    ASSERT_EQ(Apply(ReplaceImage(), in()), ApplyOk) << report_.error;
    // The file is parsed again because movie_ still describes the old one. The parsed movie is a
    // temporary, so the tag pointer must not be kept beyond this expression.
    EXPECT_EQ(test::FindDefinition(*test::OpenMovie(in()), kImageId)->tagCode, 36);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 3) << "no temporary file left";
}

TEST(ReplacementTempPath, SavesAndPreviewsHaveTheirOwnPrefixes)
{
    for (const bool preview : {false, true}) {
        const fs::path path = MakeReplacementTempPath(preview);
        // The file already exists when the path is returned, so whoever asks for a path must also
        // remove the file.
        EXPECT_TRUE(fs::exists(path));
        EXPECT_TRUE(path.filename().string().starts_with(preview ? "~tag_" : "~replace_")) << path;
        EXPECT_EQ(path.extension(), ".swf");
        fs::remove(path);
    }
}

TEST(ApplyRun, NewIdsAreFreeInTheMovieAndInTheRun)
{
    test::ScratchDir dir;
    test::WriteMovie(dir / "in.swf", 8, {{2, {1, 0}}, {2, {2, 0}}, {2, {4, 0}}});
    ApplyRun run(*test::OpenMovie(dir / "in.swf"));
    // Ids 1, 2 and 4 are taken, so 3 is the first free one. The next call must skip 3, which the
    // run has handed out itself, and 4, which the movie uses, and gives 5.
    EXPECT_EQ(run.NewCharacterId(), 3);
    EXPECT_EQ(run.NewCharacterId(), 5);
}

TEST(ApplyRun, TheTextProviderGivesTheTextBeingApplied)
{
    ApplyRun run;
    // The provider is taken before any text is set, yet sees the later one: it looks at the run
    // when called. With no current text it returns false.
    const auto provider = run.TextProvider();
    std::string text;
    EXPECT_FALSE(provider(text));
    const std::string applied = "new";
    // The run is given a pointer, so the string has to live for as long as the provider may be
    // called.
    run.SetCurrentText(&applied);
    ASSERT_TRUE(provider(text));
    EXPECT_EQ(text, "new");
}

TEST(ApplyProgress, TheReadingOfTheSourceReportsUpTo40PerCent)
{
    struct Values : CObserver {
        void Update(int value) override { seen.push_back(value); }
        std::vector<int> seen;
    } values;
    auto subject = std::make_shared<CSubject>();
    subject->Attach(&values);
    CSubjectManager::GetInstance().Register(kImportSwfSubject, subject);
    test::ScratchDir dir;
    test::WriteMovie(dir / "in.swf", 8, {{2, Body(200, 1)}, {2, Body(200, 2)}, {1, {}}});
    const auto movie = test::OpenMovie(dir / "in.swf");
    // Drops whatever was reported while the movie was opened, so that only the apply's values are
    // counted.
    values.seen.clear();
    EXPECT_EQ(ApplyReplacements(*movie, {}, (dir / "out.swf").string()), ApplyOk);
    // Done before the assertions, since a failing ASSERT leaves the test at once and would leave
    // the subject registered with an observer that no longer exists.
    CSubjectManager::GetInstance().Unregister(kImportSwfSubject);
    ASSERT_EQ(values.seen.size(), 4u) << "once before each record, End included";
    EXPECT_TRUE(std::is_sorted(values.seen.begin(), values.seen.end()));
    // The last value comes before End is read, two bytes short of the file's end, so it lies close
    // to 40 without having to reach it.
    EXPECT_GT(values.seen.back(), 35);
    EXPECT_LE(values.seen.back(), 40);
}

} // namespace

} // namespace kvx
