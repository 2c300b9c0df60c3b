/*
 * Loads the program's options from the profile, holds them in one shared object and writes them
 * back. GetOptionValues loads on first use and passes the recent-files maximum to the histories;
 * ReleaseOptionValues saves and drops the object. Load and Save must use the same section and
 * value names, odd spellings included, or a stored setting is lost.
 */
#include "appcore/option_values.h"

#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "appcore/string_table.h"
#include "util/utf.h"

#include <memory>

namespace kvx {

namespace {

constexpr unsigned kDefaultFontString = 168;  // "Courier New"

// The stored numbers are compared as unsigned, so a negative one counts as
// very large.
int StoredAtMost(int32_t value, int maximum)
{
    // For a maximum of 128, 20 stays 20, 500 becomes 128, and -1, seen as 4294967295, becomes 128
    // too. Zero passes unchanged.
    return static_cast<uint32_t>(value) > static_cast<uint32_t>(maximum) ? maximum : value;
}

std::unique_ptr<OptionValues>& OptionValuesInstance()
{
    static std::unique_ptr<OptionValues> values;
    return values;
}

} // namespace

void GeneralOptions::Load(ProfileStore& profile)
{
    const char* section = kGeneralOptionsSection;
    browseWithoutParsing = profile.GetInt(section, "Browse Without Parsing", 1);
    exploreSymbolOwnerDraw = profile.GetInt(section, "Expore Symbol Owner Draw Mode", 0);
    loadAllSymbolsBeforeExplore = profile.GetInt(section, "Load All Symbol Before Explore", 0);
    lastLoadFile = profile.GetString(section, "Last Load File");
    // Must follow the read above, which keeps the name in memory. The profile's value stays empty
    // until Save writes it back.
    profile.SetString(section, "Last Load File", "");
    recentFilesMax = StoredAtMost(profile.GetInt(section, "Recent files max number", 16), kMaxRecentFiles);
}

void GeneralOptions::Save(ProfileStore& profile) const
{
    const char* section = kGeneralOptionsSection;
    profile.SetInt(section, "Browse Without Parsing", browseWithoutParsing);
    // Load does not read this value; it repeats the recent-files maximum, which is read from
    // "Recent files max number".
    profile.SetInt(section, "Quick Open Histroy List Size", recentFilesMax);
    profile.SetInt(section, "Expore Symbol Owner Draw Mode", exploreSymbolOwnerDraw);
    profile.SetInt(section, "Load All Symbol Before Explore", loadAllSymbolsBeforeExplore);
    profile.SetInt(section, "Recent files max number", recentFilesMax);
    profile.SetString(section, "Last Load File", lastLoadFile);
}

void ActionOptions::Load(const ProfileStore& profile)
{
    const char* section = kActionOptionsSection;
    braces = StoredAtMost(profile.GetInt(section, "Braces", 0), 1);
    const int32_t indent = profile.GetInt(section, "Indent Size", 4);
    // StoredAtMost lets zero through, so zero is raised to 1 here; 7 stays 7, while 40 and -3 both
    // become 16.
    indentSize = indent == 0 ? kMinIndentSize : StoredAtMost(indent, kMaxIndentSize);
    insertComment = profile.GetInt(section, "Insert Comment", 1);
    syntaxColoring = profile.GetInt(section, "Enable Syntax Coloring", 1);
    selectionMargin = profile.GetInt(section, "Show Sel Margin", 1);
    lineNumbers = profile.GetInt(section, "Show Line Number", 1);
    fontName = profile.GetString(section, "As View Font");
    fontSize = profile.GetString(section, "As View Font Size", "9");
    // The default name is taken from the English string table without translation. It also
    // replaces a stored name that is empty, and Save then writes it out.
    if (fontName.empty()) fontName = WideToNativeUtf8(EnglishString(kDefaultFontString).value_or(u""));
}

void ActionOptions::Save(ProfileStore& profile) const
{
    const char* section = kActionOptionsSection;
    profile.SetInt(section, "Braces", braces);
    profile.SetInt(section, "Indent Size", indentSize);
    profile.SetInt(section, "Insert Comment", insertComment);
    profile.SetInt(section, "Enable Syntax Coloring", syntaxColoring);
    profile.SetInt(section, "Show Sel Margin", selectionMargin);
    profile.SetInt(section, "Show Line Number", lineNumbers);
    profile.SetString(section, "As View Font", fontName);
    profile.SetString(section, "As View Font Size", fontSize);
}

bool ActionOptions::SameTextLayout(const ActionOptions& other) const
{
    // An option that changes the generated text has to be added here; fonts, colouring and margins
    // are left out because they only affect the display.
    return braces == other.braces && indentSize == other.indentSize && insertComment == other.insertComment;
}

OptionValues& GetOptionValues()
{
    auto& values = OptionValuesInstance();
    if (!values) {
        values = std::make_unique<OptionValues>();
        values->general.Load(AppProfile());
        values->action.Load(AppProfile());
        ApplyRecentFilesMax(values->general.recentFilesMax);
    }
    return *values;
}

void ApplyRecentFilesMax(int maximum)
{
    // Assigning recentFilesMax alone does not reach the histories, so code that changes the option
    // has to call this as well.
    GetRecentFilesRecord().SetMaxCount(maximum);
    GetQuickOpenHistory().SetMaxCount(maximum);
}

void ReleaseOptionValues()
{
    auto& values = OptionValuesInstance();
    // Options that were never loaded are not saved, so the profile is left as it is. A
    // GetOptionValues call after the release would load again and empty "Last Load File" in the
    // profile, so this belongs after the last use.
    if (!values) return;
    values->general.Save(AppProfile());
    values->action.Save(AppProfile());
    values.reset();
}

} // namespace kvx
