#include "web/html5/html5_export.h"

#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/file_replace_batch.h"
#include "web/html5/html5_writer.h"

#include <filesystem>

namespace kvx {

namespace {

constexpr const char* kScriptName = "sprite.js";

void TakeWarnings(const CHtml5Writer& writer, std::vector<std::string>* warnings)
{
    if (warnings) warnings->insert(warnings->end(), writer.Warnings().begin(), writer.Warnings().end());
}

// The player script beside the page; the two replace their old files
// together, and neither when one could not be written.
bool CopyScriptAndCommit(CHtml5Writer& writer, const std::string& page, FileReplaceBatch& files)
{
    writer.CopyHtml5PlayerScript(page);
    return files.Commit();
}

} // namespace

std::string DefaultHtml5PagePath(const std::string& swfPath)
{
    // A path with an extension gets ".html" for it; otherwise, as the
    // program always did, its last four characters give way (all of a
    // shorter path).
    const std::filesystem::path path(swfPath);
    if (path.has_extension() && path.has_stem()) return std::filesystem::path(path).replace_extension(".html").string();
    return swfPath.substr(0, swfPath.size() < 4 ? 0 : swfPath.size() - 4) + ".html";
}

bool ExportHtml5Movie(const ExportContext& context, const std::string& swfPath, const std::string& htmlPath,
                      std::vector<std::string>* warnings)
{
    const ExportRun run(context);
    context.Progress(0, 100);
    CHtml5Writer writer(context);
    const std::string page = htmlPath.empty() ? DefaultHtml5PagePath(swfPath) : htmlPath;
    FileReplaceBatch files;
    const bool built = writer.BuildMovieDocument(swfPath, page, kScriptName) && CopyScriptAndCommit(writer, page, files);
    TakeWarnings(writer, warnings);
    if (!built) {
        if (context.summary) context.summary("0");
        return false;
    }
    context.Progress(2, 0);
    return true;
}

bool ExportHtml5Sprite(const ExportContext& context, const CSWFParse& movie, const CSWFTag& spriteRecord,
                       const std::string& htmlPath, std::vector<std::string>* warnings)
{
    if (htmlPath.empty()) return false;
    const ExportRun run(context);
    CHtml5Writer writer(context);
    FileReplaceBatch files;
    const bool built = writer.BuildSpriteDocument(movie, spriteRecord, htmlPath, kScriptName) &&
                       CopyScriptAndCommit(writer, htmlPath, files);
    TakeWarnings(writer, warnings);
    if (!built && context.summary) context.summary("0");
    return built;
}

} // namespace kvx
