// Reads the input as an ABC block and rebuilds MXML documents from it: every
// class (up to 64) parsed by the rebuilding strategy, its script text, CSS,
// XMLLists and document built; then the block as the one DoABC record of a
// movie given to the Flex export task, and the MXML text of the classes it
// finds; then the input as a whole movie, its embedded assets scanned and
// its application class rebuilt. Aborts when a document is not well-formed XML.
#include "as3/abc_file.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "web/flex/banana_parse.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/flex_project_writer.h"
#include "web/flex/mxml_document.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kvx {

namespace {

constexpr size_t kClassCap = 64;

void CheckWellFormed(const std::string& document)
{
    tinyxml2::XMLDocument xml;
    if (xml.Parse(document.c_str(), document.size()) != tinyxml2::XML_SUCCESS) std::abort();
}

void Append32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// FWS 10, an empty stage, one frame: FileAttributes (ActionScript 3), DoABC, End.
std::vector<uint8_t> MovieOf(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> movie = {'F', 'W', 'S', 10, 0, 0, 0, 0, 0x00, 0, 12, 1, 0};
    movie.push_back(uint8_t(TagCode::FileAttributes << 6 | 4));
    movie.push_back(uint8_t(TagCode::FileAttributes >> 2));
    Append32(movie, 0x08);
    movie.push_back(uint8_t(TagCode::DoAbc << 6 | 0x3F));
    movie.push_back(uint8_t(TagCode::DoAbc >> 2));
    Append32(movie, uint32_t(size));
    movie.insert(movie.end(), data, data + size);
    movie.push_back(0);
    movie.push_back(0);
    const uint32_t length = uint32_t(movie.size());
    for (int i = 0; i < 4; ++i) movie[4 + i] = uint8_t(length >> (8 * i));
    return movie;
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AS3AbcFile file(data, size, TagCode::DoAbc, nullptr);
    file.Parse(false);
    CBananaParse parse;
    size_t parsed = 0;
    for (const AS3ClassSource& classSource : file.GetClassSources()) {
        if (parsed++ == kClassCap) break;
        parse.ParseClass(classSource);
        kvx::MxmlDocumentParts parts;
        parts.root = parse.root.get();
        parts.scriptText = parse.GetScriptText();
        parts.hasStyles = parse.HasStyles();
        parts.cssText = parse.GetCssText();
        parts.xmlLists = parse.xmlLists;
        std::string css;
        CheckWellFormed(kvx::MxmlDocumentText(parts, false, "", css));
    }

    CMySWFParse movie;
    if (!movie.ParseBytes(MovieOf(data, size), false)) return 0;
    CFlexExportTask task;
    task.FindApplicationClass(movie);
    CFlexProjectWriter writer;
    std::string text;
    if (writer.BuildMxmlText(&task, task.applicationClass, text)) CheckWellFormed(text);
    for (const auto& [classSource, name] : task.otherClasses)
        if (writer.BuildMxmlText(&task, classSource, text)) CheckWellFormed(text);

    CMySWFParse whole;
    if (!whole.ParseBytes(std::vector<uint8_t>(data, data + size), false)) return 0;
    CFlexExportTask wholeTask;
    wholeTask.FindApplicationClass(whole);
    if (writer.BuildMxmlText(&wholeTask, wholeTask.applicationClass, text)) CheckWellFormed(text);
    return 0;
}
