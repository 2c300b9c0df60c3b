/*
 * Moves the FLA export settings between one in-memory record and the profile. A table of keys runs
 * parallel to an array of field pointers, so loading and saving are plain loops over matching
 * indices. The program's record is created when first asked for and lives until it is freed, which
 * writes it back to the profile; storing it in between also saves the profile itself. The writer's
 * options are computed from a record and hold no link back to it.
 */
#include "export/core/fla_export_settings.h"

#include "appcore/app_profile.h"
#include "appcore/profile_store.h"

#include <memory>
#include <string_view>

namespace kvx {

namespace {

constexpr std::string_view kSection = "Export FLA";

struct SettingRow {
    std::string_view key;
    uint32_t cap;  // larger stored values (negative ones too) load as the cap; 0: none
    bool saved;
};

// Record order.
constexpr SettingRow kRows[16] = {
    {"FLA Export Version Select", 2, true},
    {"FLA Export Version", 2, true},
    {"FLA Exported Action", 2, true},
    {"Motion Analyse Precision", 4, true},
    {"Use SubDir For Export FLA", 0, true},
    {"Generate Guide Line", 0, true},
    {"Create Library Folder", 0, true},
    {"Convert Static Text to Shape", 0, true},
    {"Convert Morph Shape to Shapes", 0, true},
    {"Force all to FLA", 0, true},
    {"Enable Open Source Dir Asking Multi", 0, false},
    {"Open Source Dir Multi", 0, false},
    {"Enable Open Source Dir Asking", 0, false},
    {"Open Source Dir", 0, false},
    {"FLA Replace Prompt enable", 0, true},
    {"FLA Replaced", 0, true},
};

// A pointer rather than a plain static object, so that the record can be saved and dropped at a
// chosen moment and a null value can mean "not loaded".
std::unique_ptr<FlaExportSettings>& ProgramSettings()
{
    static std::unique_ptr<FlaExportSettings> settings;
    return settings;
}

} // namespace

// The position in this array is the only link between a field and its key in kRows. A field added,
// removed or moved here needs the same change there, or values load into and save from the wrong
// fields.
std::array<int32_t*, 16> FlaExportSettings::Fields()
{
    return {&versionSelect,
            &versionIndex,
            &exportedAction,
            &motionAnalysePrecision,
            &useSubDir,
            &generateGuideLine,
            &createLibraryFolder,
            &convertStaticTextToShape,
            &convertMorphShapeToShapes,
            &forceAllToFla,
            &enableOpenSourceDirAskingMulti,
            &openSourceDirMulti,
            &enableOpenSourceDirAsking,
            &openSourceDir,
            &replacePromptEnable,
            &replaced};
}

std::array<int32_t, 16> FlaExportSettings::Values() const
{
    std::array<int32_t, 16> values{};
    // Fields() only forms addresses and the loop only reads through them, so casting the const
    // away changes nothing in the object.
    auto fields = const_cast<FlaExportSettings*>(this)->Fields();
    for (size_t i = 0; i < values.size(); ++i) values[i] = *fields[i];
    return values;
}

FlaExportSettings LoadFlaExportSettings(const ProfileStore& profile)
{
    FlaExportSettings settings;
    auto fields = settings.Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        // The field still holds its initializer here, which thus serves as the default for a key
        // the profile lacks.
        int32_t value = profile.GetInt(kSection, kRows[i].key, *fields[i]);
        // The unsigned comparison catches negative values too: a stored -1 becomes 4294967295,
        // exceeds a cap of 2 and loads as 2. Rows with cap 0 take the stored value as it is.
        if (kRows[i].cap && uint32_t(value) > kRows[i].cap) value = int32_t(kRows[i].cap);
        *fields[i] = value;
    }
    return settings;
}

void SaveFlaExportSettings(const FlaExportSettings& settings, ProfileStore& profile)
{
    const auto values = settings.Values();
    for (size_t i = 0; i < values.size(); ++i)
        if (kRows[i].saved) profile.SetInt(kSection, kRows[i].key, values[i]);
}

// The reference is good until FreeFlaExportSettings destroys the record; a call after that loads a
// new one from the profile.
FlaExportSettings& GetFlaExportSettings()
{
    auto& settings = ProgramSettings();
    if (!settings) settings = std::make_unique<FlaExportSettings>(LoadFlaExportSettings(AppProfile()));
    return *settings;
}

void FreeFlaExportSettings()
{
    auto& settings = ProgramSettings();
    // A record that was never asked for has no changes, so the profile is left alone instead of
    // being filled with defaults.
    if (!settings) return;
    SaveFlaExportSettings(*settings, AppProfile());
    settings.reset();
}

void StoreFlaExportSettings()
{
    SaveFlaExportSettings(GetFlaExportSettings(), AppProfile());
    AppProfile().Save();
}

FlaExportOptions FlaWriterOptions(const FlaExportSettings& settings, int movieSwfVersion)
{
    FlaExportOptions options;
    options.motionAnalysePrecision = settings.motionAnalysePrecision;
    // A movie version other than 0 wins over the user's choice: index 2 gives version 8 by itself,
    // but 10 when the movie's version 10 is passed.
    options.targetVersion = movieSwfVersion ? movieSwfVersion : settings.versionIndex + 6;
    options.generateGuideLines = settings.generateGuideLine != 0;
    options.createLibraryFolders = settings.createLibraryFolder != 0;
    options.convertStaticTextsToShapes = settings.convertStaticTextToShape != 0;
    options.convertMorphShapesToShapes = settings.convertMorphShapeToShapes != 0;
    return options;
}

} // namespace kvx
