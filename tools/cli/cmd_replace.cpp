// korvex-cli replace FILE [--id N (--image F | --sound F | --shape F | --text F)]... OUT.swf:
// the movie written again as an uncompressed movie, with the image, sound,
// shape or text of each id replaced by the file given (the groups apply in
// order); without a group, an uncompressed copy. The id must name an image
// definition for --image, a DefineSound for --sound, a shape for --shape (a
// ".zls" shape file, or an SVG drawing or a shape file with groups, which
// comes in whole as one shape, what it leaves out named on stderr) and a
// static or edit text for --text (a UTF-8 text
// file: a static text is drawn with a new font of the face it used, an edit
// text keeps its font when it is HTML and gets a new embedded font
// otherwise). Prints the path written; on failure prints one line and
// writes nothing.
#include "commands.h"

#include "modify/engine/apply_replacements.h"
#include "modify/shapeedit/drawing_import.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include "util/file_io.h"
#include "util/temp_folder.h"
#include "util/utf.h"

#include <cstdio>
#include <list>
#include <vector>

namespace kvx {

namespace cli {

namespace {

constexpr uint64_t kMaxTextBytes = uint64_t(1) << 20;

constexpr const char* kReplaceUsage =
    "replace FILE [--id N (--image F | --sound F | --shape F | --text F)]... OUT.swf";

struct KindOption {
    const char* option;
    int32_t kind;
    const char* what;
};

constexpr KindOption kKindOptions[] = {
    {"--image", ReplaceKindImage, "image"},
    {"--sound", ReplaceKindSound, "DefineSound"},
    {"--shape", ReplaceKindShape, "shape"},
    {"--text", ReplaceKindText, "text"},
};

bool Fits(const CSWFTag& record, int32_t kind)
{
    switch (kind) {
    case ReplaceKindImage: return record.GetCategory() == ResourceCategory::Image;
    case ReplaceKindSound: return record.tagCode == TagCode::DefineSound;
    case ReplaceKindShape: return record.GetCategory() == ResourceCategory::Shape;
    default: return record.GetCategory() == ResourceCategory::Text;
    }
}

const CSWFTag* FindDefinition(const CSWFParse& parse, unsigned long id, int32_t kind)
{
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->characterId != id || !IsDefinitionTag(record->tagCode)) continue;
        return Fits(*record, kind) ? record : nullptr;
    }
    return nullptr;
}

// The options the text keeps from its record's properties; the new text is
// drawn with the face the record names, at its height.
void FillTextPart(const CSWFTag& target, const std::string& text, CReplaceText& part)
{
    const auto yes = [&](const char* name) { return target.GetPropertyText(name) == "yes"; };
    part.text = text;
    std::string face = target.GetPropertyText("Using Font");
    face = face.substr(0, face.find('('));
    while (!face.empty() && face.back() == ' ') face.pop_back();
    part.fontName = face.empty() ? "Arial" : face;
    unsigned long height = 0;
    part.height = ParseNumber(target.GetPropertyText("Using Font Height"), height) ? int32_t(height / 20) : -1;
    part.editable = yes("Is Input Text");
    part.selectable = yes("Selectable");
    part.border = yes("Has Border");
    part.lineType = yes("Show As Password") ? 3 : yes("Word Wrap") ? 2 : yes("Multiline") ? 1 : 0;
    unsigned long align = 0;
    if (ParseNumber(target.GetPropertyText("Align"), align)) part.alignment = int32_t(align);
    if (target.tagCode != TagCode::DefineEditText)
        part.textKind = 1;
    else
        part.textKind = yes("Is HTML") ? 3 : 2;
}

// The whole drawing as one shape in a shape file in the private temporary
// folder; the path of that file, or empty. What the drawing holds that
// cannot come in, and why it failed, go to stderr.
std::string ImportDrawing(const std::string& drawingPath)
{
    const std::string zls = kvx::CreateTempFile(kvx::PrivateTempFolder(), "~svg", ".zls");
    if (zls.empty()) return {};
    std::vector<std::string> notes;
    std::string error;
    const bool written = ImportDrawingAsShape(drawingPath, zls, notes, &error);
    for (const std::string& line : notes) Warn(drawingPath, line);
    if (!written) Warn(drawingPath, error);
    return written ? zls : std::string();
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
        const KindOption* option = nullptr;
        for (const KindOption& known : kKindOptions)
            if (args[i + 2] == known.option) option = &known;
        if (args[i] != "--id" || !ParseNumber(args[i + 1], id) || id > 0xFFFF || !option)
            return FailUsage(kReplaceUsage);
        CReplaceRecord& record = records.emplace_back();
        record.kind = option->kind;
        record.path = args[i + 3];
        record.target = FindDefinition(parse, id, record.kind);
        if (!record.target) return FailInput(file, std::string("no ") + option->what + " has the id " + args[i + 1]);
        if (record.kind == ReplaceKindShape && IsWholeDrawing(record.path)) {
            record.path = ImportDrawing(record.path);
            if (record.path.empty()) return FailInput(args[i + 3], "cannot import the drawing into a shape file");
        }
        if (record.kind == ReplaceKindText) {
            std::vector<uint8_t> text;
            if (!ReadFileBytes(record.path, text, kMaxTextBytes)) return FailInput(record.path, "cannot be read");
            FillTextPart(*record.target, std::string(text.begin(), text.end()), record.text);
        }
    }

    ApplyReport report;
    const int32_t result = ApplyReplacements(parse, records, out, &report);
    for (const std::string& note : report.notes)
        std::fprintf(stderr, "korvex-cli: note: %s\n", DisplayText(note).c_str());
    if (result != ApplyOk) {
        std::fprintf(stderr, "korvex-cli: %s\n", DisplayText(report.error).c_str());
        return kBadInput;
    }
    std::printf("%s\n", out.c_str());
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

} // namespace cli

} // namespace kvx
