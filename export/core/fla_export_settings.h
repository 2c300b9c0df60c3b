// The FLA export settings: sixteen integers kept in the profile section
// "Export FLA", loaded on first use and saved at exit. Dialogs change them
// in memory and write them to the profile file when the user confirms them.
#pragma once

#include "fla/export_core.h"

#include <array>
#include <cstdint>

namespace kvx {

class ProfileStore;

struct FlaExportSettings {
    int32_t versionSelect = 2;         // 0 the movie decides, 1 its SWF version, 2 the user picks
    int32_t versionIndex = 2;          // the FLA version is this + 6
    int32_t exportedAction = 1;        // 0 open the document, 1 ask, 2 nothing
    int32_t motionAnalysePrecision = 2;
    int32_t useSubDir = 1;
    int32_t generateGuideLine = 1;
    int32_t createLibraryFolder = 1;
    int32_t convertStaticTextToShape = 0;
    int32_t convertMorphShapeToShapes = 0;
    int32_t forceAllToFla = 0;
    int32_t enableOpenSourceDirAskingMulti = 1;
    int32_t openSourceDirMulti = 1;
    int32_t enableOpenSourceDirAsking = 1;
    int32_t openSourceDir = 1;
    int32_t replacePromptEnable = 1;
    int32_t replaced = 1;

    // The fields in record order, for the profile and the tests.
    std::array<int32_t*, 16> Fields();
    std::array<int32_t, 16> Values() const;
};

FlaExportSettings LoadFlaExportSettings(const ProfileStore& profile);
// Writes every field but the four "Open Source Dir" values, which are only read.
void SaveFlaExportSettings(const FlaExportSettings& settings, ProfileStore& profile);

// The program's record, loaded from its profile on first use.
FlaExportSettings& GetFlaExportSettings();
// Writes the record into the program's profile (saved with it at exit).
void FreeFlaExportSettings();
// Writes the record into the program's profile file now: a confirmed
// dialog's choices reach `korvex -fla` at once and outlive a crash.
void StoreFlaExportSettings();

// The writer's options from the settings; the FLA version is the movie's
// SWF version when one is given.
FlaExportOptions FlaWriterOptions(const FlaExportSettings& settings, int movieSwfVersion = 0);

} // namespace kvx
