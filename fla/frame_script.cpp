// A frame's script field. Scripts longer than a record can hold go to an
// include file beside the document, named by an exclusive create so that
// no other writer can take the same name.
#include "exportkit/script_file_names.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/timeline_records.h"
#include "model/action/zel_action.h"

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
    const std::string name = WriteScriptIncludeFile(table.scriptFolder, kIncludePrefix, script, error);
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
