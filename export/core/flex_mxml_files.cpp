/*
 * Finds the application class and the other MXML classes of a movie and writes each as an .mxml
 * file. The search fills a task object; its names and records are copied into a FlexClasses,
 * together with a function that builds the text of one record. That function shares ownership of
 * the task and the writer, so they outlive the search. The export loop then passes the entries one
 * by one to the file writer and counts the outcomes.
 */
#include "export/core/flex_mxml_files.h"

#include "appcore/folder_tree.h"
#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "export/core/batch_resource_export.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/flex_project_writer.h"

#include <filesystem>
#include <memory>

namespace kvx {

namespace {

// The task and a writer, shared by the classes' texts.
struct FlexTexts {
    CFlexExportTask task;
    CFlexProjectWriter writer;
};

} // namespace

namespace {

std::optional<FlexClasses> ClassesOf(std::shared_ptr<FlexTexts> texts)
{
    FlexClasses classes;
    classes.application = {texts->task.applicationName, texts->task.applicationClass};
    for (const auto& [record, name] : texts->task.otherClasses) classes.others.push_back({name, record});
    // The shared pointer is captured by value: each copy of this function keeps the task and the
    // writer alive, and capturing by reference would leave it dangling once ClassesOf returns.
    classes.buildMxml = [texts](const AS3ClassSource& record, std::string& text) {
        return texts->writer.BuildMxmlText(&texts->task, &record, text);
    };
    return classes;
}

} // namespace

std::optional<FlexClasses> FindFlexClasses(CMySWFParse& movie)
{
    // This flag stays false, so the search started here cannot be cancelled.
    const std::atomic<bool> never{false};
    return FindFlexClasses(movie, MakeAbcFiles(movie), never);
}

std::optional<FlexClasses> FindFlexClasses(CMySWFParse& movie, std::vector<std::unique_ptr<AS3AbcFile>> abcFiles,
                                           const std::atomic<bool>& cancel)
{
    auto texts = std::make_shared<FlexTexts>();
    // A search that succeeds without an application class counts as nothing found, so a returned
    // FlexClasses has a non-null application record.
    if (!texts->task.FindApplicationClass(movie, std::move(abcFiles), &cancel) || !texts->task.applicationClass)
        return std::nullopt;
    return ClassesOf(std::move(texts));
}

void InstallFlexClassFinder()
{
    SetApplicationClassFinder([](CMySWFParse& movie) { return FindFlexClasses(movie); });
}

bool WriteExportTextFile(const std::string& folder, const std::string& filePath, const FlexClasses& classes,
                         const FlexEntry& entry)
{
    // These checks come before the folder is made, so a cancelled run or an entry without a record
    // leaves no new folder behind.
    if (IsOverwriteRunCancelled() || !entry.record || !classes.buildMxml) return false;
    EnsureFolderExists(folder, false);
    std::string text;
    // The text is built before the overwrite question, so the user is not asked about a file for
    // which there is no content.
    if (!classes.buildMxml(*entry.record, text)) return false;
    // MXML files carry no byte-order mark.
    return ConfirmOverwriteFile(filePath) && WriteStringToFile(filePath, text, false);
}

bool ExportFlexMxmlFiles(const std::string& folder, CMySWFParse& movie,
                         std::vector<std::unique_ptr<AS3AbcFile>> abcFiles, const std::atomic<bool>& cancel,
                         BatchResourceReport& report)
{
    const std::optional<FlexClasses> classes = FindFlexClasses(movie, std::move(abcFiles), cancel);
    if (!classes) return false;
    const auto write = [&](const FlexEntry& entry) {
        const std::string path = (std::filesystem::path(folder) / SafeFileName(entry.name, "mxml")).string();
        // The conditional picks one of the two counters by reference, so each attempted class adds
        // to exactly one of them.
        ++(WriteExportTextFile(folder, path, *classes, entry) ? report.written : report.notWritten);
    };
    write(classes->application);
    for (const FlexEntry& entry : classes->others) {
        // Classes skipped by this break are counted neither as written nor as not written.
        if (cancel || IsOverwriteRunCancelled()) break;
        write(entry);
    }
    // True means that an application class was found; failed or declined files show only in the
    // report.
    return true;
}

} // namespace kvx
