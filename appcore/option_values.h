// The general and ActionScript options of the program ("Options\General",
// "Options\Action"): loaded once, read by every part of the program, changed
// by the options sheet and written back at exit.
#pragma once

#include "appcore/profile_store.h"

#include <string>

namespace kvx {

inline constexpr char kGeneralOptionsSection[] = "Options\\General";
inline constexpr char kActionOptionsSection[] = "Options\\Action";
// The two prompt flags are read from the profile by the prompts themselves
// and written the moment the user changes them, never at exit, so that a
// "Do not ask me again." answer given meanwhile stays in force.
inline constexpr char kOverwriteWarningValue[] = "Overrite Warning";
inline constexpr char kSvgImageWarningValue[] = "SVG Image Warning";

inline constexpr int kMaxRecentFiles = 128;
inline constexpr int kMinIndentSize = 1;
inline constexpr int kMaxIndentSize = 16;

struct GeneralOptions {
    int browseWithoutParsing = 1;
    int exploreSymbolOwnerDraw = 0;
    int loadAllSymbolsBeforeExplore = 0;
    int recentFilesMax = 16;
    // The movie opened last; kept empty in the profile while the program runs
    // so that a movie that crashes it is not opened again at the next start.
    std::string lastLoadFile;
    // Flags without a control or a profile value.
    int saveExplorerFolder = 1;
    int startAtLastExportFolder = 1;

    // Empties "Last Load File" in the profile once it has been read.
    void Load(ProfileStore& profile);
    void Save(ProfileStore& profile) const;
};

struct ActionOptions {
    int braces = 0;  // 0 next line, 1 end of line
    int indentSize = 4;
    int insertComment = 1;
    int syntaxColoring = 1;
    int selectionMargin = 1;
    int lineNumbers = 1;
    std::string fontName;  // UTF-8
    std::string fontSize = "9";

    void Load(const ProfileStore& profile);
    void Save(ProfileStore& profile) const;
    // The options that change the decompiled text (not just how it looks).
    bool SameTextLayout(const ActionOptions& other) const;
};

struct OptionValues {
    GeneralOptions general;
    ActionOptions action;
};

// The process-wide options, loaded from the application profile on first
// use; the recent-files maximum goes to the recent-files and quick-open
// histories.
OptionValues& GetOptionValues();
// Hands the recent-files maximum to the two histories that it limits.
void ApplyRecentFilesMax(int maximum);
// Writes the options to the application profile and forgets them.
void ReleaseOptionValues();

} // namespace kvx
