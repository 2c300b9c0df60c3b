// The zipped XFL document: entries, the library's directory entry, what is
// left beside the archive, failures, and the after-export action.
#include "xfl/packing/xfl_packing.h"

#include "exportkit/export_context.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/folder.h"
#include "util/temp_folder.h"
#include "xfl/xfl_document_entries.h"
#include "xfl/xfl_export.h"
#include "xfl_files_below.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders first, since an ofstream creates a file but not its folder. The
// stream is a temporary, so the text is flushed and the file closed when the statement ends.
void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The entry names of the archive in its own order.
std::vector<std::string> ZipEntriesInOrder(const fs::path& archive)
{
    // -Z1 prints bare entry names, one to a line, in the order of the archive's directory. The
    // loop below takes the text before each newline, so a name holding a newline would come out as
    // two.
    const test::CommandResult listing = test::RunCommand("/usr/bin/unzip", {"-Z1", archive.string()});
    EXPECT_EQ(listing.exitCode, 0) << listing.err;
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end; (end = listing.out.find('\n', start)) != std::string::npos; start = end + 1)
        names.push_back(listing.out.substr(start, end - start));
    return names;
}

// For tests where the order doesn't matter. The sort is by byte, so upper case comes before lower
// case: "LIBRARY/Shape/..." precedes "LIBRARY/shape 1.xml", and "bin/" follows both.
std::vector<std::string> ZipEntries(const fs::path& archive)
{
    std::vector<std::string> names = ZipEntriesInOrder(archive);
    std::sort(names.begin(), names.end());
    return names;
}

// unzip -t unpacks each entry in memory and compares its checksum. It exits with 1 even for mere
// warnings, so an archive it grumbles about fails here too.
bool ZipTestPasses(const fs::path& archive) { return test::RunCommand("/usr/bin/unzip", {"-tq", archive.string()}).exitCode == 0; }

// Counts just the folders directly below the private temp folder. Tests take the number before and
// after an export and compare the two, so folders that were already there do no harm.
size_t TempSubFolders()
{
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(kvx::PrivateTempFolder()))
        if (entry.is_directory()) ++count;
    return count;
}

// Stands in for the user interface: each call is written down as one line of text, and all three
// kinds share one list, so a test can check their order as well as their wording. Both answers
// default to success.
struct RecordedActions : kvx::AfterExportActions {
    bool OpenFile(const std::string& path) override
    {
        calls.push_back("open " + path);
        return openWorks;
    }
    bool ShowMessage(const std::string& caption, const std::string& text, const std::string& okLabel) override
    {
        calls.push_back("message " + caption + " | " + text + " | " + okLabel);
        return answerOk;
    }
    void ShowError(const std::string& text) override { calls.push_back("error " + text); }

    bool openWorks = true;
    bool answerOk = true;
    std::vector<std::string> calls;
};

// Options whose after-export action offers to open the file, through the actions.
kvx::XflPackingOptions OfferingToOpen(RecordedActions& actions)
{
    // The options hold a pointer to the actions, so the caller's RecordedActions must outlive
    // them. Setting 1 asks before opening, which makes a wrongly made offer after a failed export
    // show up in the recorded calls.
    kvx::XflPackingOptions options;
    options.actions = &actions;
    options.exportedAction = 1;
    return options;
}

TEST(XflPacking, DocumentBecomesEntriesWithSlashesAndTheLibrarysDirectoryEntry)
{
    test::ScratchDir dir;
    kvx::XflDocumentEntries held;
    held.AddFile("DOMDocument.xml", "<DOMDocument/>");
    held.AddFile("LIBRARY/shape 1.xml", "<DOMSymbolItem/>");
    held.AddFile("LIBRARY/Shape/shape 2.xml", "<DOMSymbolItem/>");
    held.AddFile("bin/Library/deep.dat", "x");
    std::string error;
    ASSERT_TRUE(kvx::PackDocumentToZip(held, (dir / "doc.fla").string(), error)) << error;
    // "mimetype" is added by the packing, not by the caller. "LIBRARY/" has a directory entry of
    // its own, while "LIBRARY/Shape/" and "bin/Library/" have none.
    EXPECT_EQ(ZipEntries(dir / "doc.fla"),
              (std::vector<std::string>{"DOMDocument.xml", "LIBRARY/", "LIBRARY/Shape/shape 2.xml",
                                        "LIBRARY/shape 1.xml", "bin/Library/deep.dat", "mimetype"}));
    EXPECT_TRUE(ZipTestPasses(dir / "doc.fla"));
}

// The text with the layers' colours taken out: each export in a run goes on
// with the colours where the one before stopped.
std::string WithoutLayerColors(const std::string& text)
{
    // The first group keeps the tag up to the colour's opening quote, and [^>]* stops the match
    // from running into another tag. So color="#4FFF4F" on a DOMLayer becomes color=" and two
    // texts that differ in nothing but those colours compare equal. The pattern is static to be
    // compiled once.
    static const std::regex layerColor("(<DOMLayer [^>]*color=\")#[0-9A-F]{6}");
    return std::regex_replace(text, layerColor, "$1");
}

// A document held in memory packs as its folder would: entries in the
// folder walk's order (a folder before what it holds, names sorted part by
// part), "/" between the parts, the top-level library's directory entry
// alone among the folders, and the bytes as held.
TEST(XflPacking, HeldDocumentPacksAsItsFolderWould)
{
    test::ScratchDir dir;
    kvx::XflDocumentEntries held;
    // The length is given because the data holds a zero byte; without it the string would end
    // after "x".
    held.AddFile("bin/Library/deep.dat", std::string("x\0y", 3));
    held.AddFile("LIBRARY/shape 1.xml", "<DOMSymbolItem/>");
    // A folder with nothing in it: the expected list below has no entry for it.
    held.AddFolder("META-INF");
    held.AddFile("LIBRARY/Shape/shape 2.xml", "<DOMSymbolItem n='2'/>");
    held.AddFile("DOMDocument.xml", "<DOMDocument/>");
    held.AddFile("LIBRARY-old.xml", "<old/>");
    // The same name a second time: the later text replaces the earlier one, and the archive lists
    // the name once.
    held.AddFile("DOMDocument.xml", "<DOMDocument again='1'/>");
    std::string error;
    ASSERT_TRUE(kvx::PackDocumentToZip(held, (dir / "doc.fla").string(), error)) << error;
    // Sorting part by part puts the LIBRARY folder and all it holds before "LIBRARY-old.xml".
    // Comparing whole paths by byte would turn that round, as '-' (0x2D) is less than '/' (0x2F).
    EXPECT_EQ(ZipEntriesInOrder(dir / "doc.fla"),
              (std::vector<std::string>{"mimetype", "DOMDocument.xml", "LIBRARY/", "LIBRARY/Shape/shape 2.xml",
                                        "LIBRARY/shape 1.xml", "LIBRARY-old.xml", "bin/Library/deep.dat"}));
    EXPECT_TRUE(ZipTestPasses(dir / "doc.fla"));
    EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-p", (dir / "doc.fla").string(), "DOMDocument.xml"}).out,
              "<DOMDocument again='1'/>");
    EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-p", (dir / "doc.fla").string(), "bin/Library/deep.dat"}).out,
              std::string("x\0y", 3));
}

// The zipped export's archive holds what the folder form writes: the same
// entries, in the same order, with the same bytes, for items of every kind,
// with and without library folders.
TEST(XflPacking, ZippedExportHoldsTheFolderFormsFiles)
{
    const struct {
        const char* name;
        test::kit::Movie (*make)();
    } movies[] = {{"curved motion", test::kit::CurvedMotion}, {"bitmaps", test::kit::Bitmaps},
                  {"event sounds", test::kit::EventSounds},   {"video", test::kit::VideoStream},
                  {"static text", test::kit::StaticTextWithFont}, {"button", test::kit::ButtonWithTwoActions},
                  {"as2 class", test::kit::As2Class}};
    for (const bool libraryFolders : {false, true}) {
        for (const auto& m : movies) {
            SCOPED_TRACE(std::string(m.name) + (libraryFolders ? ", library folders" : ""));
            test::ScratchDir dir;
            CMySWFParse movie;
            ASSERT_TRUE(movie.ParseBytes(m.make(), false)) << movie.GetLoadError();
            kvx::ExportContext context;
            // A fixed clock, so that times written into the files can't differ between the two
            // exports compared below.
            context.now = [] { return std::time_t(1267751223); };
            kvx::XFLExport folderForm(context);
            folderForm.createLibraryFolder = libraryFolders;
            ASSERT_TRUE(folderForm.Export(movie, (dir / "folder/m.xfl").string()));
            std::string error;
            // The folder form's files are packed by the same function, which gives a reference
            // archive for the entry order; their bytes are compared later, from the unpacked
            // files.
            const kvx::XflDocumentEntries folderFiles = test::HeldFolder(dir / "folder/m");
            ASSERT_TRUE(kvx::PackDocumentToZip(folderFiles, (dir / "folder.fla").string(), error)) << error;

            kvx::XflPackingOptions options;
            // The setting has to be given twice, to the folder writer above and here to the
            // packing options; if the two differed, the library paths would not match.
            options.createLibraryFolder = libraryFolders;
            std::vector<std::string> problems;
            ASSERT_TRUE(kvx::ExportMovieAsXfl(context, movie, (dir / "zip/m.fla").string(), options, problems))
                << problems.front();
            const std::vector<std::string> entries = ZipEntriesInOrder(dir / "zip/m.fla");
            EXPECT_EQ(entries, ZipEntriesInOrder(dir / "folder.fla"));
            // Keeps the comparison above from passing on two empty or nearly empty listings.
            EXPECT_GT(entries.size(), 5u);
            const std::vector<std::string> unzip = {"-q", (dir / "zip/m.fla").string(), "-d", (dir / "unzipped").string()};
            ASSERT_EQ(test::RunCommand("/usr/bin/unzip", unzip).exitCode, 0);
            const std::vector<fs::path> files = test::FilesBelow(dir / "folder/m");
            // The archive should unpack to the folder's files plus "mimetype", which the folder
            // form doesn't write. The name is appended and the list sorted again, because the
            // vectors are compared in order. ASSERT stops here on a mismatch, before the loop
            // reads files that may not exist.
            ASSERT_EQ(test::FilesBelow(dir / "unzipped"), [&] {
                std::vector<fs::path> withType = files;
                withType.push_back("mimetype");
                std::sort(withType.begin(), withType.end());
                return withType;
            }());
            for (const fs::path& file : files)
                EXPECT_EQ(WithoutLayerColors(test::ReadText(dir / "unzipped" / file)),
                          WithoutLayerColors(test::ReadText(dir / "folder/m" / file)))
                    << file;
        }
    }
}

// unzip gives what it unpacks the entries' modes: none may let others write.
TEST(XflPacking, EntriesAreWritableByTheOwnerAlone)
{
    test::ScratchDir dir;
    kvx::XflDocumentEntries held;
    held.AddFile("DOMDocument.xml", "<DOMDocument/>");
    held.AddFile("LIBRARY/shape 1.xml", "<DOMSymbolItem/>");
    std::string error;
    ASSERT_TRUE(kvx::PackDocumentToZip(held, (dir / "doc.fla").string(), error)) << error;
    const test::CommandResult listing = test::RunCommand("/usr/bin/unzip", {"-Z", (dir / "doc.fla").string()});
    std::vector<std::string> modes;
    // Skips the "Archive:" line. The size line and the totals line are dropped in the loop by
    // their first character, since a mode starts with '-' for a file or 'd' for a directory; the
    // mode itself is the first ten characters.
    size_t start = listing.out.find('\n') + 1;
    for (size_t end; (end = listing.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = listing.out.substr(start, end - start);
        if (line.size() > 10 && (line[0] == '-' || line[0] == 'd')) modes.push_back(line.substr(0, 10));
    }
    // In archive order: mimetype, DOMDocument.xml, the LIBRARY/ directory and the shape. The
    // directory also needs its execute bits, or its contents could not be reached once unpacked.
    EXPECT_EQ(modes, (std::vector<std::string>{"-rw-r--r--", "-rw-r--r--", "drwxr-xr-x", "-rw-r--r--"}))
        << listing.out;
}

// As in the authoring tool's own archives: the type stands stored, without
// extra fields, at the start of the file, where a reader looks for it.
TEST(XflPacking, MimetypeIsTheFirstEntryStoredAtTheStartOfTheFile)
{
    test::ScratchDir dir;
    kvx::XflDocumentEntries held;
    held.AddFile("DOMDocument.xml", "<DOMDocument/>");
    std::string error;
    ASSERT_TRUE(kvx::PackDocumentToZip(held, (dir / "doc.fla").string(), error)) << error;
    const test::CommandResult listing = test::RunCommand("/usr/bin/unzip", {"-Z", (dir / "doc.fla").string()});
    // Two header lines come before the entries in this listing, so the first entry starts after
    // the second newline. zipinfo shows "stor" for an entry kept without compression.
    const size_t first = listing.out.find('\n', listing.out.find('\n') + 1) + 1;
    const std::string firstEntry = listing.out.substr(first, listing.out.find('\n', first) - first);
    EXPECT_NE(firstEntry.find(" stor "), std::string::npos) << listing.out;
    EXPECT_TRUE(firstEntry.ends_with(" mimetype")) << listing.out;
    EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-p", (dir / "doc.fla").string(), "mimetype"}).out,
              "application/vnd.adobe.xfl");
    // A zip local header has 30 fixed bytes, followed by the name, the extra field and the data.
    // With no extra field, the 8 letters of "mimetype" run straight into the 25 of the type, 33 in
    // all.
    EXPECT_EQ(test::ReadText(dir / "doc.fla").substr(30, 33), "mimetypeapplication/vnd.adobe.xfl");
}

// A full disk fails the archive's copy to the target: the export says so
// and the file already there stays as it was.
TEST(XflPacking, AnArchiveThatCannotBeWrittenFailsTheExportAndKeepsTheOldArchive)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::OneRectangle(), false)) << movie.GetLoadError();
    const std::string target = (dir / "doc.fla").string();
    // Written before the limit is set, so there is an old archive to keep.
    WriteText(target, "old");
    kvx::ExportContext context;
    RecordedActions actions;
    const kvx::XflPackingOptions options = OfferingToOpen(actions);
    std::vector<std::string> problems;
    // The limit outlives this call, so it is put back to -1 right after the export and the result
    // is kept in a variable. An ASSERT that returned in between would leave it in force for later
    // tests.
    SetWritableBytes(0);
    const bool written = kvx::ExportMovieAsXfl(context, movie, target, options, problems);
    SetWritableBytes(-1);
    EXPECT_FALSE(written);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back(), "cannot write " + target);
    EXPECT_EQ(test::ReadText(target), "old");
    EXPECT_EQ(actions.calls, std::vector<std::string>{"error " + problems.back()}) << "no offer to open it";
}

TEST(XflPacking, MovieExportLeavesOneArchiveAndKeepsExistingFilesBesideIt)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::As3Class(), false)) << movie.GetLoadError();
    // A class file the user has already there is kept as it is.
    WriteText(dir / "clip/com/example/Main.as", "mine");
    // Taken before the export, so that the check at the end sees just what this export leaves
    // behind.
    const size_t tempFolders = TempSubFolders();

    kvx::ExportContext context;
    RecordedActions actions;
    // exportedAction keeps its default here, and the actions are connected so that an unwanted
    // call would be recorded.
    kvx::XflPackingOptions options;
    options.actions = &actions;
    std::vector<std::string> problems;
    ASSERT_TRUE(kvx::ExportMovieAsXfl(context, movie, (dir / "clip/~clip.fla").string(), options, problems))
        << problems.front();
    const std::vector<std::string> entries = ZipEntries(dir / "clip/~clip.fla");
    for (const char* name : {"DOMDocument.xml", "LIBRARY/", "PublishSettings.xml", "META-INF/metadata.xml", "~clip.xfl"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), name), entries.end()) << name;
    EXPECT_TRUE(ZipTestPasses(dir / "clip/~clip.fla"));
    EXPECT_EQ(test::ReadText(dir / "clip/com/example/Main.as"), "mine");
    EXPECT_TRUE(fs::is_regular_file(dir / "clip/.flashProjectProperties"));
    // Neither the folder form of the document nor a copy of it may stay beside the archive; the
    // class files and the project properties do belong there.
    EXPECT_FALSE(fs::exists(dir / "clip/~clip"));
    EXPECT_EQ(TempSubFolders(), tempFolders) << "the temporary folder is removed";
    EXPECT_TRUE(actions.calls.empty()) << "action 2 shows nothing";
}

// The class files go beside the archive: one that cannot be written (here a
// file stands where its package folder goes) fails the export, which then
// writes no archive, rather than saying "written" with classes missing.
TEST(XflPacking, AClassFileThatCannotBeWritten_FailsTheExportBeforeTheArchive)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::As3Class(), false)) << movie.GetLoadError();
    // The class com.example.Main needs a folder "com" beside the archive, and a regular file of
    // that name makes creating it impossible.
    WriteText(dir / "clip/com", "in the way");
    RecordedActions actions;
    const kvx::XflPackingOptions options = OfferingToOpen(actions);
    std::vector<std::string> problems;
    kvx::ExportContext context;
    EXPECT_FALSE(kvx::ExportMovieAsXfl(context, movie, (dir / "clip/~clip.fla").string(), options, problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back(), "cannot make the folder " + (dir / "clip/com").string());
    // The class files are written before the archive, so their failure must leave no archive, and
    // the file in the way must be untouched.
    EXPECT_FALSE(fs::exists(dir / "clip/~clip.fla"));
    EXPECT_EQ(test::ReadText(dir / "clip/com"), "in the way");
    EXPECT_EQ(actions.calls, std::vector<std::string>{"error " + problems.back()}) << "no offer to open it";
}

// Linux file names are bytes; zip entry names must be UTF-8.
TEST(XflPacking, AnOutputNameThatIsNotUtf8_StillGivesTheArchive)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::OneRectangle(), false)) << movie.GetLoadError();
    kvx::ExportContext context;
    std::vector<std::string> problems;
    // A lone 0xE9 is "é" in Latin-1 but no valid UTF-8. The archive keeps that byte in its name on
    // disk, while the entry named after it gets U+FFFD instead, the bytes EF BF BD.
    const std::string target = (dir / "caf\xE9.fla").string();
    ASSERT_TRUE(kvx::ExportMovieAsXfl(context, movie, target, {}, problems)) << problems.front();
    const std::vector<std::string> entries = ZipEntries(target);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "caf\xEF\xBF\xBD.xfl"), entries.end());
    EXPECT_TRUE(ZipTestPasses(target));
}

// Answers no to each request to create a folder and counts the requests, so the test can tell a
// refusal from a question that was never asked.
struct RefusingPrompt : FolderPrompt {
    bool ConfirmCreate(const std::u16string&) override
    {
        ++asked;
        return false;
    }
    void ReportFailure(const std::u16string&) override {}
    int asked = 0;
};

TEST(XflPacking, RefusedTargetFolderWritesNothingAndCleansUp)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::As3Class(), false)) << movie.GetLoadError();
    RefusingPrompt prompt;
    // The prompt is set for the whole process and points to a local object, so it must be cleared
    // before the test returns. Up to that point only EXPECT is used, which doesn't leave the
    // function.
    SetFolderPrompt(&prompt);
    const size_t tempFolders = TempSubFolders();
    kvx::ExportContext context;
    RecordedActions actions;
    const kvx::XflPackingOptions options = OfferingToOpen(actions);
    std::vector<std::string> problems;
    EXPECT_FALSE(kvx::ExportMovieAsXfl(context, movie, (dir / "missing/~clip.fla").string(), options, problems));
    SetFolderPrompt(nullptr);
    // One question for the missing folder, and the refusal is final. Unlike a failed write, it
    // isn't reported through ShowError: the user has just made that choice, and the recorded calls
    // stay empty.
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(TempSubFolders(), tempFolders);
    EXPECT_TRUE(actions.calls.empty());
}

TEST(XflPacking, AMovieTheWriterCannotExportLeavesNoArchive)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::OneRectangle(), false)) << movie.GetLoadError();
    kvx::ExportContext context;
    // A cancelled export stops the writer before its folder is complete.
    context.cancel = true;
    std::vector<std::string> problems;
    EXPECT_FALSE(kvx::ExportMovieAsXfl(context, movie, (dir / "r.fla").string(), {}, problems));
    EXPECT_FALSE(problems.empty());
    // The scratch folder is the target's own folder, so this covers the archive, class files and
    // any partial output at once.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A cancel while the class files are written (at 90 %) leaves neither the
// archive nor any class file beside it.
TEST(XflPacking, ACancelDuringTheClassFilesLeavesNothing)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::As3Class(), false)) << movie.GetLoadError();
    kvx::ExportContext context;
    // The progress callback runs during the export, so setting the flag here cancels from within,
    // at a point that doesn't depend on timing. The lambda refers to the context it belongs to,
    // which lives until the test ends.
    context.progress = [&](int stage, int value) {
        if (stage == 1 && value == 90) context.cancel = true;
    };
    std::vector<std::string> problems;
    EXPECT_FALSE(kvx::ExportMovieAsXfl(context, movie, (dir / "c.fla").string(), {}, problems));
    // The whole list is compared: a cancel gives this one message and no further errors caused by
    // stopping.
    EXPECT_EQ(problems, std::vector<std::string>{"the export was cancelled"});
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(XflPacking, AfterExportActionFollowsTheSetting)
{
    // Setting 0 opens the file at once, 1 asks first and opens on a yes, and 2 does nothing.
    // answerOk therefore matters just for setting 1. A failed launch adds an error after the
    // attempt to open.
    struct Case {
        int setting;
        bool answerOk;
        bool openWorks;
        std::vector<std::string> calls;
    };
    // The " | " separators come from RecordedActions::ShowMessage, which joins caption, text and
    // button label.
    const std::string message = "message Export FLA/FLEX | 'a.fla' has been exported successfully. | Open the file";
    const std::string launchFailed =
        "error Failed to launch Macromedia Flash. Please make sure it is installed correctly.";
    const Case cases[] = {
        {2, true, true, {}},
        {0, true, true, {"open a.fla"}},
        {0, true, false, {"open a.fla", launchFailed}},
        {1, true, true, {message, "open a.fla"}},
        {1, false, true, {message}},
    };
    for (const Case& c : cases) {
        RecordedActions actions;
        actions.answerOk = c.answerOk;
        actions.openWorks = c.openWorks;
        // Called directly, without an export: a.fla need not exist, because the actions merely
        // record the path.
        kvx::RunAfterExportAction("a.fla", c.setting, &actions);
        EXPECT_EQ(actions.calls, c.calls) << c.setting;
    }
}

} // namespace

} // namespace kvx
