#include "appui/kx_dialog.h"
#include "appui/online_help.h"

#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

class RecordedUrls {
public:
    RecordedUrls() { previous_ = kvx::SetUrlOpener([this](const std::string& url) { urls.push_back(url); return true; }); }
    ~RecordedUrls() { kvx::SetUrlOpener(previous_); }
    std::vector<std::string> urls;

private:
    kvx::UrlOpener previous_;
};

TEST(OnlineHelp, TopicTableGivesThePageOfEachKey)
{
    const std::pair<int, const char*> cases[] = {
        {0, "index.htm"}, {1, "interface.htm"}, {4170, "exportsetting.htm#version"}, {4131, "config.htm#as"},
        {144, "config.htm#general"}, {271, "config.htm#export"}, {999, "index.htm"}, {-1, "index.htm"}};
    for (const auto& [key, page] : cases) EXPECT_EQ(kvx::GetHelpTopicPage(key), page) << key;
    EXPECT_TRUE(kvx::OnlineHelpAddress().ends_with("/help/"));
}

TEST(OnlineHelp, HelpFromFocus_OpensThePageOfTheFocusedDialogPage)
{
    RecordedUrls opened;
    auto* sheet = new KxDialog(nullptr, "Options");
    auto* pages = new wxNotebook(sheet, wxID_ANY);
    auto* general = new wxPanel(pages, 144);
    auto* action = new wxPanel(pages, 4131);
    auto* edit = new wxTextCtrl(general, wxID_ANY);
    pages->AddPage(general, "General");
    pages->AddPage(action, "Action");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pages, 1, wxEXPAND);
    sheet->SetSizerAndFit(sizer);
    sheet->Show();
    test::WaitUntilDrawn(*sheet);

    // F1 pressed in the General page's box.
    test::PressKey(*edit, WXK_F1);
    pages->SetSelection(1);
    EXPECT_TRUE(kvx::OpenHelpFromFocus(action));
    const std::string base = kvx::OnlineHelpAddress();
    EXPECT_EQ(opened.urls, (std::vector<std::string>{base + "config.htm#general", base + "config.htm#as"}));
    sheet->Destroy();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    opened.urls.clear();
    EXPECT_TRUE(kvx::OpenHelpFromFocus(frame));
    EXPECT_EQ(opened.urls, std::vector<std::string>{base + "index.htm"});
    frame->Destroy();
    test::PumpEvents(2);
}

} // namespace

} // namespace kvx
