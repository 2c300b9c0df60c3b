// The developer's batch test: opens every chosen movie fully in the resource
// tree, exports it as FLA and writes all its ActionScript, logging each step,
// so that a change to the program's main paths can be tried on many movies.
#pragma once

#include "appcore/profile_store.h"

#include <functional>
#include <string>
#include <vector>

namespace kvx {

class CResourceTree;

// Section "Test Import" of the profile; the loop count is not kept. Empty
// output folders mean the defaults below.
struct TestImportSettings {
    std::string swfFolder;
    bool includeSubFolders = true;
    bool testResourcePreview = false;
    bool exportFla = true;
    std::string flaFolder;
    bool exportScripts = true;
    std::string scriptFolder;
    bool showMovie = false;
    std::string logFolder;
};

TestImportSettings LoadTestImportSettings(const ProfileStore& profile);
void SaveTestImportSettings(ProfileStore& profile, const TestImportSettings& settings);

// Where the FLA documents, the scripts and the log go when no folder is set:
// below the user's state folder, never a fixed system path.
std::string TestImportFolder(const std::string& chosen, const char* defaultName);
std::string TestImportLogPath(const TestImportSettings& settings);

// The ".swf" files (any case) of the folder, and of its sub-folders when
// asked, sorted by path; symbolic links to folders are not followed.
std::vector<std::string> ListTestMovies(const std::string& folder, bool includeSubFolders);

struct TestImportHooks {
    // Called before each file with its number (from 1) and the count.
    std::function<void(int number, int count)> onFile;
    // Lets the window live between steps; true asks the run to stop.
    std::function<bool()> pumpAndCheckStop;
};

struct TestImportCounts {
    int tested = 0;
    int failed = 0;
    bool stopped = false;
    bool logWritten = false;
};

// One run over `files`: the log is made anew (UTF-16LE text). The tree
// runs quiet (a failed parse shows nothing) for the run.
TestImportCounts RunTestImport(CResourceTree& tree, const TestImportSettings& settings,
                               const std::vector<std::string>& files, const TestImportHooks& hooks);

} // namespace kvx
