/*
 * Pumps the waiting events in the middle of work, and checks that only the progress window can be
 * used meanwhile and that the earlier state is back afterwards.
 */
#include "appui/pump_messages.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace kvx {

namespace {

TEST(PumpWaitingMessages, HandlesWaitingEvents_WithEverythingButTheProgressWindowDisabled)
{
    auto* main = new wxFrame(nullptr, wxID_ANY, "main");
    auto* progress = new wxFrame(nullptr, wxID_ANY, "progress");
    main->Show();
    progress->Show();

    bool ran = false;
    // Only queued here; it runs inside PumpWaitingMessages, the one moment when the busy state can
    // be seen.
    wxTheApp->CallAfter([&] {
        ran = true;
        EXPECT_TRUE(IsUserInterfaceBusy()) << "a request from outside would run inside the work";
        EXPECT_FALSE(main->IsEnabled()) << "the user could start other work meanwhile";
        EXPECT_TRUE(progress->IsEnabled()) << "the progress window could not be cancelled";
    });
    PumpWaitingMessages(progress);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_FALSE(IsUserInterfaceBusy());

    main->Destroy();
    progress->Destroy();
}

} // namespace

} // namespace kvx
