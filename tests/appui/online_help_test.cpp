/*
 * Checks the way from a help key to a page and on to the browser. The topic table turns a number
 * into a page name, OpenHelpFromFocus finds that number from the window in focus, and
 * OpenOnlineHelp hands the full address to the desktop's opener. To watch the last step, one test
 * replaces PATH with a directory of its own, while the focus test records the addresses in
 * RecordedUrls.
 */
#include "appui/kx_dialog.h"
#include "appui/online_help.h"

#include "appui/message_box.h"
#include "support/fixtures.h"
#include "recorded_urls.h"
#include "ui_actions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

using test::RecordedUrls;

TEST(OnlineHelp, TopicTableGivesThePageOfEachKey)
{
    // 999 and -1 stand for keys without a topic, which fall back to the index page just as 0 does.
    const std::pair<int, const char*> cases[] = {
        {0, "index.htm"}, {1, "interface.htm"}, {4170, "exportsetting.htm#version"}, {4131, "config.htm#as"},
        {144, "config.htm#general"}, {271, "config.htm#export"}, {999, "index.htm"}, {-1, "index.htm"}};
    for (const auto& [key, page] : cases) EXPECT_EQ(kvx::GetHelpTopicPage(key), page) << key;
    EXPECT_TRUE(kvx::OnlineHelpAddress().ends_with("/help/"));
}

// The desktop's opener runs; when it fails, or is not there, the user is
// told with the address instead of a line on the terminal.
TEST(OnlineHelp, ABrowserThatDoesNotStart_IsToldWithTheAddress)
{
    const struct {
        const char* opener;  // the script "xdg-open", or none
        bool told;
    } cases[] = {{"#!/bin/sh\nexit 3\n", true}, {nullptr, true}, {"#!/bin/sh\nexit 0\n", false}};
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const auto& c : cases) {
        // This directory becomes the whole PATH, so the desktop's own xdg-open cannot be found.
        // Left empty, it gives the case with no opener.
        test::ScratchDir bin;
        if (c.opener) {
            std::ofstream(bin / "xdg-open") << c.opener;
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        setenv("PATH", bin.path().c_str(), 1);
        std::vector<wxString> messages;
        kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
        kvx::OpenOnlineHelp("index.htm");
        // The message may come only after the opener has ended, so events are pumped for up to
        // three seconds. The successful opener uses up the whole time, as silence shows only by
        // waiting.
        const wxLongLong until = wxGetLocalTimeMillis() + 3000;
        while (messages.empty() && wxGetLocalTimeMillis() < until) test::PumpEvents(5);
        // Put back before the checks, because a failed ASSERT would leave the test with the
        // changed PATH.
        setenv("PATH", path.c_str(), 1);
        kvx::SetMessageBoxPresenter(nullptr);
        if (c.told) {
            ASSERT_EQ(messages.size(), 1u) << (c.opener ? c.opener : "none");
            EXPECT_EQ(messages[0], "No web browser could be started. The address is:\n" + kvx::OnlineHelpAddress() +
                                       "index.htm");
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST(OnlineHelp, HelpFromFocus_OpensThePageOfTheFocusedDialogPage)
{
    RecordedUrls opened;
    auto* sheet = new KxDialog(nullptr, "Options");
    auto* pages = new wxNotebook(sheet, wxID_ANY);
    // The window ids are the help keys: 144 leads to config.htm#general and 4131 to config.htm#as.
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
    // The order counts: first the page from the F1 key, then the one from the direct call.
    EXPECT_EQ(opened.urls, (std::vector<std::string>{base + "config.htm#general", base + "config.htm#as"}));
    sheet->Destroy();

    // A window without a help key of its own still gets help, in the form of the index page.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    opened.urls.clear();
    EXPECT_TRUE(kvx::OpenHelpFromFocus(frame));
    EXPECT_EQ(opened.urls, std::vector<std::string>{base + "index.htm"});
    frame->Destroy();
    // Destroy only marks a top-level window for deletion; the event loop deletes it.
    test::PumpEvents(2);
}

} // namespace

} // namespace kvx
