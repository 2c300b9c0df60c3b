// The window keeps answering while a large movie opens, parses and fills the
// thumbnail list: a pinger stands in for the window manager.
#include "main_frame_fixture.h"

#include "app/shell/open_path.h"
#include "appui/message_box.h"
#include "appui/progress_dialog.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/resource_tree_view.h"
#include "controls/thumbnail_list.h"
#include "preview/pane/child_view.h"
#include "support/swf_fixture_builder.h"
#include "modal_helpers.h"
#include "ui_actions.h"
#include "window_pinger.h"

#include <cstdio>
#include <wx/app.h>
#include <wx/timer.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// A movie of `count` rectangle shapes, none placed.
fs::path WriteShapesMovie(const fs::path& folder, int count)
{
    // A 100 by 100 pixel filled square after the id.
    const test::ByteVector square = {0x48, 0x01, 0x90, 0x00, 0x64, 0x00, 0x01, 0x00, 0x0a, 0x14, 0x1e, 0x00, 0x10,
                                     0x0c, 0x41, 0xdc, 0x64, 0x6e, 0xb2, 0x37, 0x27, 0x1b, 0xb3, 0x80, 0x00};
    test::SwfFixtureBuilder movie;
    for (int id = 1; id <= count; ++id) movie.Tag(2, test::Bytes().U16(uint16_t(id)).Raw(square));
    movie.ShowFrame().End();
    const fs::path path = folder / "shapes.swf";
    test::WriteFile(path, movie.Fws());
    return path;
}

class WindowAnswersTest : public MainFrameTest {
protected:
    WindowAnswersTest()
    {
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
    }
    ~WindowAnswersTest() override { kvx::SetMessageBoxPresenter(nullptr); }

    kvx::CResourceTree& Tree() { return *frame->GetResourcePane()->GetResourceTree(); }
    CResourceTreeView& View() { return *frame->GetResourcePane()->GetTreeView(); }

    // Clicks the middle of a tree item's text.
    void ClickTreeItem(kvx::TreeItemId item)
    {
        const wxTreeItemId shown = View().ViewItem(item);
        ASSERT_TRUE(shown.IsOk());
        View().ScrollTo(shown);
        test::PumpEvents(5);
        wxRect rect;
        ASSERT_TRUE(View().GetBoundingRect(shown, rect, true));
        test::ClickAt(View(), rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }

    std::vector<wxString> messages;
};

// Opening, parsing (the root expanded with the keyboard) and the Shape
// category's thumbnails (a click) of 20,000 shapes: the window keeps
// answering throughout, and the list holds every shape. (The quarter-second
// goal of a release build is bench_window_parse's; this build, with its
// sanitizer, is allowed a second.)
TEST_F(WindowAnswersTest, LargeMovie_OpensParsesAndShowsThumbnails_WhileTheWindowAnswers)
{
    const fs::path movie = WriteShapesMovie(scratch.path(), 20000);
    Build();
    test::WindowPinger pinger(*frame);

    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(movie.string())));
    test::PumpEvents();
    ASSERT_EQ(Tree().GetState(), kvx::CResourceTree::State::HeaderRead);
    const auto opening = pinger.LongestWait();

    pinger.Restart();
    ASSERT_EQ(Tree().GetSelection(), Tree().GetRootItem());
    test::PressKey(View(), WXK_RIGHT);
    for (int i = 0; i < 500 && !Tree().IsParsed(); ++i) test::PumpEvents(1);
    ASSERT_TRUE(Tree().IsParsed());
    const auto parsing = pinger.LongestWait();

    pinger.Restart();
    const kvx::TreeItemId shapes = Tree().GetCategoryItem(kvx::TreeCategory::Shape);
    ClickTreeItem(shapes);
    ThumbnailList& list = *frame->GetChildView()->GetThumbnailList();
    test::WaitUntilDrawn(list);
    test::PumpEvents();
    const auto listing = pinger.LongestWait();
    test::SaveScreenshot("large-movie-thumbnails.png");

    EXPECT_EQ(list.GetItemCount(), 20000);
    EXPECT_TRUE(messages.empty());
    std::printf("longest waits: open %lld ms, parse %lld ms, thumbnails %lld ms\n", (long long)opening.count(),
                (long long)parsing.count(), (long long)listing.count());
    EXPECT_LT(opening.count(), 1000);
    EXPECT_LT(parsing.count(), 1000);
    EXPECT_LT(listing.count(), 1000);
}

// The parse of a movie too large to wait for shows its progress window;
// its Cancel stops it: the movie stays open unparsed, with no message.
TEST_F(WindowAnswersTest, ParseProgress_CancelStopsIt_TheMovieStaysOpenUnparsed)
{
    const fs::path movie = WriteShapesMovie(scratch.path(), 50000);
    Build();
    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(movie.string())));
    test::PumpEvents();
    ASSERT_EQ(Tree().GetState(), kvx::CResourceTree::State::HeaderRead);

    // The window shows only after a moment: it is looked for as a timer would.
    bool progressShown = false;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<CDlgProgress*>(window);
            if (!progress || !progress->IsModal() || progressShown) continue;
            progressShown = true;
            look.Stop();
            wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            test::ClickAt(*cancel, wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
            return;
        }
    });
    look.Start(20);
    ASSERT_EQ(Tree().GetSelection(), Tree().GetRootItem());
    test::PressKey(View(), WXK_RIGHT);
    test::PumpEvents();
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(Tree().GetState(), kvx::CResourceTree::State::HeaderRead);
    EXPECT_FALSE(Tree().IsExpanded(Tree().GetRootItem()));
    EXPECT_FALSE(View().IsExpanded(View().ViewItem(Tree().GetRootItem())));
    EXPECT_TRUE(messages.empty());
}

} // namespace

} // namespace kvx
