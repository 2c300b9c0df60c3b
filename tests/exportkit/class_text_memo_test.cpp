/*
 * Checks the memo that spares making the text of an ActionScript 3 class twice. While a
 * ClassTextMemo lives it is the current one, and As3ClassFileText looks there first and keeps what
 * it makes. Memos nest: the innermost is used until it is destroyed, then the one around it takes
 * over. The fixture supplies one parsed block with its class Main as the key for these lookups.
 */
#include "exportkit/class_text_memo.h"

#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "as3/source_writer.h"
#include "exportkit/class_files.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

class ClassTextMemoTest : public ::testing::Test {
protected:
    // The block must be parsed before Main() can find a class source in it. The checks are EXPECTs
    // because ASSERT macros cannot be used in a constructor; at(0) throws if there is no block.
    ClassTextMemoTest()
    {
        const auto file = dir / "as3.swf";
        test::WriteFile(file, test::kit::As3Class());
        EXPECT_TRUE(movie.ParseFile(file.string(), false)) << movie.GetLoadError();
        blocks = kvx::MakeAbcFiles(movie);
        EXPECT_EQ(blocks.size(), 1u);
        blocks.at(0)->Parse(false);
    }
    const AS3AbcFile& Block() const { return *blocks.at(0); }
    const AS3ClassSource& Main() const { return Block().GetClassSources().at(0); }

    // Members are destroyed from the bottom up, so the blocks go before the movie they were made
    // from, and the folder goes last.
    test::ScratchDir dir;
    CMySWFParse movie;
    std::vector<std::unique_ptr<AS3AbcFile>> blocks;
};

TEST_F(ClassTextMemoTest, KeepsEachTextByBlockBytesClassAndMode)
{
    uint64_t bodiesAlone = 0;
    // Made while no memo exists, as the reference for the text and the body count that come out
    // with one.
    const std::string alone = kvx::As3ClassFileText(Block(), Main(), AS3_SOURCE, &bodiesAlone);
    ASSERT_NE(alone.find("class Main"), std::string::npos) << alone;
    EXPECT_EQ(kvx::ClassTextMemo::Current(), nullptr);

    kvx::ClassTextMemo memo;
    EXPECT_EQ(kvx::ClassTextMemo::Current(), &memo);
    uint64_t bodies = 0;
    EXPECT_EQ(kvx::As3ClassFileText(Block(), Main(), AS3_SOURCE, &bodies), alone);
    EXPECT_EQ(bodies, bodiesAlone);
    const kvx::MemoClassText* kept = memo.Find(Block(), Main().classIndex, AS3_SOURCE);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->text, alone);
    EXPECT_EQ(kept->bodies, bodiesAlone);
    EXPECT_EQ(memo.Find(Block(), Main().classIndex, AS3_PCODE), nullptr);
    EXPECT_EQ(memo.Find(Block(), Main().classIndex + 1, AS3_SOURCE), nullptr);
    // A copy of the bytes at another address is still found, so the lookup goes by content and not
    // by the block object. One flipped bit in the last byte is enough to miss.
    std::vector<uint8_t> changed(Block().GetData(), Block().GetData() + Block().GetSize());
    const AS3AbcFile same(changed.data(), changed.size(), Block().GetTagCode(), nullptr);
    EXPECT_NE(memo.Find(same, Main().classIndex, AS3_SOURCE), nullptr);
    changed.back() ^= 1;
    const AS3AbcFile other(changed.data(), changed.size(), Block().GetTagCode(), nullptr);
    EXPECT_EQ(memo.Find(other, Main().classIndex, AS3_SOURCE), nullptr);
    EXPECT_NE(memo.Find(Block(), Main().classIndex, AS3_SOURCE), nullptr);

    // A kept text is what the next call gives, its bodies too.
    memo.Keep(Block(), Main().classIndex, AS3_PCODE, {"kept", 7});
    bodies = 0;
    // No real class gives the text "kept" with 7 bodies, so getting both back proves that the memo
    // was read and nothing was made anew.
    EXPECT_EQ(kvx::As3ClassFileText(Block(), Main(), AS3_PCODE, &bodies), "kept");
    EXPECT_EQ(bodies, 7u);
}

TEST_F(ClassTextMemoTest, TheInnermostKeepsTheTextsUntilItClosesAndNoneGoesPastTheLimit)
{
    kvx::ClassTextMemo outer;
    {
        // The block's own bytes count towards the limit, which leaves room for 10 more. "ten
        // bytes!" is exactly 10 long and fits; the single "x" after it is refused, and the first
        // text stays.
        kvx::ClassTextMemo inner(Block().GetSize() + 10);
        EXPECT_EQ(kvx::ClassTextMemo::Current(), &inner);
        inner.Keep(Block(), 0, AS3_SOURCE, {"ten bytes!", 1});
        inner.Keep(Block(), 1, AS3_SOURCE, {"x", 1});
        EXPECT_NE(inner.Find(Block(), 0, AS3_SOURCE), nullptr);
        EXPECT_EQ(inner.Find(Block(), 1, AS3_SOURCE), nullptr);
        EXPECT_EQ(outer.Find(Block(), 0, AS3_SOURCE), nullptr);
    }
    EXPECT_EQ(kvx::ClassTextMemo::Current(), &outer);
    // The inner memo is gone, so this text is made again and kept in outer, which had received
    // nothing from inner.
    kvx::As3ClassFileText(Block(), Main(), AS3_SOURCE);
    EXPECT_NE(outer.Find(Block(), Main().classIndex, AS3_SOURCE), nullptr);

    // A class that is not the block's own is made, not kept.
    AS3ClassSource copy = Main();
    // The copy carries the same classIndex as Main, so the index alone must not decide whether a
    // text is kept.
    EXPECT_FALSE(kvx::As3ClassFileText(Block(), copy, AS3_PCODE).empty());
    EXPECT_EQ(outer.Find(Block(), Main().classIndex, AS3_PCODE), nullptr);
}

} // namespace

} // namespace kvx
