// The sound view in a window: the movie's sounds listed with their check
// boxes, a check made in the list reaching the tree, and sounds played to
// their end through the media control (into a fake audio output).
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/sound_dump_buffer.h"
#include "browser/core/tree_fixtures.h"
#include "preview/pane/sound_view.h"
#include "support/media_records.h"
#include "support/swf_fixture_builder.h"
#include "swf/codec/sound_format_chunk.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <fstream>

namespace kvx {

namespace {


// Three 22,050 Hz 16-bit stereo sounds of a fifth of a second each.
test::ByteVector ThreeShortSounds()
{
    test::Bytes pcm;
    for (int i = 0; i < 4410; ++i) {
        const auto sample = uint16_t(int16_t(6000 * std::sin(i / 8.0)));
        pcm.U16(sample).U16(sample);
    }
    test::SwfFixtureBuilder movie;
    for (uint16_t id = 1; id <= 3; ++id)
        movie.Tag(14, test::DefineSoundBody(id, test::SoundFormatByte(3, 2, true, true), 4410, pcm));
    movie.ShowFrame().End();
    return movie.Fws();
}

struct SoundViewTest : ::testing::Test {
    SoundViewTest()
    {
        tree.OpenFile(test::WriteMovie(scratch, "sounds.swf", ThreeShortSounds()), false);
        frame = new wxFrame(nullptr, wxID_ANY, "sounds");
        view = new CSoundView;
        EXPECT_TRUE(view->Create(frame));
        kvx::SoundViewModel::Actions actions;
        actions.select = [this](TreeItemId item) { selected.push_back(item); };
        view->Attach(std::make_unique<kvx::SoundViewModel>(tree, std::move(actions)));
        frame->SetClientSize(600, 400);
        frame->Show();
        test::PumpEvents();
    }
    ~SoundViewTest() override
    {
        frame->Destroy();
        test::PumpEvents();
        kvx::GetSoundDumpBuffer().Close();
        DeleteSwfParser();
    }
    std::vector<TreeItemId> Sounds() const { return tree.GetChildren(tree.GetCategoryItem(TreeCategory::Sound)); }
    // Runs the event loop until `count` sounds have finished, or gives up
    // after half a minute (a broken player, not a slow one).
    bool WaitForFinished(int count)
    {
        for (int i = 0; i < 3000 && view->Finished() < count; ++i) {
            wxTheApp->Yield();
            wxMilliSleep(10);
        }
        return view->Finished() >= count;
    }

    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
    wxFrame* frame = nullptr;
    CSoundView* view = nullptr;
    std::vector<TreeItemId> selected;
};

TEST_F(SoundViewTest, List_ChecksReachTheTree_AndTheSelectedSoundPlaysToItsEnd)
{
    view->ShowList();
    test::PumpEvents();
    wxListCtrl& list = *view->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0), "sound 1");
    EXPECT_EQ(list.GetItemText(2, 1), "wav");

    // The check box stands at the start of the row.
    wxRect row;
    ASSERT_TRUE(list.GetItemRect(1, row));
    test::ClickAt(list, wxPoint(row.x + 10, row.y + row.height / 2));
    test::PumpEvents();
    EXPECT_TRUE(list.IsItemChecked(1));
    EXPECT_EQ(tree.GetCheckState(Sounds()[1]), kvx::kChecked);
    EXPECT_NE(tree.GetCheckState(Sounds()[0]), kvx::kChecked);

    // Double-clicking a name selects its item in the tree.
    ASSERT_TRUE(list.GetItemRect(2, row));
    test::ClickAt(list, wxPoint(row.x + 120, row.y + row.height / 2), true);
    test::PumpEvents();
    EXPECT_EQ(selected, (std::vector<TreeItemId>{Sounds()[2]}));

    test::ClickAt(*view->PlayButton(), wxPoint(10, 10));
    ASSERT_TRUE(WaitForFinished(1)) << view->MediaError();
    EXPECT_EQ(view->MediaError(), "");
    EXPECT_EQ(view->PlaybackState(), "Finished");
    EXPECT_NE(view->LoadedPath().find(".wav.mp3"), std::string::npos) << view->LoadedPath();
    test::SaveScreenshot("sound-view-list.png");
}

TEST_F(SoundViewTest, SinglePlayer_PlaysAReplacementWavToItsEnd)
{
    // A replacement WAV file, played as it stands.
    std::vector<uint8_t> wav;
    std::vector<uint8_t> pcm(22050 / 4 * 2);
    for (size_t i = 0; i < pcm.size() / 2; ++i) {
        const auto sample = uint16_t(int16_t(5000 * std::sin(double(i) / 6)));
        pcm[2 * i] = uint8_t(sample), pcm[2 * i + 1] = uint8_t(sample >> 8);
    }
    ASSERT_TRUE(BuildWav(CSoundFormatChunk(0, true, 2), wav, pcm));
    const std::string path = (scratch / "voice.wav").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    kvx::EditSWFAndValue edit;
    edit.displayText = u"" + std::u16string(path.begin(), path.end());
    tree.pendingEdits.SetAt(Sounds()[0], edit);

    view->ShowSinglePlayer(kvx::BuildSetSoundCall(tree, Sounds()[0]));
    ASSERT_TRUE(WaitForFinished(1)) << view->MediaError();
    EXPECT_EQ(view->LoadedPath(), path);
    EXPECT_FALSE(view->ShowsList());
    test::SaveScreenshot("sound-view-player.png");

    // Play again with the button: the same file to its end once more.
    test::ClickAt(*view->PlayButton(), wxPoint(10, 10));
    EXPECT_TRUE(WaitForFinished(2));
}

} // namespace

} // namespace kvx
