/*
 * Loads the options record from a profile store and writes it back. Two tables pair stored names
 * with member pointers, so the constructor and Save walk the same rows; the version, the Flex SDK
 * path and the preview order are handled by hand in both. GetProgramOptions builds the shared
 * record on first use, and ReleaseProgramOptions saves it and drops it. A change to the record
 * reaches the profile only through Save, which the release calls.
 */
#include "appcore/program_options.h"

#include "appcore/app_profile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace kvx {

namespace {

constexpr char kProgramSection[] = "Options";
constexpr char kPreviewSection[] = "Options\\Preview";

// The fallback is handed to GetInt as the default while loading; Save writes the current value and
// ignores it.
struct Flag {
    const char* name;
    int CProgramOptions::*field;
    int fallback;
};

// In the order they are stored; "Auto Lise Members" is the stored spelling.
constexpr Flag kProgramFlags[] = {
    {"Reload Last Document", &CProgramOptions::reloadLastDocument, 0},
    {"Show Context Sensitive Tips", &CProgramOptions::showContextSensitiveTips, 1},
    {"Prompt to Substitute Font", &CProgramOptions::promptToSubstituteFont, 1},
    {"Convert Text to Shape", &CProgramOptions::convertTextToShape, 0},
    {"Show Canvas Border", &CProgramOptions::showCanvasBorder, 1},
    {"Show Design Window Tips", &CProgramOptions::showDesignWindowTips, 1},
    {"Center Design Window Tips", &CProgramOptions::centerDesignWindowTips, 1},
    {"Show Animate Rects", &CProgramOptions::showAnimateRects, 1},
    {"Show Frame Label", &CProgramOptions::showFrameLabel, 1},
    {"Auto Lise Members", &CProgramOptions::autoListMembers, 1},
    {"Auto Show Parameter Info", &CProgramOptions::autoShowParameterInfo, 1},
    {"Auto Indent", &CProgramOptions::autoIndent, 1},
    {"Show Sel Margin", &CProgramOptions::showSelMargin, 1},
    {"Show Line Numbers", &CProgramOptions::showLineNumbers, 1},
    {"Omit Trace", &CProgramOptions::omitTrace, 0},
};

struct PathList {
    const char* name;
    std::vector<std::string> CProgramOptions::*field;
};

constexpr PathList kProgramPathLists[] = {
    {"Class Path", &CProgramOptions::classPath},
    {"Source Path", &CProgramOptions::sourcePath},
    {"Library Path", &CProgramOptions::libraryPath},
    {"External Library Path", &CProgramOptions::externalLibraryPath},
};

std::unique_ptr<CProgramOptions>& ProgramOptionsInstance()
{
    // Starts out empty and is filled by GetProgramOptions. The reference returned lets the release
    // empty the same pointer, so a later use builds a new record.
    static std::unique_ptr<CProgramOptions> options;
    return options;
}

} // namespace

std::vector<std::string> SplitPathList(std::string_view text)
{
    std::vector<std::string> list;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty()) list.emplace_back(piece);
        // The last piece may lack a line feed. Without this break, end + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return list;
}

std::string JoinPathList(const std::vector<std::string>& list)
{
    std::string text;
    // {"a", "b"} becomes "a\nb\n", which SplitPathList turns back into the same two entries. An
    // entry that itself holds a line feed would come back as two, and an empty one would be lost.
    for (const std::string& entry : list) text += entry + '\n';
    return text;
}

std::array<int, 4> ParsePreviewOrder(std::string_view text)
{
    constexpr std::array<int, 4> kDefault{0, 1, 2, 3};
    std::array<int, 4> order{};
    bool seen[4] = {};
    size_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (true) {
        while (at < end && (*at == ' ' || *at == '\t')) ++at;
        if (at == end) break;
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        // The range test must stand before seen[value], which uses the number as an index, and the
        // count test keeps order[count++] within bounds. "3 1 0 2" passes; "0 1 1 2" fails at the
        // second 1, and "0 1 2 3 4" at the fifth number.
        if (error != std::errc() || count == order.size() || value < 0 || value > 3 || seen[value]) return kDefault;
        seen[value] = true;
        order[count++] = value;
        at = next;
    }
    // Fewer than four numbers, as in an empty text, also give the default.
    return count == order.size() ? order : kDefault;
}

CProgramOptions::CProgramOptions(kvx::ProfileStore& profile)
{
    // Has to be read before the end of the constructor sets it to 0.
    const int firstRun = profile.GetInt(kProgramSection, "First Run", 1);
    // Held to 6..10 below: 3 becomes 6, while 12 and -1 both become 10.
    const int32_t version = profile.GetInt(kProgramSection, "Default SWF Version", 8);
    // Compared as unsigned: a negative version counts as too new.
    defaultSwfVersion = static_cast<uint32_t>(version) > 10 ? 10 : version < 6 ? 6 : version;
    for (const Flag& flag : kProgramFlags) this->*flag.field = profile.GetInt(kProgramSection, flag.name, flag.fallback);
    flexSdkPath = profile.GetString(kProgramSection, "Flex SDK Path");
    for (const PathList& list : kProgramPathLists) this->*list.field = kvx::SplitPathList(profile.GetString(kProgramSection, list.name));
    // An empty class path is filled in only while First Run is not yet 0; on later loads an empty
    // list stays empty.
    if (classPath.empty() && firstRun != 0) classPath = {"."};
    previewOrder = kvx::ParsePreviewOrder(profile.GetString(kPreviewSection, "Order"));
    // Stored by the load and not by Save, so the next load sees 0 even if this record is never
    // saved.
    profile.SetInt(kProgramSection, "First Run", 0);
}

void CProgramOptions::Save(kvx::ProfileStore& profile) const
{
    profile.SetInt(kProgramSection, "Default SWF Version", defaultSwfVersion);
    for (const Flag& flag : kProgramFlags) profile.SetInt(kProgramSection, flag.name, this->*flag.field);
    profile.SetString(kProgramSection, "Flex SDK Path", flexSdkPath);
    for (const PathList& list : kProgramPathLists) profile.SetString(kProgramSection, list.name, kvx::JoinPathList(this->*list.field));
    // Four ints take at most 11 characters each, so with three blanks and the terminator 48 bytes
    // are enough.
    char order[64];
    std::snprintf(order, sizeof order, "%d %d %d %d", previewOrder[0], previewOrder[1], previewOrder[2],
                  previewOrder[3]);
    profile.SetString(kPreviewSection, "Order", order);
}

CProgramOptions& GetProgramOptions()
{
    auto& options = ProgramOptionsInstance();
    if (!options) options = std::make_unique<CProgramOptions>(kvx::AppProfile());
    return *options;
}

void ReleaseProgramOptions()
{
    auto& options = ProgramOptionsInstance();
    // Nothing was loaded, or it was released before, so there is nothing to save.
    if (!options) return;
    // Saving comes before the reset, and the application profile must still be usable here.
    // References handed out by GetProgramOptions are dangling afterwards.
    options->Save(kvx::AppProfile());
    options.reset();
}

} // namespace kvx
