// Editor and project settings ("Options", "Options\Preview"). The program
// reads only the context-sensitive-tips flag; the other values are carried
// so that a load and a save keep the profile whole.
#pragma once

#include "appcore/profile_store.h"

#include <array>
#include <string>
#include <vector>

namespace kvx {

class CProgramOptions {
public:
    // Loads every value; the first load also gives the class path ".".
    explicit CProgramOptions(kvx::ProfileStore& profile);
    void Save(kvx::ProfileStore& profile) const;

    int defaultSwfVersion = 8;
    int reloadLastDocument = 0;
    int showContextSensitiveTips = 1;
    int promptToSubstituteFont = 1;
    int convertTextToShape = 0;
    int showCanvasBorder = 1;
    int showDesignWindowTips = 1;
    int centerDesignWindowTips = 1;
    int showAnimateRects = 1;
    int showFrameLabel = 1;
    int autoListMembers = 1;
    int autoShowParameterInfo = 1;
    int autoIndent = 1;
    int showSelMargin = 1;
    int showLineNumbers = 1;
    int omitTrace = 0;
    std::vector<std::string> classPath;
    std::array<int, 4> previewOrder{0, 1, 2, 3};
    std::string flexSdkPath;
    std::vector<std::string> sourcePath;
    std::vector<std::string> libraryPath;
    std::vector<std::string> externalLibraryPath;
};

// Each entry is followed by a line feed; empty pieces are dropped on reading.
std::vector<std::string> SplitPathList(std::string_view text);
std::string JoinPathList(const std::vector<std::string>& list);
// Four distinct numbers 0..3 separated by blanks, else 0 1 2 3.
std::array<int, 4> ParsePreviewOrder(std::string_view text);

} // namespace kvx

// The one record, made from the application profile on first use (the first
// colour-button tip); the release saves it.
namespace kvx {

CProgramOptions& GetProgramOptions();
void ReleaseProgramOptions();

} // namespace kvx
