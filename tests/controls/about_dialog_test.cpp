#include "controls/about_dialog.h"
#include "appui/online_help.h"
#include "controls/static_text.h"

#include "recorded_urls.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/hyperlink.h>

namespace kvx {

namespace {

using test::RecordedUrls;

TEST(AboutBox, BuildLineIsCutBeforeTheRemark)
{
    // The cut falls at the parenthesis and the space before it stays, hence the trailing blank; a
    // value that is all remark leaves only the label and a space.
    EXPECT_EQ(AboutEntryLine("Build:", "4642 (beta)"), "Build: 4642 ");
    EXPECT_EQ(AboutEntryLine("Build:", "4642"), "Build: 4642");
    EXPECT_EQ(AboutEntryLine("Vexan:", "(x)"), "Vexan: ");
}

TEST(AboutBox, ShowsTitleVersionAndBuild_AndItsLinksOpenInTheBrowser)
{
    RecordedUrls opened;
    kvx::AppIdentity identity;
    identity.version = {7, 1, 3, "4642 (beta)"};
    identity.vexanVersion = "2.0";
    auto* about = new CAboutDlg(nullptr, identity);
    about->InitDialog();
    about->Show();
    test::WaitUntilDrawn(*about);
    EXPECT_EQ(about->FindWindow(CAboutDlg::kTitleId)->GetLabel(), "Vantrel Korvex 7.1.3");
    EXPECT_EQ(about->FindWindow(CAboutDlg::kBuildId)->GetLabel(), "Build: 4642 ");
    // The label is filled in even though the line stays hidden.
    EXPECT_FALSE(about->FindWindow(CAboutDlg::kVexanId)->IsShown());
    EXPECT_EQ(about->FindWindow(CAboutDlg::kVexanId)->GetLabel(), "Vexan: 2.0");
    for (int id : {CAboutDlg::kWebLinkId, CAboutDlg::kSupportLinkId}) {
        wxWindow* link = about->FindWindow(id);
        // The program's own link: underlined, brighter under the pointer.
        ASSERT_NE(dynamic_cast<StaticLink*>(link), nullptr) << id;
        test::ClickAt(*link, wxPoint(4, link->GetSize().y / 2));
    }
    ASSERT_EQ(opened.urls.size(), 2u);
    EXPECT_TRUE(opened.urls[0].starts_with("https://")) << opened.urls[0];
    EXPECT_TRUE(opened.urls[1].starts_with("mailto:")) << opened.urls[1];
    // One maker and one web site: the product's name, the copyright, the
    // site, the manual and the support address agree.
    const std::string site = opened.urls[0];
    const std::string host = site.substr(8, site.find('/', 8) - 8);
    EXPECT_TRUE(kvx::OnlineHelpAddress().starts_with(site)) << kvx::OnlineHelpAddress();
    EXPECT_NE(opened.urls[1].find("@" + host), std::string::npos) << opened.urls[1];
    bool copyrightNamesTheMaker = false;
    for (wxWindow* child : about->GetChildren())
        copyrightNamesTheMaker |= child->GetLabel() == "Copyright (C) Vantrel. All rights reserved.";
    EXPECT_TRUE(copyrightNamesTheMaker);
    test::SaveScreenshot("about-box.png");
    // Destroy() may delete the window later, from the event loop, so events are pumped before the
    // test ends.
    about->Destroy();
    test::PumpEvents(2);
}

} // namespace

} // namespace kvx
