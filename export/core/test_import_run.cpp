/*
 * Runs a list of movies through the program's open, preview and export paths and logs how each
 * step went. RunTestImport takes its files from the caller, which can build them with
 * ListTestMovies, and takes its output folders from TestImportFolder. The tree opens each movie
 * first; the FLA and script steps then read GetSwfParser(), so they must follow OpenFile and do
 * their work only if it succeeded. The settings live in the profile, where load and save share one
 * set of keys.
 */
#include "export/core/test_import_run.h"

#include "appcore/app_folders.h"
#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "export/core/batch_script_export.h"
#include "export/core/export_context_defaults.h"
#include "export/core/export_fla.h"
#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/utf.h"
#include "util/utf16le.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace kvx {
namespace {

namespace fs = std::filesystem;

constexpr char kSection[] = "Test Import";

bool IsSwfName(const fs::path& path)
{
    std::string extension = path.extension().string();
    // std::tolower is undefined for negative values, so the lambda takes unsigned char; a name
    // with non-ASCII bytes would otherwise pass them in on platforms where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".swf";
}

std::string TimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, not the static buffer that localtime shares.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// The log, appended line by line as UTF-16LE so it can be read while a run goes on.
class TestLog {
public:
    explicit TestLog(const std::string& path)
    {
        // A folder that cannot be made does not throw; the open below then fails and IsOpen
        // reports it.
        fs::create_directories(fs::path(path).parent_path(), error_);
        file_.open(path, std::ios::binary | std::ios::trunc);
    }
    bool IsOpen() const { return file_.is_open(); }
    // Adds no line end of its own: callers write a step's name first and its " [Done]\r\n" later,
    // so an unfinished step stands in the log without a result. The flush after each piece keeps
    // that visible even if the step never returns.
    void Write(const std::string& text)
    {
        std::vector<uint8_t> bytes;
        for (char16_t unit : Utf8ToWideString(text)) AppendUtf16LeUnit(bytes, unit);
        file_.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        file_.flush();
    }

private:
    std::error_code error_;
    std::ofstream file_;
};

// The file's folders below the tested folder, so that movies of the same
// name in two folders keep apart.
fs::path RelativeFolder(const std::string& file, const std::string& swfFolder)
{
    const fs::path relative = fs::path(file).parent_path().lexically_relative(fs::path(swfFolder));
    // For the tested folder "/m", a file "/m/a/x.swf" gives "a", one directly in "/m" gives ".",
    // and "/n/x.swf" gives "../n". The last two, and an empty path where no relation can be
    // formed, become an empty folder, so output never climbs out of its target. The empty test
    // must stay first, as begin() may not be dereferenced on an empty path.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return {};
    return relative;
}

const char* Result(bool ok) { return ok ? "Done" : "Failed"; }

// The result is ExportMovie's alone; a failure to create the folder is not reported separately.
bool ExportFla(const CSWFParse& movie, const fs::path& folder, const std::string& baseName)
{
    std::error_code error;
    fs::create_directories(folder, error);
    ExportContext context;
    FillContextDefaults(context);
    context.summary = [](std::string_view) {};
    // A copy, so the changes below stay out of the settings shared with the export dialogs.
    FlaExportSettings settings = GetFlaExportSettings();
    // As the export of checked resources does: the movie's own version, scripts kept in the document.
    settings.versionSelect = 0;
    settings.exportedAction = 2;
    CExportFLA exporter(context, settings);
    // The document name gets a "~" in front: "intro" is written as "~intro.fla".
    return exporter.ExportMovie(movie, (folder / ("~" + baseName + ".fla")).string(), nullptr);
}

} // namespace

TestImportSettings LoadTestImportSettings(const ProfileStore& profile)
{
    // The fallbacks for absent keys equal the defaults in the struct; change both together.
    TestImportSettings s;
    s.swfFolder = profile.GetString(kSection, "SWF Path");
    s.includeSubFolders = profile.GetInt(kSection, "Include Sub Folders", 1) != 0;
    s.testResourcePreview = profile.GetInt(kSection, "Test Resource Preview", 0) != 0;
    s.exportFla = profile.GetInt(kSection, "Test Export FLA", 1) != 0;
    s.flaFolder = profile.GetString(kSection, "Fla Path");
    s.exportScripts = profile.GetInt(kSection, "Export All ActionScripts", 1) != 0;
    s.scriptFolder = profile.GetString(kSection, "ActionScript Path");
    s.showMovie = profile.GetInt(kSection, "Show Movie", 0) != 0;
    s.logFolder = profile.GetString(kSection, "Log Path");
    return s;
}

void SaveTestImportSettings(ProfileStore& profile, const TestImportSettings& s)
{
    // The keys must match those in LoadTestImportSettings, or a value silently returns to its
    // default. An empty folder is stored as empty, so the default place still applies after
    // loading.
    profile.SetString(kSection, "SWF Path", s.swfFolder);
    profile.SetInt(kSection, "Include Sub Folders", s.includeSubFolders);
    profile.SetInt(kSection, "Test Resource Preview", s.testResourcePreview);
    profile.SetInt(kSection, "Test Export FLA", s.exportFla);
    profile.SetString(kSection, "Fla Path", s.flaFolder);
    profile.SetInt(kSection, "Export All ActionScripts", s.exportScripts);
    profile.SetString(kSection, "ActionScript Path", s.scriptFolder);
    profile.SetInt(kSection, "Show Movie", s.showMovie);
    profile.SetString(kSection, "Log Path", s.logFolder);
}

std::string TestImportFolder(const std::string& chosen, const char* defaultName)
{
    // Trailing slashes are cut, so "/out//" becomes "/out", while the size test keeps a lone "/"
    // intact.
    std::string folder = chosen.empty() ? StateFolder() + "/test-import/" + defaultName : chosen;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string TestImportLogPath(const TestImportSettings& settings)
{
    // The empty default name leaves "/test-import/" with a trailing slash, which TestImportFolder
    // cuts, so the log lies directly in that folder.
    return TestImportFolder(settings.logFolder, "") + "/testimport.log";
}

// A folder that cannot be opened gives an empty list, and an error during the walk ends it with
// the movies found so far. Nothing is thrown for these, because the iterators get an error code
// and advance by increment(error), not by ++.
std::vector<std::string> ListTestMovies(const std::string& folder, bool includeSubFolders)
{
    std::vector<std::string> movies;
    std::error_code error;
    const auto add = [&movies](const fs::directory_entry& entry) {
        // A separate code, so that one unreadable entry is passed over without ending the walk
        // through the outer error.
        std::error_code ec;
        if (entry.is_regular_file(ec) && IsSwfName(entry.path())) movies.push_back(entry.path().string());
    };
    if (includeSubFolders) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error))
            add(*it);
    } else {
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error))
            add(*it);
    }
    // Directory order is unspecified; sorting gives the same sequence on each run, so two logs can
    // be compared.
    std::sort(movies.begin(), movies.end());
    return movies;
}

// A movie that fails to open still passes through the chosen steps, which log "Failed" for it.
// Only opening counts towards failed; an FLA that cannot be written shows in the log alone.
TestImportCounts RunTestImport(CResourceTree& tree, const TestImportSettings& settings,
                               const std::vector<std::string>& files, const TestImportHooks& hooks)
{
    TestImportCounts counts;
    TestLog log(TestImportLogPath(settings));
    counts.logWritten = log.IsOpen();
    // Once set, stopped stays set, so the loops can test it again without another call to the
    // hook. Without a hook the run goes to its end.
    const auto stop = [&hooks, &counts] {
        if (hooks.pumpAndCheckStop && hooks.pumpAndCheckStop()) counts.stopped = true;
        return counts.stopped;
    };
    // Undone after the loop, which is why a stop leaves by break and not by return.
    tree.SetQuiet(true);
    int number = 0;
    for (const std::string& file : files) {
        if (hooks.onFile) hooks.onFile(++number, int(files.size()));
        ++counts.tested;
        log.Write(TimeNow() + ": Import " + file + ".");
        const bool opened = tree.OpenFile(file, false) && tree.IsParsed();
        if (!opened) ++counts.failed;
        log.Write(std::string(" [") + Result(opened) + "]\r\n");

        if (settings.testResourcePreview) {
            log.Write(TimeNow() + ": Resource Preview " + file + ".");
            // Selecting an item builds its preview, as a click would.
            const std::vector<TreeItemId> categories = tree.GetChildren(tree.GetRootItem());
            for (TreeItemId category : categories) {
                std::vector<TreeItemId> items{category};
                const std::vector<TreeItemId>& children = tree.GetChildren(category);
                // The children are copied behind their category, so the loop walks its own list
                // while SelectItem works on the tree. A category with three children makes four
                // selections.
                items.insert(items.end(), children.begin(), children.end());
                for (TreeItemId item : items) {
                    log.Write("    Export: " + WideToUtf8String(tree.GetItemText(item)) + ".");
                    tree.SelectItem(item);
                    log.Write(" [Done]\r\n");
                    // Leaves only the item loop; the tests of counts.stopped below end the
                    // category loop and then the run, skipping this movie's exports.
                    if (stop()) break;
                }
                if (counts.stopped) break;
            }
            log.Write(std::string(" [") + Result(opened) + "]\r\n");
            if (counts.stopped) break;
        }

        const fs::path relative = RelativeFolder(file, settings.swfFolder);
        const std::string baseName = fs::path(file).stem().string();
        if (settings.exportFla) {
            log.Write(TimeNow() + ": Export Fla " + file + ".");
            // The opened test comes first, so GetSwfParser() is not dereferenced after a failed
            // open. "a/x.swf" below the tested folder ends up as "a/~x.fla" below the FLA folder.
            const bool written = opened && ExportFla(*GetSwfParser(), fs::path(TestImportFolder(settings.flaFolder, "fla")) / relative, baseName);
            log.Write(std::string(" [") + Result(written) + "]\r\n");
        }
        if (settings.exportScripts) {
            log.Write(TimeNow() + ": Export All ActionScripts " + file + ".\r\n");
            // Each movie's scripts get a folder of its own name, so "a/x.swf" writes below "a/x"
            // and classes of the same name in two movies do not collide.
            const fs::path folder = fs::path(TestImportFolder(settings.scriptFolder, "Classes")) / relative / baseName;
            if (opened) {
                // This flag stays false, so a stop request takes effect only at the check after
                // the whole script export.
                const std::atomic<bool> never{false};
                BatchResourceReport report;
                BatchExportScripts(*GetSwfParser(), MakeAbcFiles(*GetSwfParser()), folder.string(), ScriptForm::Text,
                                   ScriptTextOptions(), never, report);
                std::error_code error;
                // The logged names come from walking the folder after the export, not from the
                // report.
                for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
                    if (it->is_regular_file(error))
                        log.Write("    Export ActionScript of: " + it->path().lexically_relative(folder).string() +
                                  ". [Done]\r\n");
            }
            log.Write(std::string("Export All ActionScripts [") + Result(opened) + "]\r\n");
        }
        if (stop()) break;
    }
    tree.SetQuiet(false);
    return counts;
}

} // namespace kvx
