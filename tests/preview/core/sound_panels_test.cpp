/*
 * Drives the sound view and the list panel's model against each other through the XML invoke
 * strings they exchange, with no window involved. A test opens a movie in a resource tree, the
 * view turns the tree's sounds and check marks into calls, and the panel model reads them and
 * makes requests that go back to the view. Those requests change check marks, return sound paths
 * or reach two callbacks that log item handles. The movie has to be opened before sounds are
 * listed, and a call with the list has to reach the panel before one with the selection.
 */
#include "preview/core/sound_panels.h"

#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/sound_dump_buffer.h"
#include "support/movie_kit/movie_kit.h"
#include "support/media_records.h"
#include "support/swf_fixture_builder.h"
#include "browser/core/tree_fixtures.h"
#include "util/utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace kvx {

namespace {

using test::Bytes;

// Four 44.1 kHz 16-bit stereo sounds, "uncompressed little-endian".
test::ByteVector FourSounds()
{
    // 4410 sample pairs are a tenth of a second at 44.1 kHz, with the same value written for left
    // and right.
    Bytes pcm;
    for (int i = 0; i < 4410; ++i) {
        // The step through int16_t matters: converting a negative floating-point value straight to
        // an unsigned type is undefined, while int16_t to uint16_t wraps in a defined way.
        const auto sample = uint16_t(int16_t(8000 * std::sin(i / 10.0)));
        pcm.U16(sample).U16(sample);
    }
    test::SwfFixtureBuilder movie;
    // The ids 1 to 4 come back later in the names "sound 1" to "sound 4".
    for (uint16_t id = 1; id <= 4; ++id)
        movie.Tag(14, test::DefineSoundBody(id, test::SoundFormatByte(3, 3, true, true), 4410, pcm));
    movie.ShowFrame().End();
    return movie.Fws();
}

struct SoundPanelsTest : ::testing::Test {
    // The parser and the dump buffer are reached through free functions and outlive the fixture,
    // so they are cleared here. The body runs before the members are destroyed, while the tree and
    // the scratch directory still exist.
    ~SoundPanelsTest() override
    {
        kvx::GetSoundDumpBuffer().Close();
        DeleteSwfParser();
    }
    void Open(const std::string& name, const test::ByteVector& bytes) { tree.OpenFile(test::WriteMovie(scratch, name, bytes), false); }
    // An item's index in this list is the position that the selection calls carry.
    std::vector<TreeItemId> Sounds() const { return tree.GetChildren(tree.GetCategoryItem(TreeCategory::Sound)); }

    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
    // Declared ahead of view, whose callbacks write to them: the first records items to show
    // information for, the second items to select.
    std::vector<TreeItemId> shownInfo, selected;
    SoundViewModel view{tree, {[this](TreeItemId item) { shownInfo.push_back(item); },
                               [this](TreeItemId item) { selected.push_back(item); }}};
};

TEST_F(SoundPanelsTest, NoSounds_SendEmptyListsTheKindAndTheColour)
{
    Open("rectangle.swf", test::kit::OneRectangle());
    const std::vector<std::string> calls = view.ShowCalls(true, 0xF0F0F0);
    // The list comes first and the selection second, and both are sent even when there is nothing
    // to list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "<invoke name=\"sendData\" returntype=\"xml\"><arguments><array></array><array></array>"
                        "<array></array><string>sound</string><number>0xf0f0f0</number></arguments></invoke>");
    EXPECT_EQ(calls[1], "<invoke name=\"setSelected\" returntype=\"xml\"><arguments><array></array></arguments></invoke>");
}

TEST_F(SoundPanelsTest, CheckedSounds_TravelBothWays)
{
    Open("sounds.swf", FourSounds());
    const std::vector<TreeItemId> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    tree.SetCheckMode(true);
    tree.SetCheckState(sounds[1], kvx::kChecked);
    tree.SetCheckState(sounds[3], kvx::kChecked);
    // The tree's own notification carries the positions the view sends on.
    ASSERT_FALSE(host.soundSelections.empty());
    EXPECT_EQ(host.soundSelections.back(), (std::vector<int>{1, 3}));

    const std::vector<std::string> calls = view.ShowCalls(true, 0);
    // The numbers are positions in the list written in hexadecimal, not sound ids or tree handles;
    // the property ids merely count the entries.
    EXPECT_EQ(calls[1], "<invoke name=\"setSelected\" returntype=\"xml\"><arguments><array><property id=\"0\">"
                        "<number>0x1</number></property><property id=\"1\"><number>0x3</number></property></array>"
                        "</arguments></invoke>");
    EXPECT_EQ(SoundViewModel::SetSelectedCall({1, 3}), calls[1]);

    // The panel reads both calls.
    SoundListModel panel;
    // The selection refers to positions, so the panel needs the items of the first call before it
    // can mark them.
    ASSERT_TRUE(panel.OnCall(calls[0]));
    ASSERT_TRUE(panel.OnCall(calls[1]));
    ASSERT_EQ(panel.Items().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Positions count from 0 and the sound ids from 1.
        EXPECT_EQ(panel.Items()[i].name, "sound " + std::to_string(i + 1));
        EXPECT_EQ(panel.Items()[i].type, "wav");
        EXPECT_EQ(panel.Items()[i].checked, i == 1 || i == 3);
    }

    // The user checks the first and unchecks the fourth in the panel.
    const size_t notifications = host.soundSelections.size();
    panel.SetChecked(0, true);
    panel.SetChecked(3, false);
    // The request carries the full selection, now positions 0 and 1. The second sound stays
    // checked because it is listed, and the fourth is unchecked because it is not.
    EXPECT_EQ(view.OnFlashCall(panel.SelectDataRequest()), std::nullopt);
    EXPECT_EQ(tree.GetCheckState(sounds[0]), kvx::kChecked);
    EXPECT_EQ(tree.GetCheckState(sounds[1]), kvx::kChecked);
    EXPECT_NE(tree.GetCheckState(sounds[3]), kvx::kChecked);
    // An empty selection unchecks them all; nothing goes back to the panel.
    EXPECT_EQ(view.OnFlashCall("<invoke name=\"sendselectdata\" returntype=\"xml\"><arguments><array></array>"
                               "</arguments></invoke>"),
              std::nullopt);
    for (TreeItemId item : sounds) EXPECT_NE(tree.GetCheckState(item), kvx::kChecked);
    EXPECT_EQ(host.soundSelections.size(), notifications);

    // Hidden: everything empty again.
    EXPECT_EQ(view.ShowCalls(false, 0)[1],
              "<invoke name=\"setSelected\" returntype=\"xml\"><arguments><array></array></arguments></invoke>");
}

TEST_F(SoundPanelsTest, SoundPaths_ReplacementSourceOrDump_AndTheDescription)
{
    Open("sounds.swf", FourSounds());
    const std::vector<TreeItemId> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    kvx::EditSWFAndValue edit;
    // A pending edit holds the path of the replacing file. The panel's type comes from its
    // extension in lower case, while the path is returned with its letters unchanged.
    edit.displayText = u"/music/Song.MP3";
    tree.pendingEdits.SetAt(sounds[2], edit);

    SoundListModel panel;
    ASSERT_TRUE(panel.OnCall(view.ShowCalls(true, 0)[0]));
    EXPECT_EQ(panel.Items()[2].type, "mp3");
    EXPECT_EQ(SoundListModel::ReplyPath(*view.OnFlashCall(panel.ItemRequest("getsoundpath", 2))), "/music/Song.MP3");

    // This sound has no replacement, so its data is written to a file and that path is returned.
    // The request name is matched without regard to case, as the two spellings here show.
    const std::string dumped = SoundListModel::ReplyPath(*view.OnFlashCall(panel.ItemRequest("GetSoundPath", 0)));
    EXPECT_TRUE(std::filesystem::exists(dumped)) << dumped;

    const std::optional<kvx::SoundPlayerCall> call = kvx::ReadSetSoundCall(kvx::BuildSetSoundCall(tree, sounds[0]));
    ASSERT_TRUE(call);
    // The player's call names the same dumped file as the panel's request did.
    EXPECT_EQ(call->path, dumped);
    // 44100 samples * 16 bits * 2 channels = 1,411,200 bits a second, shown as 1411.
    EXPECT_EQ(call->description, "44khz 1411Kbps Stereo");
    EXPECT_EQ(call->name, "sound 1.wav");

    // Clicks go to the information pages and the tree's selection.
    EXPECT_EQ(view.OnFlashCall(panel.ItemRequest("itemClick", 1)), std::nullopt);
    EXPECT_EQ(view.OnFlashCall(panel.ItemRequest("itemDoubleClick", 3)), std::nullopt);
    // Each list holds a single item, so a click does not also select and a double click does not
    // also show information.
    EXPECT_EQ(shownInfo, (std::vector<TreeItemId>{sounds[1]}));
    EXPECT_EQ(selected, (std::vector<TreeItemId>{sounds[3]}));
}

// A replaced sound's player tells the rate and channels of the file that
// replaces it, read from its own header.
TEST_F(SoundPanelsTest, AReplacedSound_IsDescribedByItsNewFile)
{
    Open("sounds.swf", FourSounds());
    const std::vector<TreeItemId> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    // 22050 Hz, mono, 16 bits: RIFF, "fmt " and a short "data" chunk.
    const auto tag = [](const char* text) { return test::ByteVector(text, text + 4); };
    // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk and 8 + 8
    // for the data chunk, 44 in all. The byte rate is 22050 * 2 = 44100, with 2 bytes to a sample
    // frame.
    const test::ByteVector wave = test::Bytes()
                                      .Raw(tag("RIFF")).U32(36 + 8).Raw(tag("WAVE"))
                                      .Raw(tag("fmt ")).U32(16).U16(1).U16(1).U32(22050).U32(44100).U16(2).U16(16)
                                      .Raw(tag("data")).U32(8).Fill(8, 0);
    const std::filesystem::path file = scratch / "new.wav";
    test::WriteFile(file, wave);
    kvx::EditSWFAndValue edit;
    edit.displayText = NativeUtf8ToWide(file.string());
    tree.pendingEdits.SetAt(sounds[1], edit);
    const std::optional<kvx::SoundPlayerCall> call = kvx::ReadSetSoundCall(kvx::BuildSetSoundCall(tree, sounds[1]));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->path, file.string());
    // 22050 * 16 * 1 = 352,800 bits a second, cut to 352. The movie's own sound would read "44khz
    // 1411Kbps Stereo", so the values must come from the new file.
    EXPECT_EQ(call->description, "22khz 352Kbps Mono");
}

TEST_F(SoundPanelsTest, RequestsWithoutAListedHandle_AreIgnored)
{
    Open("sounds.swf", FourSounds());
    const TreeItemId root = tree.GetRootItem();
    // Among these are a missing argument, a handle the tree does not list, the root, which exists
    // but is no sound, a string or a negative number for a handle, and text that is not XML. A
    // selection request with no array differs from one with an empty array, which unchecks the
    // sounds.
    const std::string requests[] = {
        "<invoke name=\"itemClick\" returntype=\"xml\"><arguments></arguments></invoke>",
        "<invoke name=\"getsoundpath\" returntype=\"xml\"><arguments></arguments></invoke>",
        "<invoke name=\"getsoundpath\" returntype=\"xml\"><arguments><number>99999</number></arguments></invoke>",
        "<invoke name=\"getsoundpath\" returntype=\"xml\"><arguments><number>" + std::to_string(root) +
            "</number></arguments></invoke>",
        "<invoke name=\"itemClick\" returntype=\"xml\"><arguments><string>1</string></arguments></invoke>",
        "<invoke name=\"itemDoubleClick\" returntype=\"xml\"><arguments><number>-5</number></arguments></invoke>",
        "<invoke name=\"sendselectdata\" returntype=\"xml\"><arguments></arguments></invoke>",
        "<invoke name=\"isready\" returntype=\"xml\"><arguments></arguments></invoke>",
        "not xml",
    };
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        EXPECT_EQ(view.OnFlashCall(request), std::nullopt);
    }
    // No answer is not enough: a bad click must not reach either callback.
    EXPECT_TRUE(shownInfo.empty());
    EXPECT_TRUE(selected.empty());
}

} // namespace

} // namespace kvx
