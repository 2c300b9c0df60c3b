// korvex-cli export-movie html5 IN.swf OUT.html [--progress] [--summary]: the HTML5
// page of a movie with the player script "sprite.js" from the data folder
// beside it. The export reads the movie itself and prints its one-line
// summary on stdout, "0" when no page was made; an empty OUT takes IN's
// name with ".html".
//
// korvex-cli export-movie html5-sprite IN.swf OUT.html --id N: the page of
// the movie clip N alone, as Export Resources writes a sprite's page, with
// the same summary and player script.
#include "commands.h"

#include "appcore/paths.h"
#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "web/html5/html5_export.h"

#include <cstdio>

namespace kvx {

namespace cli {

namespace {

constexpr const char* kMovieUsage = "export-movie html5 IN.swf OUT.html [--progress] [--summary]";
constexpr const char* kSpriteUsage = "export-movie html5-sprite IN.swf OUT.html --id N [--progress] [--summary]";

struct Html5Options {
    bool sprite = false;
    std::vector<std::string> positional;
    unsigned long spriteId = 0;
    bool hasId = false;
    bool progress = false;
};

bool ParseHtml5Options(const Args& args, Html5Options& options)
{
    options.sprite = args[0] == "html5-sprite";
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--progress") {
            options.progress = true;
        } else if (args[i] == "--summary") {
            // The page's summary is always printed; the flag is taken as the
            // other formats take it.
        } else if (options.sprite && args[i] == "--id" && i + 1 < args.size() &&
                   ParseNumber(args[i + 1], options.spriteId) && options.spriteId <= 0xFFFF) {
            options.hasId = true;
            ++i;
        } else if (args[i].starts_with("--")) {
            return false;
        } else {
            options.positional.push_back(args[i]);
        }
    }
    return options.positional.size() == 2 && options.sprite == options.hasId;
}

// The first DefineSprite of that id among the movie's records, as the
// resource tree lists it.
const CSWFTag* FindSprite(const CSWFParse& movie, unsigned long id)
{
    for (const CSWFTag* record : movie.GetRoot()->Children())
        if (record->characterId == id && record->tagCode == TagCode::DefineSprite) return record;
    return nullptr;
}

// The page's warnings come first; a page that was not written is said last
// as the failure it is.
int PageStatus(bool written, const std::string& in, const std::string& page, const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings) Warn(in, warning);
    if (!written) return FailInput(page, "the HTML5 page was not written");
    return warnings.empty() ? kOk : kBadInput;
}

int ExportSpritePage(const kvx::ExportContext& context, const Html5Options& options)
{
    const std::string& in = options.positional[0];
    if (options.positional[1].empty()) return FailInput(in, "the sprite's page needs a path");
    CMySWFParse movie;
    if (!LoadMovie(movie, in)) return kBadInput;
    const CSWFTag* sprite = FindSprite(movie, options.spriteId);
    if (!sprite) return FailInput(in, "no movie clip has the id " + std::to_string(options.spriteId));
    std::vector<std::string> warnings;
    const bool written = kvx::ExportHtml5Sprite(context, movie, *sprite, options.positional[1], &warnings);
    return PageStatus(written, in, options.positional[1], warnings);
}

} // namespace

int RunExportHtml5(const Args& args)
{
    Html5Options options;
    if (!ParseHtml5Options(args, options)) return FailUsage(options.sprite ? kSpriteUsage : kMovieUsage);
    kvx::ExportContext context;
    context.dataFolder = kvx::GetApplicationFolder();
    context.summary = [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); };
    if (options.progress)
        context.progress = [](int stage, int value) { std::fprintf(stderr, "progress %d %d\n", stage, value); };
    int status = kOk;
    if (options.sprite) {
        status = ExportSpritePage(context, options);
    } else {
        const std::string& in = options.positional[0];
        std::vector<std::string> warnings;
        const bool written = kvx::ExportHtml5Movie(context, in, options.positional[1], &warnings);
        const std::string page = options.positional[1].empty() ? kvx::DefaultHtml5PagePath(in) : options.positional[1];
        status = PageStatus(written, in, page, warnings);
    }
    return std::fflush(stdout) != 0 ? kBadInput : status;
}

} // namespace cli

} // namespace kvx
