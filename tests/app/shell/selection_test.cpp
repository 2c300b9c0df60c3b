// A user opens movies and clicks a frame script, an ActionScript 3 class, a
// shape and an image in the resource tree: the preview shows the script's
// source, the General page the record's properties and the Hex page its
// bytes. The screenshots stay in the build's artifacts.
#include "main_frame_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "browser/core/hex_dump_text.h"
#include "browser/core/info_list.h"
#include "browser/pane/hex_view.h"
#include "browser/pane/info_pages.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/scintilla_wnd.h"
#include "preview/pane/child_view.h"
#include "model/render/bitmap_32.h"
#include "preview/core/movie_player.h"
#include "preview/pane/player_view.h"
#include "support/movie_kit/kit_writer.h"
#include "support/screen_picture.h"
#include "ui_actions.h"
#include "support/swf_fixture_builder.h"
#include "swf/write/control_tags.h"
#include "swf/parse/swf_tag.h"
#include "appui/wx_text.h"
#include "util/utf.h"

#include <algorithm>
#include <cstdlib>

#include <wx/app.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::SwfFixtureBuilder;

// A shape, an image and a main-timeline frame with a script.
test::ByteVector ScriptShapeImageMovie()
{
    const test::ByteVector pixel = test::Deflate(test::ByteVector{0xFF, 0x10, 0x20, 0x30});
    SwfFixtureBuilder movie;
    movie.Tag(2, Bytes().U16(1).Raw(test::RectBytes(0, 400, 0, 400)).U8(0).U8(0).U8(0).U8(0))
        .Tag(36, Bytes().U16(3).U8(5).U16(1).U16(1).Raw(pixel))
        .Tag(26, Bytes().U8(0x06).U16(1).U16(1).U8(0))
        .Tag(12, Bytes().U8(0x07).U8(0x00))
        .ShowFrame()
        .End();
    return movie.Fws();
}

// A white 100 x 50 pixel rectangle on a green stage.
test::ByteVector GreenStageMovie()
{
    FMovieWriter writer;
    writer.AddTag(std::make_unique<FCTSetBackgroundColor>(FColor(0x00, 0x99, 0x33)));
    const uint16_t rectangle = test::kit::AddRectangle(writer, 2000, 1000, FColor(0xFF, 0xFF, 0xFF));
    return test::kit::PlacedOnce(writer, rectangle, 1000, 1000);
}

// One of the shared real movies; empty when they are not there.
fs::path SharedMovie(const std::string& name)
{
    for (const fs::path& path : test::CorpusMovies())
        if (path.filename() == name) return path;
    return {};
}

class SelectionTest : public test::MainFrameTest {
protected:
    SelectionTest() { kvx::GetOptionValues().general.browseWithoutParsing = 0; }

    CMainFrame& Open(const fs::path& movie)
    {
        CMainFrame& main = frame ? *frame : Build();
        if (!main.IsPaneShown(CMainFrame::kInformationId)) main.TogglePane(CMainFrame::kInformationId);
        main.SetSize(1200, 900);
        main.OpenMovieFile(movie.string(), false);
        wxTheApp->Yield();
        return main;
    }
    kvx::CResourceTree& Tree() { return *frame->GetResourcePane()->GetResourceTree(); }

    // The item whose path of texts starts with these prefixes, from the root.
    TreeItemId Find(std::initializer_list<std::string> prefixes)
    {
        TreeItemId item = Tree().GetRootItem();
        for (const std::string& prefix : prefixes) {
            TreeItemId found = kvx::kNoItem;
            for (TreeItemId child : Tree().GetChildren(item))
                if (WideToNativeUtf8(Tree().GetItemText(child)).rfind(prefix, 0) == 0) found = child;
            if (found == kvx::kNoItem) return found;
            Tree().Expand(item);
            item = found;
        }
        return item;
    }

    // A real click on the item's label in the tree window.
    void Click(TreeItemId item)
    {
        CResourceTreeView& view = *frame->GetResourcePane()->GetTreeView();
        const wxTreeItemId viewItem = view.ViewItem(item);
        view.EnsureVisible(viewItem);
        wxTheApp->Yield();
        wxRect rect;
        ASSERT_TRUE(view.GetBoundingRect(viewItem, rect, true));
        wxUIActionSimulator mouse;
        mouse.MouseMove(view.ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2)));
        wxTheApp->Yield();
        mouse.MouseClick();
        // Until the click arrives, however loaded the machine is; the bound
        // only ends a click that went astray.
        const wxLongLong until = wxGetLocalTimeMillis() + 20000;
        while (Tree().GetSelection() != item && wxGetLocalTimeMillis() < until) {
            wxMilliSleep(10);
            wxTheApp->Yield();
        }
        ASSERT_EQ(Tree().GetSelection(), item);
        for (int i = 0; i < 10; ++i) {
            wxMilliSleep(10);
            wxTheApp->Yield();
        }
    }

    // The frame as the X server shows it, read from outside once GTK, which
    // paints on its frame clock, has drawn this click's state.
    void Screenshot(const std::string& name)
    {
        test::WaitUntilDrawn(*frame);
        const char* display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr);
        const wxRect area = frame->GetScreenRect();
        fs::create_directories(KORVEX_ARTIFACTS);
        EXPECT_TRUE(test::SaveScreenPicture(display, fs::path(KORVEX_ARTIFACTS) / name,
                                            test::ScreenArea{area.x, area.y, area.width, area.height}));
    }

    // The share of the preview's pixels on the screen that have the colour (0xRRGGBB).
    double ShareOfPreviewIn(uint32_t rgb)
    {
        wxWindow& preview = *frame->GetChildView()->Player();
        const wxSize size = preview.GetSize();
        return size.x * size.y > 0 ? double(test::ScreenPixelsOf(preview, rgb)) / (size.x * size.y) : -1;
    }

    std::vector<std::u16string> PropertyRow(const std::u16string& name)
    {
        for (const auto& row : frame->GetInfoSheet()->GetGeneralPage()->Model().Rows())
            if (!row.empty() && row[0] == name) return row;
        return {};
    }

    wxString SourceText() const { return frame->GetChildView()->CodeView()->GetText(); }
};

TEST_F(SelectionTest, ClickingScriptsShapesAndImagesShowsSourcePropertiesAndBytes)
{
    const fs::path movie = scratch / "scripted.swf";
    test::WriteFile(movie, ScriptShapeImageMovie());
    CMainFrame& main = Open(movie);
    CDlgInfoSheet& sheet = *main.GetInfoSheet();
    sheet.SetActivePage(CDlgInfoSheet::kHex);

    Click(Find({"Action", "MainMovie", "frame 1"}));
    EXPECT_EQ(main.GetChildView()->GetMode(), CChildView::Mode::Code);
    EXPECT_TRUE(SourceText().Contains("stop ();")) << SourceText();
    EXPECT_TRUE(main.GetChildView()->CodeView()->GetReadOnly());
    Screenshot("selection-frame-script.png");

    const TreeItemId shape = Find({"Shape", "shape 1"});
    Click(shape);
    const CSWFTag& shapeRecord = *std::get<CSWFTag*>(Tree().GetItemData(shape));
    EXPECT_EQ(main.GetChildView()->GetMode(), CChildView::Mode::Player);
    EXPECT_EQ(PropertyRow(u"Tag Type"), (std::vector<std::u16string>{u"Tag Type", u"DefineShape(2)"}));
    CHexView& hex = *sheet.GetHexPage()->GetHexView();
    EXPECT_EQ(hex.GetRangeStart(), shapeRecord.recordOffset);
    EXPECT_EQ(hex.GetRangeLength(), shapeRecord.recordLength);
    // The record's first line is in sight (the movie is too small to
    // scroll it to the top), its offset leading it.
    const uint64_t line = shapeRecord.recordOffset / 16;
    EXPECT_LE(hex.GetVisibleRowsBegin(), line);
    EXPECT_GT(hex.GetVisibleRowsEnd(), line);
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%08X ", unsigned(line * 16));
    EXPECT_EQ(hex.GetLineText(line).substr(0, 11), offset);
    Screenshot("selection-shape.png");

    const TreeItemId image = Find({"Image", "image 3"});
    Click(image);
    EXPECT_EQ(PropertyRow(u"Tag ID"), (std::vector<std::u16string>{u"Tag ID", u"3"}));
    EXPECT_EQ(hex.GetRangeStart(), std::get<CSWFTag*>(Tree().GetItemData(image))->recordOffset);
    EXPECT_EQ(main.GetChildView()->Player()->MoviePath().empty(), false);
    Screenshot("selection-image.png");
}

// The code view's modes, from the ActionScript menu: the selected script is
// shown again as p-code, as p-code with its bytes, and back as source.
TEST_F(SelectionTest, SourcePCodeAndRawDataCommands_ShowTheSelectedScriptAgainInThatMode)
{
    const fs::path movie = scratch / "scripted.swf";
    test::WriteFile(movie, ScriptShapeImageMovie());
    CMainFrame& main = Open(movie);
    Click(Find({"Action", "MainMovie", "frame 1"}));
    const wxString source = SourceText();
    ASSERT_TRUE(source.Contains("stop ();")) << source;
    const auto run = [&](unsigned number) {
        wxCommandEvent command(wxEVT_MENU, frame_command::IdOf(number));
        main.ProcessWindowEvent(command);
        wxTheApp->Yield();
        main.GetMenuBar()->UpdateMenus();
    };
    run(frame_command::kPCode);
    const wxString pcode = SourceText();
    EXPECT_NE(pcode, source);
    EXPECT_TRUE(pcode.Lower().Contains("stop")) << pcode;
    EXPECT_TRUE(main.GetMenuBar()->IsChecked(frame_command::IdOf(frame_command::kPCode)));
    // Change goes on to the raw data, which adds the action's byte.
    run(frame_command::kChangeMode);
    EXPECT_EQ(main.GetChildView()->CodeView()->GetDisplayMode(), 2);
    EXPECT_TRUE(SourceText().Contains("07")) << SourceText();
    EXPECT_NE(SourceText(), pcode);
    run(frame_command::kChangeMode);
    EXPECT_EQ(SourceText(), source);
    EXPECT_TRUE(main.GetMenuBar()->IsChecked(frame_command::IdOf(frame_command::kSourceCode)));
}

TEST_F(SelectionTest, ThePreviewShowsTheMoviesOwnBackgroundUntilTheUserPicksOne)
{
    struct PlayerSectionGone {
        PlayerSectionGone() { kvx::AppProfile().DeleteSection("Player"); }
        ~PlayerSectionGone() { kvx::AppProfile().DeleteSection("Player"); }
    } noPickedColour;
    const fs::path movie = scratch / "green.swf";
    test::WriteFile(movie, GreenStageMovie());
    CMainFrame& main = Open(movie);
    constexpr uint32_t kGreen = 0x009933;
    // The rectangle alone, from a movie whose stage is green.
    Click(Find({"Shape", "shape 1"}));
    EXPECT_EQ(main.GetChildView()->Player()->BackgroundRgb(), kGreen);
    EXPECT_GT(ShareOfPreviewIn(kGreen), 0.5);
    EXPECT_GT(ShareOfPreviewIn(0xFFFFFF), 0.01);
    Screenshot("preview-background-shape.png");
    Click(Tree().GetRootItem());
    EXPECT_EQ(main.GetChildView()->Player()->BackgroundRgb(), kGreen);
    EXPECT_GT(ShareOfPreviewIn(kGreen), 0.5);
    Screenshot("preview-background-movie.png");

    // A colour picked on the player bar (kept with red in the low byte) wins.
    kvx::AppProfile().SetInt("Player", "PlayerBkColor", 0x0000C0);
    Click(Find({"Shape", "shape 1"}));
    EXPECT_EQ(main.GetChildView()->Player()->BackgroundRgb(), 0xC00000u);
    EXPECT_GT(ShareOfPreviewIn(0xC00000), 0.5);
}

// Sixty shapes: the last one's bytes lie well below the first screen of the
// Hex page.
test::ByteVector ManyShapesMovie()
{
    SwfFixtureBuilder movie;
    for (uint16_t id = 1; id <= 60; ++id)
        movie.Tag(2, Bytes().U16(id).Raw(test::RectBytes(0, 400, 0, 400)).U8(0).U8(0).U8(0).U8(0));
    movie.ShowFrame().End();
    return movie.Fws();
}

// A point on the tab of that page, in the sheet's client coordinates.
wxPoint TabPoint(const wxNotebook& sheet, int page)
{
    const wxSize size = sheet.GetClientSize();
    for (int y = size.y - 2; y > size.y - 60; y -= 3)
        for (int x = 2; x < size.x; x += 3) {
            long flags = 0;
            if (sheet.HitTest(wxPoint(x, y), &flags) == page && (flags & wxBK_HITTEST_ONLABEL)) return {x + 3, y};
        }
    return wxDefaultPosition;
}

TEST_F(SelectionTest, HexTabBroughtToFrontAfterASelection_ShowsThatRecordsBytesMarked)
{
    const fs::path movie = scratch / "shapes.swf";
    test::WriteFile(movie, ManyShapesMovie());
    CMainFrame& main = Open(movie);
    CDlgInfoSheet& sheet = *main.GetInfoSheet();
    sheet.SetActivePage(CDlgInfoSheet::kGeneral);
    CHexView& hex = *sheet.GetHexPage()->GetHexView();

    // Selected while the General page is in front, then seen on the Hex
    // page: the last shape below the first screen of a page that shows
    // nothing yet, then the tenth above the lines the page shows now.
    for (const char* name : {"shape 60", "shape 10"}) {
        SCOPED_TRACE(name);
        const TreeItemId shape = Find({"Shape", name});
        ASSERT_NE(shape, kvx::kNoItem);
        Click(shape);
        const CSWFTag& record = *std::get<CSWFTag*>(Tree().GetItemData(shape));
        const wxPoint tab = TabPoint(sheet, CDlgInfoSheet::kHex);
        ASSERT_NE(tab, wxDefaultPosition);
        test::ClickAt(sheet, tab);
        ASSERT_EQ(sheet.GetSelection(), CDlgInfoSheet::kHex);
        wxTheApp->Yield();
        EXPECT_EQ(hex.GetRangeStart(), record.recordOffset);
        EXPECT_EQ(hex.GetRangeLength(), record.recordLength);
        const uint64_t line = record.recordOffset / 16;
        EXPECT_LE(hex.GetVisibleRowsBegin(), line);
        EXPECT_GT(hex.GetVisibleRowsEnd(), line);
        Screenshot("hex-tab-after-selecting-" + std::string(name).substr(6) + ".png");
        test::ClickAt(sheet, TabPoint(sheet, CDlgInfoSheet::kGeneral));
        ASSERT_EQ(sheet.GetSelection(), CDlgInfoSheet::kGeneral);
    }
}

TEST_F(SelectionTest, ClickingAnActionScript3ClassShowsItsSource)
{
    const fs::path movie = SharedMovie("zeroclipboard-2.3__ZeroClipboard.swf");
    if (movie.empty()) GTEST_SKIP() << "the shared movies are not there";
    CMainFrame& main = Open(movie);
    const TreeItemId action = Tree().GetCategoryItem(kvx::TreeCategory::Action);
    ASSERT_NE(action, kvx::kNoItem);
    // The first class, wherever its package puts it.
    TreeItemId item = action;
    while (Tree().HasChildren(item)) {
        Tree().Expand(item);
        item = Tree().GetChildren(item).front();
    }
    Click(item);
    EXPECT_EQ(main.GetChildView()->GetMode(), CChildView::Mode::Code);
    const wxString text = SourceText();
    EXPECT_TRUE(text.Contains("class " + kvx::ToWx(Tree().GetItemText(item)))) << text.Left(400);
    EXPECT_EQ(main.GetChildView()->CodeView()->GetCurrentPos(), 0);
    Screenshot("selection-as3-class.png");
}

// The player paints something besides its background at the movie's first
// frame. A playing movie may be on any frame by the time the test looks (a
// loaded machine takes longer), and a movie's later frames may be empty: the
// last two of the blocked-flash movie are. The picture is taken on a
// background of the test's own: the movie's black shapes lie on its black
// stage.
bool PlayerShowsAPicture(CMainFrame& main)
{
    kvx::MoviePlayer& player = main.GetChildView()->Player()->Control();
    player.GotoFrame(0);
    constexpr uint32_t kProbeBackground = 0x123456;
    player.SetBackgroundColor(kProbeBackground);
    const std::unique_ptr<Bitmap32> picture = player.RenderTo(320, 240);
    player.UseMovieBackground();
    if (!picture) return false;
    return std::any_of(picture->pixels.begin(), picture->pixels.end(),
                       [&](uint32_t p) { return p != (0xFF000000 | kProbeBackground); });
}

TEST_F(SelectionTest, SelectingTheMovieAFrameAndAShapePlaysEachInThePreview)
{
    const fs::path movie = SharedMovie("e2guardian__blockedflash.swf");
    if (movie.empty()) GTEST_SKIP() << "the shared movies are not there";
    CMainFrame& main = Open(movie);
    struct Step {
        std::initializer_list<std::string> path;
        const char* screenshot;
        // The movie's frame 1 calls stop(), which the player honours; a
        // frame's preview is that frame with its script, which may draw it.
        bool playing;
    };
    const Step steps[] = {{{}, "preview-movie.png", false},
                          {{"Frame", "frame 1"}, "preview-frame-1.png", false},
                          {{"Shape", "shape"}, "preview-shape.png", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screenshot);
        TreeItemId item = Find(step.path);
        // "frame 1" itself, not the last item it starts ("frame 15").
        if (item != kvx::kNoItem && step.path.size() == 2) {
            for (TreeItemId child : Tree().GetChildren(Find({*step.path.begin()})))
                if (WideToNativeUtf8(Tree().GetItemText(child)) == *std::next(step.path.begin())) {
                    item = child;
                    break;
                }
        }
        ASSERT_NE(item, kvx::kNoItem);
        Click(item);
        EXPECT_EQ(main.GetChildView()->GetMode(), CChildView::Mode::Player);
        EXPECT_EQ(main.GetChildView()->Player()->Control().GetReadyState(), kvx::MoviePlayer::kLoaded);
        EXPECT_EQ(main.GetChildView()->Player()->Control().IsPlaying(), step.playing);
        EXPECT_TRUE(PlayerShowsAPicture(main));
        Screenshot(step.screenshot);
    }
}

} // namespace

} // namespace kvx
