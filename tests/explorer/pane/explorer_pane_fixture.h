// An explorer pane in a window of its own, its tree rooted at one scratch
// folder, its list opening files through a host that records them.
#pragma once

#include "explorer/pane/explorer_list_host.h"
#include "explorer/pane/shell_bar.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/frame.h>

namespace kvx {

namespace test {

struct RecordingHost : ExplorerListHost {
    std::string CurrentFile() const override { return current; }
    bool IsFileLoaded(const std::string& path) const override { return path == current; }
    bool OpenMovie(const std::string& path) override
    {
        current = path;
        movies.push_back(path);
        return true;
    }
    void OpenVideo(const std::string& path) override
    {
        current = path;
        videos.push_back(path);
    }
    bool HasPendingReplacements() const override { return pending; }
    void DiscardModifications() override
    {
        pending = false;
        ++discards;
    }

    void SetOpenFileExists(bool exists) override { openFileExists = exists ? 1 : 0; }
    void PausePreview(bool paused) override { pausedNow += paused ? 1 : -1; }
    void RenameCurrentFile(const std::string& path) override
    {
        EXPECT_EQ(pausedNow, 1) << "the movie plays on while its file is renamed";
        current = path;
    }
    bool IsMovieInformationShown() const override { return informationShown; }
    void ToggleMovieInformation() override { informationShown = !informationShown; }

    std::string current;
    int openFileExists = -1;
    int pausedNow = 0;
    bool informationShown = false;
    std::vector<std::string> movies;
    std::vector<std::string> videos;
    bool pending = false;
    int discards = 0;
};

class ExplorerPaneTest : public ::testing::Test {
protected:
    ExplorerPaneTest();
    ~ExplorerPaneTest() override;

    // Builds the pane with the scratch folder "T" as its one place.
    CShellBar& Build();
    // Destroys the pane as the main window's close does.
    void Destroy();

    std::string PathOf(const std::string& relative) const { return (scratch.path() / "T" / relative).string(); }
    std::string Root() const { return (scratch.path() / "T").string(); }
    // The texts of a list column, row by row.
    std::vector<std::string> ListColumn(int column) const;
    // The message boxes shown, and the answer the next ones give.
    std::vector<wxString> messages;
    int answer = wxID_OK;
    int beeps = 0;

    ScratchDir scratch;
    RecordingHost host;
    wxFrame* frame = nullptr;
    CShellBar* bar = nullptr;
};

} // namespace test

} // namespace kvx
