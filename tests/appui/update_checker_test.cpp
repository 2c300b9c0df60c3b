/*
 * Runs the update check against an HTTP server on the local machine, with message boxes and the
 * browser replaced by recorders. A test stores the server's address in the profile, starts the
 * check, and pumps events until the checker no longer runs, because the outcome is delivered
 * through the event loop. It then compares the messages shown and the pages opened. The last two
 * tests leave the network out and work the settings dialogs, reading the saved values back from
 * the profile.
 */
#include "appui/update_checker.h"

#include "appcore/app_profile.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "appui/progress_dialog.h"
#include "appui/update_settings_dialog.h"
#include "support/loopback_http_server.h"

#include "modal_helpers.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

kvx::ProductInfo InstalledProduct()
{
    return {"korvex", "1", "7.1", "4642", "0409", true};
}

// Builds a reply that starts with the three bytes of the UTF-8 byte-order mark. The build is fixed
// at 1, so the cases differ only by version and page address.
std::string UpdateReply(const std::string& version, const std::string& url = "https://korvex.example.org/get")
{
    return "\xEF\xBB\xBF<update><error>0</error><id>korvex</id><version>" + version +
           "</version><build>1</build><url>" + url + "</url></update>";
}

// Keeps the recorders and the profile entries shared by the tests. The presenter and the opener
// capture this object, so both are replaced again in the destructor.
class UpdateCheckerTest : public ::testing::Test {
protected:
    UpdateCheckerTest()
    {
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long style) {
            shown.push_back(text);
            styles.push_back(style);
            return answer;
        });
        // SetUrlOpener hands back the opener that was set before, which the destructor needs to
        // restore it.
        previousOpener_ = kvx::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~UpdateCheckerTest() override
    {
        kvx::SetMessageBoxPresenter(nullptr);
        kvx::SetUrlOpener(previousOpener_);
        // The profile outlives a test, so a server address left in it would lead the next check to
        // a port that is closed.
        kvx::AppProfile().DeleteSection("Check for Updates");
    }

    // Must come before CheckForUpdates, so that the check finds this address in the profile.
    void PointAt(const test::LoopbackHttpServer& server)
    {
        kvx::AppProfile().SetString("Check for Updates", "Update Address", server.Address());
    }

    // Until the check has ended and its outcome is shown.
    static void WaitForTheEnd(const CUpdateChecker& checker)
    {
        // The limit on the rounds turns a check that never ends into a failure. A failed ASSERT
        // leaves only this helper, not the test.
        for (int round = 0; round < 100000 && checker.IsRunning(); ++round) test::PumpEvents(1);
        ASSERT_FALSE(checker.IsRunning());
    }

    std::vector<wxString> shown;
    std::vector<long> styles;
    std::vector<std::string> opened;
    // Yes by default, so an offered page is opened unless the checker itself refuses it.
    int answer = wxID_YES;

private:
    kvx::UrlOpener previousOpener_;
};

TEST_F(UpdateCheckerTest, OutcomesOfManualAndAutomaticChecks)
{
    struct Case {
        const char* what;
        std::string reply;
        bool automatic;
        const char* message;  // a piece of the one message shown, or none
        size_t opened;
    };
    // The plain-HTTP row shows the message but opens nothing, although the box is answered with
    // Yes. The substr(3) rows cut off the byte-order mark: the same text is then refused, with a
    // message for a manual check and silently for an automatic one.
    const Case cases[] = {
        {"newer", UpdateReply("7.2"), false, "Latest version: 7.2 (Build 1)", 1},
        {"newer, automatic", UpdateReply("7.2"), true, "Your version: 7.1 (Build 4642)", 1},
        {"newer but a plain-HTTP page", UpdateReply("7.2", "http://korvex.example.org/get"), false, "7.2", 0},
        {"same", UpdateReply("7.1"), false, "You are using the most recent version of Vantrel Korvex.", 0},
        {"same, automatic", UpdateReply("7.1"), true, nullptr, 0},
        {"no byte-order mark", UpdateReply("7.2").substr(3), false, "Failed to get the update information.", 0},
        {"no byte-order mark, automatic", UpdateReply("7.2").substr(3), true, nullptr, 0},
    };
    for (const Case& c : cases) {
        test::LoopbackHttpServer server(c.reply);
        PointAt(server);
        // The same stored time for each case, whatever the case before it left in the profile.
        kvx::AppProfile().SetInt("Check for Updates", "Last check", 0);
        shown.clear();
        opened.clear();
        // Declared after the server, so it is destroyed first and no check outlives the server it
        // talks to.
        CUpdateChecker checker(InstalledProduct());
        checker.CheckForUpdates(c.automatic);
        ASSERT_TRUE(checker.IsRunning()) << c.what;
        // The dialog exists for an automatic check too, but stays hidden.
        EXPECT_EQ(checker.ProgressDialog()->IsShown(), !c.automatic) << c.what;
        WaitForTheEnd(checker);
        EXPECT_EQ(checker.ProgressDialog(), nullptr) << c.what;
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u) << c.what;
            EXPECT_TRUE(shown[0].Contains(c.message)) << c.what << ": " << shown[0];
        } else {
            // The message is built even when the check passes, so shown[0] may be read only if
            // there is one.
            EXPECT_TRUE(shown.empty()) << c.what << ": " << (shown.empty() ? wxString() : shown[0]);
        }
        EXPECT_EQ(opened.size(), c.opened) << c.what;
        EXPECT_EQ(server.Targets().size(), 1u) << c.what;
    }
}

TEST_F(UpdateCheckerTest, SecondRequestWhileRunning_BringsTheFirstForward_AndCancelEndsItSilently)
{
    // This server leaves the request without a reply, which keeps the check running until it is
    // cancelled.
    test::LoopbackHttpServer server("", true);
    PointAt(server);
    CUpdateChecker checker(InstalledProduct());
    checker.CheckForUpdates(false);
    CDlgProgress* dialog = checker.ProgressDialog();
    ASSERT_NE(dialog, nullptr);
    // Hidden by hand, so that it can be visible below only if a later request showed it again.
    dialog->Hide();
    checker.CheckForUpdates(false);
    checker.CheckForUpdates(true);
    // The same pointer shows that neither request started a second check with a window of its own.
    EXPECT_EQ(checker.ProgressDialog(), dialog);
    EXPECT_TRUE(dialog->IsShown());
    test::WaitUntilDrawn(*dialog);
    test::SaveScreenshot("update-check-progress.png");
    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    test::ClickAt(*cancel, wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
    WaitForTheEnd(checker);
    EXPECT_TRUE(shown.empty());
    // Zero is allowed too, as the cancel may come before the request has reached the server; two
    // would mean a second check.
    EXPECT_LE(server.Targets().size(), 1u);
}

TEST_F(UpdateCheckerTest, SilentServer_FailsWithTheConnectionMessage)
{
    test::LoopbackHttpServer server("", true);
    PointAt(server);
    CUpdateChecker checker(InstalledProduct());
    // Ends the wait after 200 milliseconds. It has to be set before the check starts.
    checker.SetOverallTimeoutMs(200);
    checker.CheckForUpdates(false);
    WaitForTheEnd(checker);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "A connection to the update server could not be established: Timeout was reached. Check your "
                        "Internet connection and then try again.");
}

TEST_F(UpdateCheckerTest, EndingTheProgramWhileACheckRuns_CancelsAndJoinsTheWorker)
{
    test::LoopbackHttpServer server("", true);
    PointAt(server);
    // Held by pointer so that the test can destroy it in the middle of a check.
    auto checker = std::make_unique<CUpdateChecker>(InstalledProduct());
    checker->CheckForUpdates(false);
    ASSERT_TRUE(checker->IsRunning());
    checker.reset();
    test::PumpEvents(5);  // the worker's queued outcome finds no checker
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpdateCheckerTest, WithoutProductInformation_SaysSoOnlyWhenAsked)
{
    // Empty product information: the automatic check gives up silently, the manual one with a
    // message, and no check is left running.
    CUpdateChecker checker(kvx::ProductInfo{});
    checker.CheckForUpdates(true);
    EXPECT_TRUE(shown.empty());
    checker.CheckForUpdates(false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Incorrect product information. Please reinstall the program and try again.");
    EXPECT_FALSE(checker.IsRunning());
}

TEST_F(UpdateCheckerTest, NetworkSettings_RefuseAProxyWithoutAddress_AndSaveOnOk)
{
    // The callback captures the fixture, because the box about the missing address goes to the
    // presenter and is recorded while the dialog is still open.
    test::WhenModalShows([this](wxDialog& dialog) {
        auto* useProxy = static_cast<wxCheckBox*>(dialog.FindWindow(CDlgNetwork::kUseProxyId));
        auto* address = static_cast<wxTextCtrl*>(dialog.FindWindow(CDlgNetwork::kAddressId));
        EXPECT_FALSE(address->IsEnabled());
        // A real click, since setting the value from code sends no event and the address box would
        // stay disabled. It aims 8 pixels from the left edge, where the check mark is, as the
        // control may be wider than its label.
        test::ClickAt(*useProxy, wxPoint(8, useProxy->GetSize().y / 2));
        EXPECT_TRUE(address->IsEnabled());
        // Blanks alone count as no address, so OK is refused and the dialog stays open for a
        // second try.
        address->ChangeValue("   ");
        test::ClickButton(dialog, wxID_OK);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "Please enter a valid proxy address.");
        EXPECT_TRUE(dialog.IsShown());
        // The blanks around the address are dropped on saving: " proxy.lan " is read back as
        // "proxy.lan".
        address->ChangeValue(" proxy.lan ");
        static_cast<wxSpinCtrl*>(dialog.FindWindow(CDlgNetwork::kPortId))->SetValue(3128);
        static_cast<wxSpinCtrl*>(dialog.FindWindow(CDlgNetwork::kTimeoutId))->SetValue(30);
        test::ClickButton(dialog, wxID_OK);
    });
    CDlgNetwork network(nullptr);
    EXPECT_EQ(network.ShowModal(), wxID_OK);
    const kvx::ProxySettings proxy = kvx::LoadProxySettings(kvx::AppProfile());
    EXPECT_TRUE(proxy.Usable());
    EXPECT_EQ(proxy.address, "proxy.lan");
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_EQ(kvx::GetConnectionTimeout(kvx::AppProfile()), 30);
    // The fixture's destructor deletes only "Check for Updates", so this section has to be removed
    // here.
    kvx::AppProfile().DeleteSection("Activation");
}

TEST_F(UpdateCheckerTest, Settings_KeepTheScheduleAndEnableTheIntervalWithTheCheckBox)
{
    test::WhenModalShows([](wxDialog& dialog) {
        auto* autoCheck = static_cast<wxCheckBox*>(dialog.FindWindow(CDlgCheckForUpdatesSettings::kAutoCheckId));
        auto* interval = static_cast<wxSpinCtrl*>(dialog.FindWindow(CDlgCheckForUpdatesSettings::kIntervalId));
        // With nothing stored, the dialog starts with the check switched on and an interval of 7.
        EXPECT_TRUE(autoCheck->GetValue());
        EXPECT_EQ(interval->GetValue(), 7);
        // Changed before the check box is cleared, because that disables the control. The 30 is
        // saved all the same, so the interval is kept for when the check is switched on again.
        interval->SetValue(30);
        test::ClickAt(*autoCheck, wxPoint(8, autoCheck->GetSize().y / 2));
        EXPECT_FALSE(interval->IsEnabled());
        test::ClickButton(dialog, wxID_OK);
    });
    CDlgCheckForUpdatesSettings settings(nullptr);
    settings.ShowModal();
    EXPECT_FALSE(kvx::GetAutoCheckUpdates(kvx::AppProfile()));
    EXPECT_EQ(kvx::GetUpdateInterval(kvx::AppProfile()), 30);
}

} // namespace

} // namespace kvx
