/*
 * Checks how an action object makes its script text and how it survives streaming and copying. The
 * text is derived from two sources, raw bytecode blocks and then version 1.0 event lists, and is
 * stored in the object, so the tests call a build method after changing either source. Rendering
 * the blocks also sets the class flag and class name. The stream tests fill an object, write it,
 * read it into a fresh one and compare bytes and fields, while the version 1.0 test writes the
 * older layout by hand.
 */
#include "model/support/model_streams.h"

#include "as2/action_segment.h"
#include "model/action/frame_actions.h"
#include "model/action/zel_action.h"
#include "model/object/data_keeper.h"
#include "script/code_formatter.h"
#include "support/fixtures.h"
#include "support/movie_action_blocks.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

// A minimal block of SWF bytecode: action code 7 is stop, and the zero byte ends the block.
const ByteVector kStopBlock = {0x07, 0x00};

// No events are set, because the header of a frame list does not depend on them.
std::unique_ptr<CSWFActionList> FrameListWithStop()
{
    auto list = std::make_unique<CSWFActionList>(ActionListFrame);
    list->InsertChild(std::make_unique<CActionStop>(), false, nullptr);
    return list;
}

TEST(ModelActions, FrameActionWithAStopReadsAsTheVersion1Code)
{
    zelAction action;
    EXPECT_EQ(action.Type(), GObjAction);
    action.simpleActions.push_back(FrameListWithStop());
    action.RebuildScriptText();
    // The action's own text is just "stop()"; the tab, the semicolon, the braces and the CRLF line
    // ends are added when the list is formatted. The event header is a comment, so the braces
    // stand without a live handler before them.
    EXPECT_EQ(action.scriptText, "//The action code from version 1.0\r\n"
                                 "//on(showFrame)\r\n"
                                 "{\r\n"
                                 "\tstop();\r\n"
                                 "}\r\n");
    EXPECT_EQ(action.hasSimpleText, 1);
}

TEST(ModelActions, WithoutBlocksOrSimpleActionsTheTextIsEmpty)
{
    zelAction action;
    // Old text is put in first to show that a rebuild replaces it even when there is nothing to
    // render.
    action.scriptText = "old";
    action.RebuildScriptText();
    EXPECT_EQ(action.scriptText, "");
    EXPECT_EQ(action.hasSimpleText, 0);
}

// Raw blocks render as the decompiler renders their segments, in plain
// text even while the view is in HTML mode, and simple actions follow
// after a blank line.
TEST(ModelActions, BlocksRenderThroughTheDecompilerFollowedBySimpleActions)
{
    zelAction action;
    action.kind = ActionKindButton;
    action.swfVersion = 7;
    action.blocks.push_back({kStopBlock, 0x0004, 0, 0});
    action.blocks.push_back({kStopBlock, 0x0008, 0, 0});
    // The expected text is made from segments with the same bytes, version, kind and event flags
    // as the two blocks, joined in block order. The length 2 is the size of kStopBlock.
    CSWFActionSegment press(kStopBlock.data(), 2, 7, ASK_BUTTON, 0x0004, nullptr, 0, 0, 1);
    CSWFActionSegment release(kStopBlock.data(), 2, 7, ASK_BUTTON, 0x0008, nullptr, 0, 0, 1);
    const std::string blocks =
        std::string(press.GetDecompiledText(1, 0, 4)) + release.GetDecompiledText(1, 0, 4);
    // Without this check, two empty renderings would compare equal and the test would prove
    // nothing.
    ASSERT_NE(blocks.find("on (press)"), std::string::npos);

    // The mode is switched only after the expected text has been made in plain mode. Swapping the
    // two steps would put markup into the expectation.
    const kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    action.BuildScriptText();
    EXPECT_EQ(action.scriptText, blocks);

    action.simpleActions.push_back(FrameListWithStop());
    action.RebuildScriptText();
    EXPECT_EQ(action.scriptText, blocks + "\r\n\r\n//The action code from version 1.0\r\n" +
                                     zelAction::FormatSimpleAction(action.simpleActions[0].get(), 0));
}

// Init clip actions of a real movie: the class flag and name are those of
// the block rendered last.
TEST(ModelActions, ClassFlagAndNameComeFromTheLastRenderedBlock)
{
    const test::MovieActionBlocks movie =
        test::ReadMovieActionBlocks((test::FixturesDir() / "swf" / "dojox__storage_dialog.swf").string());
    ASSERT_TRUE(movie.parsed) << movie.error;
    zelAction action;
    action.kind = ActionKindInitClip;
    action.swfVersion = movie.version;
    // The first init clip block that defines a class.
    for (const test::MovieActionBlock& block : movie.blocks) {
        if (block.kind != ASK_INIT_CLIP) continue;
        // Each candidate replaces the one before it, so the flag read below speaks for this block
        // alone. When the loop breaks, blocks still holds just the block that defines the class.
        action.blocks = {{block.actions, 0, 0, 1}};
        action.BuildScriptText();
        if (action.IsClassDefinition()) break;
    }
    ASSERT_TRUE(action.IsClassDefinition());
    // The name is copied because the rebuilds further down change what the action reports.
    const std::string name = action.GetClassName();
    EXPECT_NE(action.scriptText.find("class " + name), std::string::npos) << name;

    // The stream says so, and the class is found again in the blocks.
    const ByteVector bytes = test::Streamed(action);
    zelAction back;
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    EXPECT_TRUE(back.IsClassDefinition());
    EXPECT_EQ(back.GetClassName(), name);
    EXPECT_EQ(test::Streamed(back), bytes);

    // With the stop block last, flag and name are cleared although the class block is still in the
    // list. The swap puts the class block last again and both return, so position decides, not
    // presence.
    action.blocks.push_back({kStopBlock, 0, 0, 1});
    action.BuildScriptText();
    EXPECT_FALSE(action.IsClassDefinition());
    EXPECT_EQ(action.GetClassName(), "");
    std::swap(action.blocks[0], action.blocks[1]);
    action.BuildScriptText();
    EXPECT_TRUE(action.IsClassDefinition());
    EXPECT_EQ(action.GetClassName(), name);
}

// Fills an action for the stream and copy tests with a keyed block, a block without bytes, an
// entry in otherBlocks, and two event lists of which the second is empty. The closing rebuild
// brings the stored text in line with these sources; without it the stream would carry text that
// does not match them.
void FillAction(zelAction& action)
{
    action.characterId = 5;
    action.kind = ActionKindClipEvent;
    action.swfVersion = 8;
    action.blocks.push_back({kStopBlock, 0x20000, 'q', 0});
    action.blocks.push_back({{}, 1, 0, 1});
    action.otherBlocks.push_back({{1, 2, 3}, 4, 5, 6});
    action.simpleActions.push_back(FrameListWithStop());
    action.simpleActions.push_back(std::make_unique<CSWFActionList>(ActionListClipEvent));
    action.RebuildScriptText();
}

TEST(ModelActions, StreamAndCopyKeepEveryField)
{
    zelAction action;
    FillAction(action);
    const ByteVector bytes = test::Streamed(action);
    zelAction back;
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    EXPECT_EQ(test::Streamed(back), bytes);
    EXPECT_EQ(back.kind, ActionKindClipEvent);
    EXPECT_EQ(back.swfVersion, 8);
    EXPECT_EQ(back.blocks, action.blocks);
    EXPECT_TRUE(back.otherBlocks.empty());  // not streamed
    EXPECT_EQ(back.scriptText, action.scriptText);
    EXPECT_FALSE(back.IsClassDefinition());

    const std::unique_ptr<zelObj> clone = action.Clone();
    // The cast is to a reference, so a clone of the wrong class throws here and fails the test.
    auto& copy = dynamic_cast<zelAction&>(*clone);
    EXPECT_EQ(test::Streamed(copy), bytes);
    // These blocks are not in the stream, so the byte comparison cannot show whether the copy kept
    // them.
    EXPECT_EQ(copy.otherBlocks, action.otherBlocks);
    // The event lists are owned by each action, so a copy must hold its own objects at other
    // addresses.
    EXPECT_NE(copy.simpleActions[0].get(), action.simpleActions[0].get());
    EXPECT_EQ(action.Copy(nullptr), -1);
}

// Data of version 1.0 ends after the event lists; the text is made again.
TEST(ModelActions, Version10StreamsRebuildTheirScriptText)
{
    zelAction action;
    FillAction(action);
    ModelRun run;
    // The version is set on the shared keeper before anything is written or read, since it decides
    // which layout is expected.
    zelDataKeeper::Instance().SetVersion(1, 0);
    oBinStream old;
    test::WriteObjectPartV10(old, 5);
    // The order of these writes is the old layout and must match the reader field by field: kind,
    // version, counted blocks, counted event lists. Neither the script text nor its flag is
    // written, so finding them equal below shows that they were rebuilt.
    old.WriteByte(action.kind).WriteInt32(action.swfVersion).WriteInt32(int32_t(action.blocks.size()));
    for (const zelActionBlock& block : action.blocks)
        old.WriteBytes(block.bytes).WriteUInt32(block.eventFlags).WriteByte(block.keyCodeOrInitOrder).WriteBool(block.flag);
    old.WriteInt32(int32_t(action.simpleActions.size()));
    for (const auto& list : action.simpleActions) list->WriteToBinStream(old);
    zelAction back;
    ASSERT_EQ(test::ReadBack(back, old.Flatten()), "");
    EXPECT_EQ(back.scriptText, action.scriptText);
    EXPECT_EQ(back.hasSimpleText, 1);
    EXPECT_EQ(back.characterId, 5);
}

TEST(ModelActions, DamagedStreamsFailWithTheirReason)
{
    zelAction filled;
    FillAction(filled);
    const ByteVector bytes = test::Streamed(filled);
    // The cuts fall at 0, 7, 14 and so on, always short of the full length, and each shortened
    // stream must give an error. The first one is an empty stream.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        zelAction back;
        EXPECT_NE(test::ReadBack(back, ByteVector(bytes.begin(), bytes.begin() + long(cut))), "") << cut;
    }
    // The second event list holds a child of kind 0.
    zelAction action;
    action.simpleActions.push_back(std::make_unique<CSWFActionList>());
    action.simpleActions.push_back(std::make_unique<CSWFActionList>());
    action.simpleActions[1]->InsertChild(std::make_unique<CActionStop>(), false, nullptr);
    ByteVector damaged = test::Streamed(action);
    // The record count is zero because BuildRecords was not called on this stop. The assertion
    // that follows must come before the write through the iterator, which would otherwise go to
    // the end position.
    const ByteVector stop = {ActionTagStop, 0, 0, 0, 0};  // the kind byte and the record count
    const auto at = std::search(damaged.begin(), damaged.end(), stop.begin(), stop.end());
    ASSERT_NE(at, damaged.end());
    *at = 0;
    zelAction back;
    // The message counts event lists from zero, so the second list is number 1.
    EXPECT_NE(test::ReadBack(back, damaged).find("event list 1: simple action of unknown kind 0"), std::string::npos)
        << test::ReadBack(back, damaged);
}

} // namespace

} // namespace kvx
