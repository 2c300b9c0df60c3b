// The re-writer with payloads: what replaces what, where new tags and
// rewritten fonts go, and which text settings stay.
#include "modify/engine/apply_run.h"
#include "modify/engine/swf_modifier.h"

#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Body;
using test::ListedRecord;

struct Written {
    bool ok = false;
    std::vector<ListedRecord> records;  // End records left out
};

// Parses the input again through a modifier holding the payloads, writes the result and lists what
// the new file contains, so the tests compare what was really written and not the state of the
// modifier.
Written Rewrite(const fs::path& in, const ReplacePayloadVector& payloads, ApplyRun& run, const fs::path& out)
{
    CSWFModifier modifier(payloads, run);
    Written written;
    const kvx::TwipsRect stage = test::OpenMovie(in)->GetStageRect();
    // The order matters: the targets can only be judged after the parse, and a missed one stops
    // the chain before anything is written. The frame rate and version are likewise read from the
    // modifier only after its parse.
    written.ok = modifier.ParseFile(in.string(), false) && modifier.AllTargetsMet() &&
                 WriteModifiedSwf(out.string(), modifier, modifier.GetFrameRate(), modifier.GetVersion(), stage.xmin,
                                  stage.xmax, stage.ymin, stage.ymax, nullptr);
    // The third field is set to 0 so that the expected lists need not know it.
    for (ListedRecord& r : test::ListRecords(out))
        if (r.code != 0) written.records.push_back({r.depth, r.code, 0, std::move(r.body)});
    return written;
}

// A null target stands for a new tag. For a replacement the first two bytes of the body are a
// placeholder, overwritten with the id of the target.
ReplacePayload Payload(const CSWFTag* target, int32_t code, Body body)
{
    ReplacePayload payload;
    payload.target = target;
    payload.tagCode = code;
    payload.body = std::move(body);
    return payload;
}

// The movie in the folder's "in.swf" with the definition of `id` replaced,
// in a run of its own, written to "out.swf".
Written ReplaceOne(const test::ScratchDir& dir, uint16_t id, int32_t code, Body body)
{
    // The payload's target points into this parse, so it is kept until Rewrite returns, even
    // though the modifier reads the file anew.
    const auto parse = test::OpenMovie(dir / "in.swf");
    ReplacePayloadVector payloads;
    payloads.PushBack(Payload(test::FindDefinition(*parse, id), code, std::move(body)));
    ApplyRun run(*parse);
    return Rewrite(dir / "in.swf", payloads, run, dir / "out.swf");
}

TEST(MovieRewriter, ReplacedRecordsKeepTheirIdsAndNewTagsFollowALeadingFileAttributes)
{
    const Body attributes = {0x08, 0, 0, 0};
    const Body shape = {7, 0, 1, 2, 3};
    for (const bool withAttributes : {true, false}) {
        SCOPED_TRACE(withAttributes ? "with FileAttributes" : "without");
        test::ScratchDir dir;
        std::vector<test::Rec> records = {{2, shape}, {20, test::LosslessBody(3)}, {1, {}}};
        if (withAttributes) records.insert(records.begin(), {69, attributes});
        test::WriteMovie(dir / "in.swf", 8, records);
        const auto parse = test::OpenMovie(dir / "in.swf");
        const CSWFTag* image = test::FindDefinition(*parse, 3);
        ASSERT_TRUE(image);

        ReplacePayloadVector payloads;
        payloads.PushBack(Payload(image, 21, {1, 0, 'j', 'p', 'g'}));
        // A second payload for the same target: the first one wins, this body is not written, and
        // the run still succeeds.
        payloads.PushBack(Payload(image, 36, {1, 0, 'l', 'o', 's', 't'}));
        // With no target to take an id from, the new tag keeps its own 9.
        payloads.PushBack(Payload(nullptr, 21, {9, 0, 'n', 'e', 'w'}));
        ApplyRun run(*parse);
        const Written out = Rewrite(dir / "in.swf", payloads, run, dir / "out.swf");
        ASSERT_TRUE(out.ok);

        std::vector<ListedRecord> expected = {{0, 21, 0, {9, 0, 'n', 'e', 'w'}},
                                              {0, 2, 0, shape},
                                              {0, 21, 0, {3, 0, 'j', 'p', 'g'}},
                                              {0, 1, 0, {}}};
        // FileAttributes has to stay the first tag of the movie, so the new tag moves to second
        // place when there is one.
        if (withAttributes) expected.insert(expected.begin(), {0, 69, 0, attributes});
        EXPECT_EQ(out.records, expected);
    }
}

TEST(MovieRewriter, RewrittenFontsComeOnceBeforeTheFirstReplacedTextEvenInASprite)
{
    test::ScratchDir dir;
    const Body shape = {1, 0, 5};
    const Body sprite = test::SpriteBody(5, 1, {{11, test::EmptyTextBody(2)}, {1, {}}});
    test::WriteMovie(dir / "in.swf", 8, {{2, shape}, {39, sprite}, {37, test::EditTextBody(4)}, {1, {}}});
    const auto parse = test::OpenMovie(dir / "in.swf");

    ReplacePayloadVector payloads;
    payloads.PushBack(Payload(test::FindDefinition(*parse, 2), 33, {1, 0, 't', '2'}));
    // The payload names no code of its own, so the record stays an edit text (37).
    payloads.PushBack(Payload(test::FindDefinition(*parse, 4), ReplacePayload::kKeepTagCode, {1, 0, 'e', '4'}));
    ApplyRun run(*parse);
    // The id stands beside the body and replaces its two zero bytes, so 9 is written as 9, 0. The
    // first replaced text lies inside the sprite, and definitions cannot go there, so both fonts
    // land before the sprite. Text 4, replaced later, brings no second copy.
    run.rewrittenFonts = {{48, 9, {0, 0, 'f', '9'}}, {48, 10, {0, 0, 'f', '1', '0'}}};
    const Written out = Rewrite(dir / "in.swf", payloads, run, dir / "out.swf");
    ASSERT_TRUE(out.ok);

    // The sprite is rebuilt around its new text: its End comes back, the
    // fonts stand before it at the top level.
    const Body rebuilt = test::SpriteBody(5, 1, {{33, {2, 0, 't', '2'}}, {1, {}}});
    // Records of depth 1 are those inside the sprite, listed once more after the sprite's own
    // body.
    const std::vector<ListedRecord> expected = {
        {0, 2, 0, shape},           {0, 48, 0, {9, 0, 'f', '9'}},  {0, 48, 0, {10, 0, 'f', '1', '0'}},
        {0, 39, 0, rebuilt},        {1, 33, 0, {2, 0, 't', '2'}}, {1, 1, 0, {}},
        {0, 37, 0, {4, 0, 'e', '4'}}, {0, 1, 0, {}},
    };
    EXPECT_EQ(out.records, expected);
}

TEST(MovieRewriter, TheSettingsOfTheLastReplacedTextGoOnlyInItsOwnRun)
{
    test::ScratchDir dir;
    test::WriteMovie(dir / "in.swf", 8,
                     {{11, test::EmptyTextBody(2)},
                      {74, test::CsmBody(2)},
                      {11, test::EmptyTextBody(4)},
                      {74, test::CsmBody(4)},
                      {1, {}}});
    // The settings (74) that follow text 2 go with it, while those of text 4, which was not
    // replaced, stay.
    const Written replaced = ReplaceOne(dir, 2, 33, {1, 0, 'n'});
    ASSERT_TRUE(replaced.ok);
    const std::vector<ListedRecord> expected = {{0, 33, 0, {2, 0, 'n'}},
                                                {0, 11, 0, test::EmptyTextBody(4)},
                                                {0, 74, 0, test::CsmBody(4)},
                                                {0, 1, 0, {}}};
    EXPECT_EQ(replaced.records, expected);

    // Without payloads all five records have to come through, both settings included. If the last
    // replaced text were remembered outside the ApplyRun, text 2 would lose its settings in this
    // second pass.
    ApplyRun second;
    const Written copied = Rewrite(dir / "in.swf", {}, second, dir / "copy.swf");
    ASSERT_TRUE(copied.ok);
    EXPECT_EQ(copied.records.size(), 5u) << "a new run starts with nothing replaced";
}

TEST(MovieRewriter, AChangedSpriteWithoutEndEndsWithItsRecord)
{
    test::ScratchDir dir;
    // The sprite claims 3 frames but holds one ShowFrame, and the last argument leaves out its
    // End.
    const Body sprite = test::SpriteBody(5, 3, {{20, test::LosslessBody(3)}, {1, {}}}, false);
    test::WriteMovie(dir / "in.swf", 8, {{39, sprite}, {1, {}}});
    const Written out = ReplaceOne(dir, 3, 21, {1, 0, 'x'});
    ASSERT_TRUE(out.ok);
    // The sprite, its image and its ShowFrame, then the ShowFrame of the movie.
    ASSERT_EQ(out.records.size(), 4u);
    // The rebuilt sprite counts the one frame it really has and is closed with an End.
    EXPECT_EQ(out.records[0].body, test::SpriteBody(5, 1, {{21, {3, 0, 'x'}}, {1, {}}}));
    // The movie's own ShowFrame is still there, so the open sprite did not swallow the record
    // behind it.
    EXPECT_EQ(out.records[3].code, 1);
}

} // namespace

} // namespace kvx
