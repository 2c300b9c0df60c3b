// A main window built as the application builds it, over a clean profile and
// a data folder with an intro movie.
#pragma once

#include "app/shell/main_frame.h"
#include "support/fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kvx {

namespace test {

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest();
    ~MainFrameTest() override;

    // Builds the frame; the profile set up before decides what it opens.
    CMainFrame& Build();
    // Closes the frame as the user would and lets wx delete it.
    void CloseFrame();

    std::filesystem::path IntroPath() const;
    void SetReturningUser();

    CMainFrame* frame = nullptr;
    ScratchDir scratch;
};

} // namespace test

} // namespace kvx
