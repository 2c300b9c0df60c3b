/*
 * Sets up and tears down an explorer pane for a test, starting from cleared settings. The
 * constructor routes message boxes and beeps into the fixture, Build() creates the window with its
 * tree and list, and Destroy() closes it. A test may call Destroy() itself and build again, as it
 * does nothing without a frame.
 */
#include "explorer_pane_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/startup_options.h"
#include "appui/message_beep.h"
#include "appui/message_box.h"
#include "explorer/core/folder_entries.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "ui_actions.h"

#include <filesystem>
#include <wx/app.h>

namespace kvx {

namespace test {

ExplorerPaneTest::ExplorerPaneTest()
{
    for (const char* section : {"Explorer Tree", "Explorer List", "Explorer Bar", "Options"})
        kvx::AppProfile().DeleteSection(section);
    ReleaseStartupOptions();
    std::filesystem::create_directory(scratch / "T");
    // The hooks hold this fixture's address, so the destructor has to reset them.
    kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return answer;
    });
    SetMessageBeepHook([this] { ++beeps; });
}

ExplorerPaneTest::~ExplorerPaneTest()
{
    // The pane goes first, while messages raised by its closing are still collected.
    Destroy();
    kvx::SetMessageBoxPresenter(nullptr);
    SetMessageBeepHook(nullptr);
    kvx::SetFolderListFault(nullptr);
    ReleaseStartupOptions();
}

CShellBar& ExplorerPaneTest::Build()
{
    frame = new wxFrame(nullptr, wxID_ANY, "explorer", wxPoint(0, 0), wxSize(420, 700));
    bar = new CShellBar;
    EXPECT_TRUE(bar->CreatePane(frame, "Explorer", wxSize(400, 680), wxTAB_TRAVERSAL, 59433));
    bar->SetListHost(&host);
    bar->GetFolderTree()->SetPlaces({{"T", Root(), PlaceKind::Folder}});
    bar->GetFolderTree()->RebuildTree();
    frame->Show();
    PumpEvents();
    return *bar;
}

void ExplorerPaneTest::Destroy()
{
    if (!frame) return;
    // Destroy() only schedules the deletion; the idle pass below carries it out. The bar is
    // deleted with its frame, so both pointers are cleared.
    frame->Destroy();
    frame = nullptr;
    bar = nullptr;
    wxTheApp->ProcessIdle();
    PumpEvents(5);
}

std::vector<std::string> ExplorerPaneTest::ListColumn(int column) const
{
    std::vector<std::string> texts;
    const CExplorerList& list = *bar->GetFileList();
    for (long row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column).utf8_string());
    return texts;
}

} // namespace test

} // namespace kvx
