/*
 * Checks that the movie page of the info sheet turns file facts into the texts of its property
 * rows, for SWF movies and for FLV and MP4 videos. Each test fills a facts structure, hands it to
 * the page and reads the rows back by name with ValueOf. Videos take a second step, in which the
 * player's replies are laid over the facts: for an FLV they fill rows that are still unknown, for
 * an MP4 they supply nearly everything. The fixture builds a fresh frame and sheet for every test.
 */
#include "appcore/app_profile.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/movie_property_page.h"
#include "controls/movie_property_grid.h"
#include "controls/property_grid_driver.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

struct MoviePropertyPageTest : ::testing::Test {
    MoviePropertyPageTest()
    {
        // Without a stored page number the sheet opens on another page than the movie page, which
        // leaves the first test a tab to click.
        kvx::AppProfile().DeleteValue("Info", "Active Page");
        frame = new wxFrame(nullptr, wxID_ANY, "info", wxPoint(0, 0), wxSize(600, 400));
        sheet = new CDlgInfoSheet;
        EXPECT_TRUE(sheet->Create(frame));
        frame->Show();
        test::PumpEvents();
    }
    ~MoviePropertyPageTest() override
    {
        // The sheet is a child of the frame and goes with it, so it is not deleted here.
        frame->Destroy();
        wxTheApp->Yield();
    }
    CMoviePropertyBar& Page() { return *sheet->GetMoviePage(); }

    wxFrame* frame = nullptr;
    CDlgInfoSheet* sheet = nullptr;
};

kvx::MovieFacts BigMovie()
{
    kvx::MovieFacts facts;
    facts.path = "/movies/big one.swf";
    facts.compressed = true;
    facts.fileLength = 1048576;
    facts.version = 10;
    facts.width = 550;
    facts.height = 400;
    facts.frameRate = 29;
    facts.frameCount = 7;
    facts.background = 0x336699;
    return facts;
}

TEST_F(MoviePropertyPageTest, AMovie_ShowsItsHeaderFacts_AndTheSamePathIsNotWrittenAgain)
{
    // The tab is brought to the front by a click, as the user does.
    wxRect tab;
    // Steps along the tabs at the bottom edge, 8 pixels at a time, and clicks where HitTest
    // reports the movie page. The loop ends as soon as that page is selected, so the test needs no
    // fixed tab position.
    for (int x = 0; x < sheet->GetSize().x && sheet->GetSelection() != CDlgInfoSheet::kMovieInfo; x += 8) {
        const wxPoint at(x, sheet->GetClientSize().y - 8);
        if (sheet->HitTest(at) == CDlgInfoSheet::kMovieInfo) test::ClickAt(*sheet, at);
    }
    EXPECT_EQ(sheet->GetSelection(), CDlgInfoSheet::kMovieInfo);
    EXPECT_EQ(Page().ValueOf("Compressed"), "false");
    EXPECT_EQ(Page().ValueOf("File Version"), "None");

    Page().ShowSwfProperties(BigMovie());
    EXPECT_FALSE(Page().ShowsVideo());
    // Numbers are formatted on the way: 1048576 bytes get thousands separators and version 10
    // becomes "10.0".
    const std::pair<const char*, const char*> rows[] = {
        {"File Name", "/movies/big one.swf"}, {"Compressed", "true"}, {"Movie Size(bytes)", "1,048,576"},
        {"File Version", "10.0"}, {"File Type", "Normal SWF"}, {"Frame Width(pixels)", "550"},
        {"Frame Height(pixels)", "400"}, {"Frame Rate", "29"}, {"Frame Count", "7"}};
    for (const auto& [row, value] : rows) EXPECT_EQ(Page().ValueOf(row), value) << row;
    // 51 is 0x33, the red part of the background 0x336699.
    EXPECT_TRUE(Page().ValueOf("Background Color").Contains("51")) << Page().ValueOf("Background Color");

    // The path decides whether the facts are written. With the old path the changed flex flag is
    // ignored and the type stays "Normal SWF"; the new path below lets the same flag through.
    kvx::MovieFacts same = BigMovie();
    same.flex = true;
    Page().ShowSwfProperties(same);
    EXPECT_EQ(Page().ValueOf("File Type"), "Normal SWF");
    same.path = "/movies/flex.swf";
    Page().ShowSwfProperties(same);
    EXPECT_EQ(Page().ValueOf("File Type"), "FLEX SWF");
    // Read whole, the movie turned out to hold no Flex application.
    Page().SetSwfType(false);
    EXPECT_EQ(Page().ValueOf("File Type"), "Normal SWF");
    // SetSwfType works in both directions and is not held back by the unchanged path.
    Page().SetSwfType(true);
    EXPECT_EQ(Page().ValueOf("File Type"), "FLEX SWF");
    test::WaitUntilDrawn(*frame);
    test::SaveScreenshot("movie_property_page.png");
}

// The movie's colour row shows its colour; its button and its text change nothing.
TEST_F(MoviePropertyPageTest, TheBackgroundRow_ShowsTheMoviesColour_ItsButtonOpensNothing)
{
    sheet->SetSelection(CDlgInfoSheet::kMovieInfo);
    Page().ShowSwfProperties(BigMovie());
    test::WaitUntilDrawn(*frame);
    // Looks for the grid on show, since a hidden one among the page's children would not be the
    // one the user sees.
    MoviePropertyGrid* grid = nullptr;
    for (wxWindow* child : Page().GetChildren())
        if (auto* shown = dynamic_cast<MoviePropertyGrid*>(child); shown && shown->IsShown()) grid = shown;
    ASSERT_NE(grid, nullptr);
    wxPGProperty* row = grid->GetProperty("Background Color");
    ASSERT_NE(dynamic_cast<ShownColourProperty*>(row), nullptr);
    EXPECT_EQ(test::WindowsOpenedByRowButton(*grid, row), 0u);
    // The row may have no text editor at all or one that is read-only; either way nothing can be
    // typed.
    auto* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    EXPECT_TRUE(!text || !text->IsEditable());
    wxColour shown;
    shown << row->GetValue();
    EXPECT_EQ(shown, wxColour(0x33, 0x66, 0x99));
}

TEST_F(MoviePropertyPageTest, AnFlv_ShowsItsHeaderCodes_ThePlayerFillsOnlyTheGaps)
{
    // The header gives codes, which the page looks up as names: video codec 4 is "On2 VP6", audio
    // format 2 is "MP3" and rate index 3 is "44-kHz". No width is given, so that row says
    // "Unknown".
    kvx::VideoFacts facts;
    facts.path = "/videos/a.flv";
    facts.flv = true;
    facts.fileLength = 4567;
    facts.version = 1;
    facts.videoCodec = 4;
    facts.audioFormat = 2;
    facts.sampleRateIndex = 3;
    facts.sixteenBit = true;
    facts.stereo = true;
    Page().ShowVideoFileProperties(facts);
    EXPECT_TRUE(Page().ShowsVideo());
    const std::pair<const char*, const char*> rows[] = {
        {"File Size(bytes)", "4,567"}, {"File Version", "1.0"},     {"File Type", "FLV"},
        {"Video Type", "On2 VP6"},     {"Audio Type", "MP3"},       {"Audio Channel", "Stereo"},
        {"Audio Sample Rate", "44-kHz"}, {"Audio Sample Size", "16bits"}, {"Video Width(pixels)", "Unknown"}};
    for (const auto& [row, value] : rows) EXPECT_EQ(Page().ValueOf(row), value) << row;

    VideoPlayerReplies replies;
    replies.videoCodec = 9;  // beyond the table
    replies.size = {"320", "240"};
    replies.audioChannels = 1;
    Page().ShowFlvProperties(replies);
    // The header wins over the player: codec 9 has no name and one channel contradicts the stereo
    // flag, but both rows keep their texts. Just the unknown width and height take the replies.
    EXPECT_EQ(Page().ValueOf("Video Type"), "On2 VP6");
    EXPECT_EQ(Page().ValueOf("Audio Channel"), "Stereo");
    EXPECT_EQ(Page().ValueOf("Video Width(pixels)"), "320");
    EXPECT_EQ(Page().ValueOf("Video Height(pixels)"), "240");
}

TEST_F(MoviePropertyPageTest, AnMp4_IsAskedEverything_AndShowsItsBitRate)
{
    kvx::VideoFacts facts;
    facts.path = "/videos/a.mp4";
    facts.fileLength = 100;
    Page().ShowVideoFileProperties(facts);
    EXPECT_EQ(Page().ValueOf("File Type"), "F4V");
    EXPECT_EQ(Page().ValueOf("File Version"), "0.0");
    // The last audio row now goes by this name, though ValueOf still finds it as "Audio Sample
    // Size", where 128 appears as "128kbps".
    EXPECT_EQ(Page().LastAudioRowName(), "Audio Bit Rate");
    for (const char* row : {"Video Type", "Audio Type", "Audio Sample Rate", "Audio Channel", "Audio Sample Size"})
        EXPECT_EQ(Page().ValueOf(row), "Unknown") << row;

    // Neither rate has a name of its own, so each is shown under one of the fixed names. The
    // second round also shows that new replies replace the earlier ones.
    const std::pair<long long, const char*> rates[] = {{48000, "44-kHz"}, {8000, "5.5-kHz"}};
    for (const auto& [hertz, name] : rates) {
        VideoPlayerReplies replies;
        replies.videoCodec = 7;
        replies.audioCodec = 15;  // beyond the table
        replies.audioChannels = 2;
        replies.sampleRate = hertz;
        replies.dataRate = 128;
        // A size with one entry gives the width and leaves the height "Unknown".
        replies.size = {"640"};
        Page().ShowFlvProperties(replies);
        EXPECT_EQ(Page().ValueOf("Audio Sample Rate"), name);
        EXPECT_EQ(Page().ValueOf("Video Type"), "AVC");
        EXPECT_EQ(Page().ValueOf("Audio Type"), "Unknown");
        EXPECT_EQ(Page().ValueOf("Audio Channel"), "Stereo");
        EXPECT_EQ(Page().ValueOf("Audio Sample Size"), "128kbps");
        EXPECT_EQ(Page().ValueOf("Video Height(pixels)"), "Unknown");
    }
}

} // namespace

} // namespace kvx
