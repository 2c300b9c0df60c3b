/*
 * Runs the "as3" command of korvex-cli and checks the tree of .as files it writes. For the corpus
 * movies ExpectClassFiles parses the same ABC blocks through the library, derives the expected
 * paths with RelativePath, compares them with FilesUnder and puts each text through the scanners
 * at the top. The other tests assemble small movies with ClassBlock or LongClassBlock and
 * WriteAs3Movie to cover listings, odd names, repeated exports, damaged blocks and usage errors.
 */
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "corpus_outputs.h"
#include "support/abc_asm.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "util/path_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The ABC format's namespace kind for private names.
constexpr uint8_t kPrivateNs = 0x05;

// Braces outside strings, comments, regular-expression literals and CDATA
// sections close what they open. A "/" after an operator or an opening
// bracket starts a regular expression.
bool BracesBalance(const std::string& text)
{
    int depth = 0;
    // Starts as an opening bracket so that a "/" at the very beginning counts as a regular
    // expression.
    char previous = '(';  // the last character that is not a blank
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0) {
            // Stops on the line break, which is a blank and so leaves `previous` as it was before
            // the comment.
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            // Steps to the closing "/". If the comment never ends, `i` lands beyond the text, the
            // loop stops and the bounds check below keeps text[i] from being read.
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = std::min(text.find("]]>", i), text.size()) + 2;
        } else if (c == '"' || c == '\'' || (c == '/' && std::string_view("(,=:[!&|?{};").find(previous) != std::string::npos)) {
            // Strings and regular expressions share this scan. In "x = /[/{]/" the character
            // before the first "/" is "=", so a literal starts, and the "/" inside the brackets
            // does not end it; in "a / b" the "/" follows "a" and is a division.
            bool inClass = false;
            // Also stops at a line break, so a literal left open cannot swallow the braces of the
            // lines after it.
            for (++i; i < text.size() && text[i] != '\n'; ++i) {
                // Skips the escaped character, so \" or \/ does not close the literal.
                if (text[i] == '\\') ++i;
                else if (c == '/' && text[i] == '[') inClass = true;
                else if (c == '/' && text[i] == ']') inClass = false;
                else if (text[i] == c && !inClass) break;
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 0) {
            // A brace closed before it was opened fails at once: "}{" would otherwise sum to 0 and
            // pass.
            return false;
        }
        // After a literal this is its closing quote or slash, so a "/" that follows is read as a
        // division.
        if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) previous = text[i];
    }
    return depth == 0;
}

// "_slot" and a number: a slot the decompiler found no trait for.
bool NamesANumberedSlot(const std::string& text)
{
    // Looks at each occurrence in turn: "_slots" is passed over, and a later "_slot3" is still
    // found.
    for (size_t at = text.find("_slot"); at != std::string::npos; at = text.find("_slot", at + 1))
        if (at + 5 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 5]))) return true;
    return false;
}

// Every line ends with CR LF, but for the lines of an XML literal, which keep
// the line breaks of the movie's text: another line break comes after markup
// opened since the last CR LF.
bool LinesEndWithCrLfOutsideXmlLiterals(const std::string& text)
{
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Moves `i` onto the LF, so that the loop does not meet it again as a lone line break,
            // and starts the next line behind it.
            lineStart = ++i + 1;
            continue;
        }
        // From here on the character is a lone CR or LF, allowed only inside an XML literal.
        if (text[i] != '\n' && text[i] != '\r') continue;
        // A tag's <, not the operator's (printed between spaces).
        bool markup = false;
        // Reading text[at + 1] stays in range because `at` is below `i`. When find gives npos, the
        // same comparison ends the loop.
        for (size_t at = text.find('<', lineStart); !markup && at < i; at = text.find('<', at + 1)) {
            const char next = text[at + 1];
            // "a < b" has a blank after the sign and does not count, while "<b>", "<>", "<!--" and
            // "<?xml" do.
            markup = std::isalpha(static_cast<unsigned char>(next)) || next == '>' || next == '!' || next == '?';
        }
        if (!markup) return false;
    }
    // Makes an empty text fail too, as well as a last line without its CR LF.
    return text.ends_with("\r\n");
}

// Where the class's file goes: package folders and the class name, each through the sanitiser.
std::string RelativePath(const std::string& package, const std::string& name)
{
    std::string path;
    // Runs once more when a dot ends the package, so empty parts count: "a.b" gives two folders,
    // "a." two and ".." three. An empty package gives none.
    for (size_t start = 0; !package.empty() && start <= package.size();) {
        const size_t dot = std::min(package.find('.', start), package.size());
        path += kvx::SafePathComponent(package.substr(start, dot - start)) + "/";
        start = dot + 1;
    }
    // 252 and the three characters of ".as" make 255, the usual limit for a file name.
    return path + kvx::SafePathComponent(name, 252) + ".as";
}

std::string RelativePath(const AS3ClassSource& c) { return RelativePath(c.GetPackageName(), c.GetName()); }

std::set<std::string> FilesUnder(const fs::path& folder)
{
    std::set<std::string> files;
    // The iterator would throw on a missing folder; a run that wrote nothing should compare as an
    // empty set.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// One file per class outside private namespaces, each a whole source file:
// `r` is what "as3 movie --out out" printed.
void ExpectClassFiles(const std::string& movie, const fs::path& out, const test::CommandResult& r)
{
    // A set, because two classes can lead to the same path and then share one file.
    std::set<std::string> expected;
    size_t blocks = 0;
    // The loop binds to a data member of the returned object, which keeps that temporary alive
    // until the loop ends. Reaching the blocks through a function call on it would not do so
    // before C++23.
    for (const test::MovieAbcBlock& block : test::ReadMovieAbcBlocks(movie).blocks) {
        AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
        file.Parse(false);
        ++blocks;
        for (const AS3ClassSource& c : file.GetClassSources())
            if (!c.isPrivate) expected.insert(RelativePath(c));
        // And a file for each public or internal package-level definition.
        const AS3SourceWriter writer(file);
        for (const AS3ScriptInfo& script : file.GetScripts())
            for (const AS3TraitInfo& trait : script.traits)
                if (writer.IsPackageDefinition(trait))
                    expected.insert(RelativePath(file.GetConstantPool().GetMultinameNamespace(trait.name),
                                                 file.GetConstantPool().GetMultinameName(trait.name)));
    }
    // A failed ASSERT leaves just this helper; the calling test goes on with its next movie.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    size_t printed = 0;
    // Line N of the output has to start with "abc N: ", so a block skipped or reported twice shows
    // up here.
    for (std::string line; std::getline(lines, line); ++printed)
        EXPECT_EQ(line.rfind("abc " + std::to_string(printed + 1) + ": ", 0), 0u) << line;
    EXPECT_EQ(printed, blocks);
    // Comparing whole sets catches additional files as well as missing ones.
    EXPECT_EQ(FilesUnder(out), expected);
    for (const std::string& name : expected) {
        const std::string text = test::ReadText(out / name);
        EXPECT_TRUE(text.starts_with("package")) << name;
        EXPECT_TRUE(BracesBalance(text)) << name;
        EXPECT_EQ(text.find("@%@"), std::string::npos) << name;
        // A body that cannot be structured shows its p-code in comments, never a goto.
        EXPECT_EQ(text.find(") goto "), std::string::npos) << name;
        EXPECT_EQ(text.find("branch count is:"), std::string::npos) << name;
        // Every slot the code reads or writes is named by its trait.
        EXPECT_FALSE(NamesANumberedSlot(text)) << name;
        EXPECT_TRUE(LinesEndWithCrLfOutsideXmlLiterals(text)) << name;
    }
}

TEST(KorvexCliCorpus, EveryAs3Movie_OneSourceFilePerClass)
{
    test::ScratchDir dir;
    std::vector<fs::path> movies;
    for (const auto& movie : test::CorpusMovies()) {
        const test::MovieAbcBlocks blocks = test::ReadMovieAbcBlocks(movie.string());
        // Movies that do not parse or hold no ABC block are left out, so `movies` and `outputs`
        // can be walked with one index.
        if (!blocks.parsed || blocks.blocks.empty()) continue;
        movies.push_back(movie);
    }
    const auto outputs = test::CorpusOutputs("as3", movies, dir.path());
    size_t videojs = 0;
    for (size_t i = 0; i < movies.size(); ++i) {
        SCOPED_TRACE(movies[i].filename().string());
        ExpectClassFiles(movies[i].string(), outputs[i].folder, outputs[i].result);
        if (movies[i].filename() != "videojs-swf-5__video-js.swf") continue;
        ++videojs;
        EXPECT_TRUE(fs::exists(outputs[i].folder / "com" / "videojs" / "VideoJSModel.as"));
        EXPECT_TRUE(fs::exists(outputs[i].folder / "VideoJS.as"));
    }
    // Without this count the two path checks above would drop out unnoticed if the movie left the
    // corpus.
    EXPECT_EQ(videojs, 1u);
    // Keeps the test from passing on an empty or shrunken corpus.
    EXPECT_GE(movies.size(), 34u);
}

// The ".as" files below the folder, by their paths in it.
std::map<fs::path, std::string> SourceFilesBelow(const fs::path& folder)
{
    // Keyed by the path inside the folder, so trees under different roots can be compared
    // directly.
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".as")
            files[entry.path().lexically_relative(folder)] = test::ReadText(entry.path());
    return files;
}

// The class folders beside an FLA and an XFL document hold every source file
// "korvex-cli as3" writes, package-level definitions included, with the
// byte-order mark before the same text.
TEST(KorvexCliCorpus, FlaAndXflClassFolders_HoldEverySourceFileOfAs3)
{
    test::ScratchDir dir;
    const fs::path movie = test::FixturesDir() / "swf" / "webuploader__Uploader.swf";
    const auto outputs = test::CorpusOutputs("as3", {movie}, dir.path());
    // Stops here on failure, since the folder read next may not exist after a failed run.
    ASSERT_EQ(outputs[0].result.exitCode, 0) << outputs[0].result.err;
    const std::map<fs::path, std::string> sources = SourceFilesBelow(outputs[0].folder);
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "fla", movie.string(), (dir / "fla/m.fla").string()},
                                                  {"export-movie", "xfl", movie.string(), (dir / "xfl/m.xfl").string()}});
    for (const auto& run : runs) ASSERT_EQ(run.exitCode, 0) << run.err;
    // More files than classes: the movie's package-level definitions.
    EXPECT_EQ(sources.size(), 483u);
    for (const char* form : {"fla", "xfl"}) {
        SCOPED_TRACE(form);
        const std::map<fs::path, std::string> written = SourceFilesBelow(dir / form);
        // Equal sizes, together with finding each source below, prove that both trees hold the
        // same paths.
        ASSERT_EQ(written.size(), sources.size());
        for (const auto& [path, text] : sources) {
            const auto found = written.find(path);
            ASSERT_NE(found, written.end()) << path;
            EXPECT_EQ(found->second, "\xEF\xBB\xBF" + text) << path;
        }
    }
}

// One class Main of package "ui" and one of the given package and name.
std::vector<uint8_t> ClassBlock(std::string_view package = "ui", std::string_view name = "Main")
{
    // With the default arguments both public classes are ui.Main, which makes one file. Each block
    // also holds ui.Main whatever the arguments are, so tests expect that path besides their own.
    test::AbcAsm abc;
    const uint32_t main = abc.QName("ui", "Main");
    const uint32_t other = abc.QName(package, name);
    const uint32_t init = abc.AddMethod({});
    abc.AddBody({.method = init, .code = {0x47}});
    abc.AddClass({.name = main, .instanceInit = init, .classInit = abc.AddMethod({})});
    abc.AddClass({.name = other, .instanceInit = init, .classInit = abc.AddMethod({})});
    // Lies in a private namespace, so it must not get a file; the exact file sets in the tests
    // below would show one.
    abc.AddClass({.name = abc.QName(abc.Namespace(kPrivateNs, "Main.as$1"), "Helper"), .instanceInit = init});
    return abc.BuildDoAbc2();
}

std::string WriteAs3Movie(const test::ScratchDir& dir, const std::vector<std::vector<uint8_t>>& blocks)
{
    test::SwfFixtureBuilder movie;
    movie.Version(10);
    // One DoABC2 tag per block in the order given, so the first block is "abc 1" in the output.
    for (const auto& block : blocks) movie.Tag(82, block, true);
    movie.ShowFrame().End();
    // The name is fixed, so a second movie written to the same folder replaces the first.
    const std::string path = (dir / "classes.swf").string();
    test::WriteFile(path, movie.Cws());
    return path;
}

// Class ui.Main and ui.Long, whose listing (--pcode) holds thousands of lines.
std::vector<uint8_t> LongClassBlock()
{
    test::AbcAsm abc;
    const uint32_t init = abc.AddMethod({});
    abc.AddBody({.method = init, .code = {0x47}});
    const uint32_t longInit = abc.AddMethod({});
    std::vector<uint8_t> code;
    // 2000 rounds of three bytes make 6000 bytes of code, and each round lists two instructions.
    // The push and pop cancel out, so the stack never grows.
    for (int i = 0; i < 2000; ++i) code.insert(code.end(), {0x24, 1, 0x29});  // pushbyte 1, pop
    code.push_back(0x47);
    abc.AddBody({.method = longInit, .code = code});
    abc.AddClass({.name = abc.QName("ui", "Main"), .instanceInit = init, .classInit = abc.AddMethod({})});
    abc.AddClass({.name = abc.QName("ui", "Long"), .instanceInit = longInit, .classInit = abc.AddMethod({})});
    return abc.BuildDoAbc2();
}

void MarkStale(const fs::path& out, const std::set<std::string>& files)
{
    // Truncates each file to a known text, so that afterwards it is plain which files the program
    // replaced.
    for (const std::string& name : files) std::ofstream(out / name, std::ios::binary | std::ios::trunc) << "stale";
}

// A re-export replaces every file of the folder; one that cannot write a
// file (a file size limit stops the long class) replaces none.
TEST(KorvexCliAs3, ReExportReplacesEveryFile_AndAFailedOneNone)
{
    test::ScratchDir dir;
    const std::string movie = WriteAs3Movie(dir, {LongClassBlock()});
    const fs::path out = dir / "out";
    ASSERT_EQ(test::RunCommand(KORVEX_CLI, {"as3", movie, "--pcode", "--out", out.string()}).exitCode, 0);
    const std::set<std::string> files = FilesUnder(out);
    ASSERT_EQ(files, (std::set<std::string>{"ui/Main.as", "ui/Long.as"}));
    std::map<std::string, std::string> fresh;
    // The first export is the reference that the second one has to reproduce exactly.
    for (const std::string& name : files) fresh[name] = test::ReadText(out / name);
    // The limit set below is 4 blocks: 2048 bytes in a shell that counts 512-byte blocks, 4096
    // where a block is 1024. Long.as is over both and Main.as under both, so in either case just
    // the long class fails.
    ASSERT_GT(fresh["ui/Long.as"].size(), 4096u);
    ASSERT_LT(fresh["ui/Main.as"].size(), 2048u);

    MarkStale(out, files);
    const auto again = test::RunCommand(KORVEX_CLI, {"as3", movie, "--pcode", "--out", out.string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Equal sets also show that nothing was added beside the two sources.
    EXPECT_EQ(FilesUnder(out), files) << "no temporary file is left";
    for (const std::string& name : files) EXPECT_EQ(test::ReadText(out / name), fresh[name]) << name;

    // Main.as fits the limit and could be written, so finding it stale afterwards shows that no
    // file is replaced until the whole export has succeeded. In the shell command the program path
    // becomes $0 and the rest "$@"; both the limit and the ignored signal survive exec.
    MarkStale(out, files);
    // dash counts the limit in 512-byte blocks; the ignored signal makes the write fail instead.
    const auto failed = test::RunCommand("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"", KORVEX_CLI,
                                                     "as3", movie, "--pcode", "--out", out.string()});
    EXPECT_EQ(failed.exitCode, 1) << failed.err;
    EXPECT_NE(failed.err.find("Long.as: cannot write the file"), std::string::npos) << failed.err;
    EXPECT_EQ(FilesUnder(out), files);
    for (const std::string& name : files) EXPECT_EQ(test::ReadText(out / name), "stale") << name;
}

TEST(KorvexCliAs3, ListingModes)
{
    test::ScratchDir dir;
    const std::string movie = WriteAs3Movie(dir, {ClassBlock()});
    // The second command puts --out before the movie and --bytes after it, so the order of the
    // arguments is tested as well.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"as3", movie, "--pcode", "--out", (dir / "p").string()},
                                                  {"as3", "--out", (dir / "b").string(), movie, "--bytes"}});
    const auto& pcode = runs[0];
    ASSERT_EQ(pcode.exitCode, 0) << pcode.err;
    EXPECT_EQ(pcode.out.rfind("abc 1: 2 classes, ", 0), 0u) << pcode.out;
    // The listing stands in place of the method body, between the braces of the source.
    EXPECT_NE(test::ReadText(dir / "p/ui/Main.as").find("        {\r\n\t\t\t_as3_returnvoid \r\n        }"),
              std::string::npos);
    const auto& bytes = runs[1];
    ASSERT_EQ(bytes.exitCode, 0) << bytes.err;
    // With --bytes a comment line holding the raw bytes, here the single 47, comes before each
    // instruction.
    EXPECT_NE(test::ReadText(dir / "b/ui/Main.as").find("        {\r\n//47 \r\n_as3_returnvoid \r\n        }"),
              std::string::npos);
}

TEST(KorvexCliAs3, NamesFromTheMovieStayInsideTheOutputFolder)
{
    test::ScratchDir dir;
    // The package ".." splits at its dots into three empty parts, each written as "_". In "a/b."
    // the slash becomes "_" and the final dot adds an empty part, giving a_b/_. The slashes in
    // "../../evil" turn into "_", which leaves one harmless file name.
    const std::string movie = WriteAs3Movie(dir, {ClassBlock("..", "../../evil"), ClassBlock("a/b.", "x\ny")});
    const auto r = test::RunCommand(KORVEX_CLI, {"as3", movie, "--out", (dir / "out").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Names print control bytes as hex already (the line break as "a").
    EXPECT_EQ(FilesUnder(dir / "out"),
              (std::set<std::string>{"ui/Main.as", "_/_/_/.._.._evil.as", "a_b/_/xay.as"}));
}

TEST(KorvexCliAs3, DamagedBlockOrUnwritableFolder_OneErrorLine)
{
    test::ScratchDir dir;
    std::vector<uint8_t> cut = ClassBlock();
    cut.resize(cut.size() - 3);
    const std::string movie = WriteAs3Movie(dir, {cut, ClassBlock("ui", "Second")});
    // A folder of its own, because WriteAs3Movie uses the same file name each time and would
    // overwrite the damaged movie.
    const test::ScratchDir wholeDir;
    const std::string whole = WriteAs3Movie(wholeDir, {ClassBlock()});
    // Linux lets nobody create a folder directly under /proc, not even root, so the second command
    // fails under any account.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"as3", movie, "--out", (dir / "out").string()},
                                                  {"as3", whole, "--out", "/proc/korvex-no-such-folder"}});
    const auto& r = runs[0];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("korvex-cli: " + movie + ": abc 1: ABC block truncated", 0), 0u) << r.err;
    // One line break in the error output means one error line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    // The rest is still written.
    EXPECT_TRUE(fs::exists(dir / "out" / "ui" / "Second.as"));

    const auto& unwritable = runs[1];
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(std::count(unwritable.err.begin(), unwritable.err.end(), '\n'), 1) << unwritable.err;
}

TEST(KorvexCliAs3, Usage)
{
    // The last command is the well-formed one; the check of the results relies on that position.
    const auto runs = test::RunBatch(KORVEX_CLI, {
                                                      {"as3"},
                                                      {"as3", "a.swf"},
                                                      {"as3", "a.swf", "--out"},
                                                      {"as3", "a.swf", "--out", "d", "--pcode", "--bytes"},
                                                      {"as3", "a.swf", "--out", "d", "--html"},
                                                      {"as3", "a.swf", "b.swf", "--out", "d"},
                                                      {"as3", "/nonexistent/movie.swf", "--out", "d"},
                                                  });
    // Leaves out the last run. The others expect 2 and not 1, although this test creates no a.swf:
    // wrong arguments are reported as usage errors, not as a missing file.
    for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].exitCode, 2) << i;
    const auto& missing = runs.back();
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("korvex-cli: /nonexistent/movie.swf: ")) << missing.err;
}

} // namespace

} // namespace kvx
