// A frame's script field. Scripts longer than a record can hold go to an
// include file beside the document, named by an exclusive create so that
// no other writer can take the same name.
#include "exportkit/script_file_names.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/timeline_records.h"
#include "model/action/zel_action.h"

#include <filesystem>
#include <fstream>

namespace kvx {

namespace {

constexpr size_t kMostInlineBytes = 0xFFFF;
constexpr const char* kIncludePrefix = "fla_tmp_as_";
constexpr uint8_t kScriptHeaderTail[] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};

std::string ScriptOf(const zelAction* action, const zelAction* extraAction)
{
    std::string script = action ? action->scriptText : std::string();
    if (extraAction && !extraAction->scriptText.empty()) {
        // Two scripts run together would join their last and first lines.
        if (!script.empty() && script.back() != '\n') script += "\r\n";
        script += extraAction->scriptText;
    }
    return script;
}

// The byte-order mark and the script's bytes; false (the file removed) when they cannot all be written.
bool WriteIncludeFile(const std::string& path, const std::string& script)
{
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        static constexpr char kBom[] = {char(0xEF), char(0xBB), char(0xBF)};
        file.write(kBom, sizeof kBom).write(script.data(), std::streamsize(script.size()));
        file.close();
        if (file) return true;
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

// The include file's name without its folder; empty, with the reason, when none could be made.
std::string MakeIncludeFile(const std::string& folder, const std::string& script, std::string& error)
{
    if (folder.empty()) {
        error = "no folder for include files";
        return {};
    }
    // A file that cannot be written gets one more name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string path = UniqueScriptFileName(folder, kIncludePrefix, &error);
        if (path.empty()) return {};
        if (WriteIncludeFile(path, script)) return std::filesystem::path(path).filename().string();
        error = "cannot write " + path;
    }
    return {};
}

} // namespace

int32_t WriteFrameScript(CFlaClassTagTable& table, const zelAction* action, const zelAction* extraAction)
{
    FlaStream& stream = table.Stream();
    stream.WriteInt32(FlaTargetVersion() >= 7 ? 4 : 1).WriteInt32(1).WriteBytes(kScriptHeaderTail);
    const std::string script = ScriptOf(action, extraAction);
    if (script.empty()) {
        stream.WriteText("");
        return 0;
    }
    // The length field also limits the units: a script whose bytes fit may still need a file.
    const std::u16string units = FlaTextUnits(script);
    if (script.size() <= kMostInlineBytes && units.size() <= FlaStream::kMaxNormalLength) {
        stream.WriteWideString(units, false, true);
        return 0;
    }
    std::string error;
    const std::string name = MakeIncludeFile(table.scriptFolder, script, error);
    if (name.empty()) {
        table.warnings.push_back("a frame script of " + std::to_string(script.size()) +
                                 " bytes is left out: its include file cannot be made (" + error + ")");
        stream.WriteText("");
        return -1;
    }
    stream.WriteText("#include \"" + name + "\"\r\n");
    return 0;
}

} // namespace kvx
