/*
 * Turns classes into text and puts it on disk below a document's folder. An ActionScript 3 block
 * goes through ClassFileTexts, which sends classes to As3ClassFileText and its memo and other
 * definitions to texts_; an ActionScript 2 script is first cut down by As2ClassBody. Both routes
 * meet in WriteClassAt, which notes the folders still missing, has WriteClassFile write the file
 * and lists the class in the project only after that succeeded. Errors come back as strings, empty
 * for success, and gather in failures_.
 */
#include "exportkit/class_files.h"

#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "as3/movie_abc_files.h"
#include "as3/source_files.h"
#include "as3/source_writer.h"
#include "exportkit/class_paths.h"
#include "exportkit/class_text_memo.h"
#include "exportkit/export_context.h"
#include "exportkit/flash_project_writer.h"
#include "script/code_formatter.h"
#include "util/file_io.h"
#include "util/path_name.h"
#include "util/utf.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kInitClip = "#initclip";
constexpr std::string_view kEndInitClip = "#endinitclip";

} // namespace

std::string WriteClassFile(const fs::path& folder, const fs::path& relative, std::string_view text, bool withBom)
{
    fs::path file = folder / relative;
    // Appended rather than set as the extension, which would cut a name at its last dot.
    file += ".as";
    // Checked before folders are made, so a refused path leaves nothing on disk.
    if (!PathStaysInside(folder, file)) return file.string() + ": outside the output folder";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return file.parent_path().string() + ": " + ec.message();
    if (!WriteStringToFile(file.string(), text, withBom)) return file.string() + ": cannot write the file";
    return {};
}

std::string As3ClassFileText(const AS3AbcFile& block, const AS3ClassSource& classSource, int mode, uint64_t* bodies)
{
    // The text depends on the block's bytes, the class and the mode alone.
    const size_t number = classSource.classIndex;
    // The memo knows a class by its number alone, so it serves only the block's own source object;
    // another object with the same index could have a different text.
    ClassTextMemo* memo = block.GetClassSource(number) == &classSource ? ClassTextMemo::Current() : nullptr;
    if (memo) {
        if (const MemoClassText* kept = memo->Find(block, number, mode)) {
            // A hit adds its bodies as a fresh text would, so totals do not depend on the memo.
            if (bodies) *bodies += kept->bodies;
            return kept->text;
        }
    }
    const FormatModeScope plain(FormatMode::kPlain);
    AS3SourceWriter writer(block);
    writer.SetOutputMode(mode);
    writer.SetLayoutOptions(1, 0, 4);
    std::string text = writer.GetSourceText(classSource, 1);
    if (bodies) *bodies += writer.GetBodiesWritten();
    if (memo) memo->Keep(block, number, mode, {text, writer.GetBodiesWritten()});
    return text;
}

// The layout 1, 0, 4 repeats SetLayoutOptions in As3ClassFileText; change both together, or
// classes and package-level definitions will differ in style.
ClassFileTexts::ClassFileTexts(const AS3AbcFile& block, int mode) : mode_(mode), texts_(block, mode, 1, 0, 4) {}

std::string ClassFileTexts::Text(const AS3SourceFile& file)
{
    if (file.classSource) return As3ClassFileText(*file.block, *file.classSource, mode_, &classBodies_);
    const FormatModeScope plain(FormatMode::kPlain);
    return texts_.Text(file);
}

// "#initclip 1\r\nclass A {}\r\n#endinitclip\r\n" gives "class A {}". A script that is an
// "#initclip" line with no line end gives "".
std::string As2ClassBody(std::string_view script)
{
    // The authoring tool cut a fixed 14 characters from the end, which reads
    // past the text of a script shorter than its wrapper.
    if (script.starts_with(kInitClip)) {
        const size_t lineEnd = script.find(kLineEnd);
        script.remove_prefix(lineEnd == std::string_view::npos ? script.size() : lineEnd + kLineEnd.size());
    }
    // Trailing line ends are dropped from a copy, so a script without the end line is returned
    // with its own still in place.
    std::string_view body = script;
    while (body.ends_with(kLineEnd)) body.remove_suffix(kLineEnd.size());
    if (body.ends_with(kEndInitClip)) {
        body.remove_suffix(kEndInitClip.size());
        // Just one line end goes: blank lines above the end line belong to the class.
        if (body.ends_with(kLineEnd)) body.remove_suffix(kLineEnd.size());
        return std::string(body);
    }
    return std::string(script);
}

// Made absolute once, so a later change of the current folder does not move the output.
ClassFileWriter::ClassFileWriter(const ExportContext& context, const fs::path& folder, CFlashProjectWriter& project)
    : context_(context), folder_(fs::absolute(folder)), project_(project)
{
}

bool ClassFileWriter::WriteClass(std::string_view className, std::string_view text)
{
    return WriteClassAt(SafeRelativePathFromClassName(className), className, text);
}

bool ClassFileWriter::WriteClassAt(const fs::path& relative, std::string_view className, std::string_view text)
{
    // Collected before the write, since afterwards new folders look like old ones. The walk goes
    // up from the deepest folder and stops at the first that exists.
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = (folder_ / relative).parent_path(); at != folder_ && !at.empty() && !fs::exists(at, ec);
         at = at.parent_path())
        missing.push_back(at);
    // Reversed to outermost first, and kept even when the write below fails, as some folders may
    // have been made by then.
    madeFolders_.insert(madeFolders_.end(), missing.rbegin(), missing.rend());
    if (const std::string error = WriteClassFile(folder_, relative, text, true); !error.empty()) {
        failures_.push_back("class " + DisplayText(className) + ": " + error);
        return false;
    }
    // A class written twice (two blocks defining it) is listed once.
    std::string entry = ClassProjectEntry(relative);
    // The set takes a copy first; only then may the entry be moved into the project.
    if (listed_.insert(entry).second) project_.AddRecentFile(std::move(entry));
    return true;
}

bool ClassFileWriter::WriteAs2Class(std::string_view className, std::string_view script)
{
    return WriteClass(className, As2ClassBody(script));
}

void RemoveEmptyFolders(const std::vector<fs::path>& folders)
{
    // Innermost first, because a parent becomes empty only once its child is gone. Folders that
    // hold something, or cannot be examined, stay.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        std::error_code ec;
        if (fs::is_directory(*folder, ec) && fs::is_empty(*folder, ec)) fs::remove(*folder, ec);
    }
}

void ClassFileWriter::WriteAs3Classes(const CSWFParse& movie)
{
    size_t number = 0;
    for (const auto& block : MakeAbcFiles(movie)) {
        ++number;
        block->Parse(false);
        // Numbered from 1 in movie order. A truncated block is reported, yet the source files it
        // still lists are written.
        if (block->IsTruncated()) failures_.push_back("abc " + std::to_string(number) + ": " + block->GetError());
        ClassFileTexts texts(*block, AS3_SOURCE);
        for (const AS3SourceFile& file : ListSourceFiles(*block)) {
            // Called before the flag is read, so a stop set during this call takes effect before
            // the next file. Files already written stay.
            context_.KeepAlive();
            if (context_.StopRequested()) return;
            WriteClassAt(SafeClassFilePath(file.package, file.name), file.FullName(), texts.Text(file));
        }
    }
}

} // namespace kvx
