// korvex-cli replace FILE [--id N (--image F | --sound F)]... OUT.swf: the
// movie written again as an uncompressed movie, with the image or sound of
// each id replaced by the file given (the groups apply in order); without a
// group, an uncompressed copy. The id must name an image definition for
// --image and a DefineSound for --sound. Prints the path written; on failure
// prints one line and writes nothing.
#include "commands.h"

#include "modify/engine/apply_replacements.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <cstdio>
#include <list>

namespace cli {

namespace {

constexpr const char* kReplaceUsage = "replace FILE [--id N (--image F | --sound F)]... OUT.swf";

const CSWFTag* FindDefinition(const CSWFParse& parse, unsigned long id, int32_t kind)
{
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->characterId != id || !IsDefinitionTag(record->tagCode)) continue;
        const bool fits = kind == ReplaceKindImage ? record->GetCategory() == ResourceCategory::Image
                                                   : record->tagCode == TagCode::DefineSound;
        return fits ? record : nullptr;
    }
    return nullptr;
}

} // namespace

int RunReplace(const Args& args)
{
    if (args.size() < 2 || (args.size() - 2) % 4 != 0) return FailUsage(kReplaceUsage);
    const std::string& file = args.front();
    const std::string& out = args.back();
    CMySWFParse parse;
    parse.SetSourcePath(file);
    if (!parse.ParseFile(file, false)) return FailInput(file, parse.GetLoadError());

    std::list<CReplaceRecord> records;
    for (size_t i = 1; i + 1 < args.size(); i += 4) {
        unsigned long id = 0;
        const bool image = args[i + 2] == "--image";
        if (args[i] != "--id" || !ParseNumber(args[i + 1], id) || id > 0xFFFF || (!image && args[i + 2] != "--sound"))
            return FailUsage(kReplaceUsage);
        CReplaceRecord& record = records.emplace_back();
        record.kind = image ? ReplaceKindImage : ReplaceKindSound;
        record.path = args[i + 3];
        record.target = FindDefinition(parse, id, record.kind);
        if (!record.target) {
            const std::string kind = image ? "image" : "DefineSound";
            return FailInput(file, "no " + kind + " has the id " + args[i + 1]);
        }
    }

    ApplyReport report;
    const int32_t result = ApplyReplacements(parse, records, out, &report);
    for (const std::string& note : report.notes) std::fprintf(stderr, "korvex-cli: note: %s\n", note.c_str());
    if (result != ApplyOk) {
        std::fprintf(stderr, "korvex-cli: %s\n", report.error.c_str());
        return kBadInput;
    }
    std::printf("%s\n", out.c_str());
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

} // namespace cli
