/*
 * Runs the file helpers against real files in a scratch folder: writing, checked writing, writing
 * in pieces, copying, reading, creating folders and naming temporaries. New content goes to a
 * temporary sibling first, so many tests check both the content under the final name and the
 * number of entries left in the folder. Two settings outlive a single call: SetWritableBytes,
 * which imitates a full disk until it is set back to -1, and the folder prompt, which
 * ScriptedFolderPrompt installs for its own lifetime.
 */
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/folder.h"
#include "util/temp_folder.h"
#include "util/utf.h"

#include "support/fixtures.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

TEST(WriteBufferToFile, WritesWithAndWithoutBom)
{
    test::ScratchDir dir;
    const std::string file = (dir / "out.txt").string();
    ASSERT_TRUE(WriteStringToFile(file, "abc", true));
    EXPECT_EQ(test::ReadText(file), "\xEF\xBB\xBF" "abc");
    // The second text is shorter than the first, 2 bytes against 6 with the byte order mark, so
    // remains of the old content would show.
    ASSERT_TRUE(WriteBufferToFile(file, "xy", 2, false));
    EXPECT_EQ(test::ReadText(file), "xy");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no temporary file left behind";

    // The temporary sibling must fit beside a name of the longest length.
    const std::string longest = (dir / std::string(255, 'n')).string();
    // 255 bytes is the usual limit for a name on Linux file systems, so a temporary named by
    // adding a suffix to the whole target name would be too long.
    EXPECT_TRUE(WriteStringToFile(longest, "abc", false));
    EXPECT_EQ(test::ReadText(longest), "abc");
}

TEST(WriteBufferToFile, ReportsFailures)
{
    test::ScratchDir dir;
    EXPECT_FALSE(WriteBufferToFile("/dev/full", "abc", 3, false));  // ENOSPC on write
    EXPECT_FALSE(WriteBufferToFile((dir / "missing/out.bin").string(), "abc", 3, false));
    // /proc/version is a file, so nothing can be created below it, not even by root.
    EXPECT_FALSE(WriteBufferToFile("/proc/version/x", "abc", 3, false));
    EXPECT_FALSE(WriteBufferToFile("", "abc", 3, false));
    // The four bytes are a, C0, 80 and b. C0 80 is the overlong two-byte form of NUL, so the name
    // is refused although it holds no zero byte. The literal is split because b would otherwise be
    // read as a third hex digit.
    EXPECT_FALSE(WriteBufferToFile(std::string("a\xC0\x80" "b", 4), "abc", 3, false));  // embedded NUL
}

TEST(WriteBufferToFile, ReplacingKeepsTheModeOfTheOldFile)
{
    test::ScratchDir dir;
    const std::string file = (dir / "keep.bin").string();
    ASSERT_TRUE(WriteStringToFile(file, "old", false));
    // 0640 is neither the 0644 a new file commonly gets nor the 0600 of a private temporary, so
    // finding it afterwards shows that it came from the old file.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteStringToFile(file, "new", false));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(test::ReadText(file), "new");
}

TEST(WriteBufferToFileChecked, TheCheckSeesTheWrittenFileAndARefusalKeepsTheOldOne)
{
    test::ScratchDir dir;
    const std::string file = (dir / "movie.swf").string();
    ASSERT_TRUE(WriteStringToFile(file, "old", false));
    std::string seen;
    // The callback gets the path of the file just written, before it takes the target's place.
    // Here it reads new while the target still holds old, and returning false drops the new file.
    auto readAndRefuse = [&](const std::string& written) {
        seen = test::ReadText(written);
        return false;
    };
    EXPECT_FALSE(WriteBufferToFileChecked(file, "new", 3, readAndRefuse));
    EXPECT_EQ(seen, "new");
    EXPECT_EQ(test::ReadText(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "the refused file is removed";

    EXPECT_TRUE(WriteBufferToFileChecked(file, "new", 3, [](const std::string&) { return true; }));
    EXPECT_EQ(test::ReadText(file), "new");
    // The check approves, so the failure can only come from the target itself.
    EXPECT_FALSE(WriteBufferToFileChecked("/dev/null", "abc", 3, [](const std::string&) { return true; }))
        << "a device cannot be replaced";
}

// A document written from its parts where they lie: in order, empty parts
// skipped, alone or in a batch; a disk that fills within a later part keeps
// the old file.
TEST(WritePiecesToFile, WritesThePartsInOrderAndAFailedOneKeepsTheOldFile)
{
    test::ScratchDir dir;
    const std::string file = (dir / "doc.bin").string();
    // The spans point into string literals, which live as long as the program, so no copy is
    // needed to keep them valid.
    const auto bytes = [](std::string_view text) {
        return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    const std::span<const uint8_t> pieces[] = {bytes("head"), {}, bytes("-body-"), bytes("tail")};
    ASSERT_TRUE(WritePiecesToFile(file, pieces));
    EXPECT_EQ(test::ReadText(file), "head-body-tail");
    {
        FileReplaceBatch batch;
        // The batch is not passed in: being open is enough for the write to be held back. Only the
        // first three pieces are written, so the result differs from the content already there.
        ASSERT_TRUE(WritePiecesToFile(file, std::span(pieces).first(3)));
        EXPECT_EQ(test::ReadText(file), "head-body-tail") << "nothing is replaced before the commit";
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(test::ReadText(file), "head-body-");
    // The pieces hold 4, 0, 6 and 4 bytes. With room for 12, the first three fit in 10 and the
    // last one fails after 2 of its 4 bytes.
    SetWritableBytes(12);
    EXPECT_FALSE(WritePiecesToFile(file, pieces));
    SetWritableBytes(-1);
    EXPECT_EQ(test::ReadText(file), "head-body-");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no partial file left behind";
}

// A disk that fills up in the middle of a write: the write fails and the
// old file stays, whole.
TEST(WriteBufferToFile, AFullDiskKeepsTheOldFile)
{
    test::ScratchDir dir;
    const std::string file = (dir / "doc.bin").string();
    ASSERT_TRUE(WriteStringToFile(file, "old", false));
    const std::string copied = (dir / "copy.bin").string();
    for (const int64_t room : {0, 2, 5}) {
        SetWritableBytes(room);
        // The text is 13 bytes long, so even the largest room, 5, runs out. The failed write uses
        // the room up, which is why the copy of a mere 3 bytes fails right after it.
        EXPECT_FALSE(WriteStringToFile(file, "a longer text", false)) << room;
        EXPECT_FALSE(CopyFileTail(file, 0, copied)) << room;
        EXPECT_EQ(WritableBytes(), 0) << "what was written counts";
        // The limit has to be lifted before the next round.
        SetWritableBytes(-1);
        EXPECT_EQ(test::ReadText(file), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no partial file left behind";
    }
    // The source is exactly 3 bytes long, so this is the smallest room that must succeed.
    SetWritableBytes(3);
    EXPECT_TRUE(CopyFileTail(file, 0, copied)) << "room for all of it";
    SetWritableBytes(-1);
    // The number is the offset at which copying starts: 1 skips the o of old and leaves ld. The
    // target exists by now and is replaced.
    EXPECT_TRUE(CopyFileTail(file, 1, copied));
    EXPECT_EQ(test::ReadText(copied), "ld");
    EXPECT_FALSE(CopyFileTail((dir / "missing").string(), 0, copied));
    EXPECT_FALSE(CopyFileTail(file, 0, "/dev/null")) << "a device cannot be replaced";
}

// Names that are not UTF-8 (a Latin-1 é, a byte FF) are written, read and
// made as the bytes they are.
// A save killed partway leaves its hidden sibling behind: the next save into
// the folder removes those of processes that have ended, and only those.
TEST(WriteBufferToFile, RemovesTheSiblingsThatEndedWritersLeft)
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffer flushing that the child inherited from the test
    // program.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child stays in the process table and its id still looks
    // alive. Reaping it makes the id that of a process that is gone.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string ended = std::to_string(child), running = std::to_string(::getpid());

    test::ScratchDir dir;
    // The names are built as a dot, the target name, the process id, a number and .part. The
    // second one belongs to a different target than the file saved below, so the sweep covers the
    // folder and not just one name.
    const std::vector<std::string> stale = {".movie.swf." + ended + ".123.part", ".other.swf." + ended + ".9.part"};
    const std::vector<std::string> kept = {
        ".movie.swf." + running + ".5.part",  // this process's own, still pending
        "movie.swf." + ended + ".5.part",     // not hidden
        ".movie.swf." + ended + ".part",      // no writer
        ".movie.swf." + ended + ".5.partial",
        "." + ended + ".5.part",  // no name
    };
    for (const auto& names : {stale, kept})
        for (const std::string& name : names) std::ofstream(dir / name) << "x";
    // The folder's name fits the pattern in full; it must stay because it is not a file.
    fs::create_directory(dir / (".folder." + ended + ".1.part"));

    // This save triggers the sweep.
    ASSERT_TRUE(WriteStringToFile((dir / "movie.swf").string(), "saved", false));
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / (".folder." + ended + ".1.part")));
}

TEST(FileHelpers, NamesThatAreNotUtf8_WorkAsTheirBytes)
{
    test::ScratchDir dir;
    // FF occurs nowhere in UTF-8, and E9 would open a three-byte sequence that does not follow
    // here. Converting such names to UTF-16 by the standard rules and back would lose these bytes.
    const std::string folder = (dir / "out\xFF").string() + "/caf\xE9";
    ASSERT_TRUE(EnsureFolderUtf8(folder));
    const std::string file = folder + "/\xE9t\xE9.bin";
    ASSERT_TRUE(WriteStringToFile(file, "abc", false));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes, 100));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_TRUE(PathExistsAnsi(file));
    // This looks the file up by its raw bytes without the helpers. If they all altered the name in
    // the same way, the checks above would still pass and this one would fail.
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir.path()) / "out\xFF" / "caf\xE9" / "\xE9t\xE9.bin"));
    EXPECT_TRUE(DeleteFileAnsi(file));
}

// A small file costs a buffer of its own size, not a piece of a megabyte;
// files around the piece size read whole.
TEST(ReadFileBytes, BufferFitsTheFile)
{
    test::ScratchDir dir;
    const std::string file = (dir / "bytes").string();
    // Besides an empty and a small file, the sizes lie one byte below, exactly at and five bytes
    // above 1 MiB.
    for (const size_t size : {size_t(0), size_t(100), (size_t(1) << 20) - 1, size_t(1) << 20, (size_t(1) << 20) + 5}) {
        std::string text(size, 'x');
        // The differing last byte shows that the end of the file arrived at the end of the buffer.
        if (size > 0) text.back() = 'y';
        ASSERT_TRUE(WriteStringToFile(file, text, false));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes, uint64_t(1) << 21)) << size;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << size;
        if (size < 4096) {
            // The vector is new in each round, so its capacity comes from this read alone. One
            // byte beyond the size is tolerated.
            EXPECT_LE(bytes.capacity(), size + 1);
        }
    }
}

// Opening never waits for a writer: only regular files are opened.
TEST(OpenFileForReading, RefusesAnythingButARegularFile)
{
    test::ScratchDir dir;
    const std::string fifo = (dir / "pipe").string();
    // The pipe has no writer, so a plain blocking open for reading would wait forever, and the
    // test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = (dir / "file").string();
    ASSERT_TRUE(WriteStringToFile(file, "x", false));
    const struct {
        std::string path;
        const char* error;  // empty: opens
    } cases[] = {
        {file, ""},
        {fifo, "the path is not a regular file (a pipe, socket or device)"},
        {"/dev/null", "the path is not a regular file (a pipe, socket or device)"},
        {dir.path().string(), "the path is a folder, not a file"},
        {(dir / "missing").string(), "cannot open the file (No such file or directory)"},
        {std::string("a\0b", 3), "the path is not a valid file name"},
    };
    for (const auto& c : cases) {
        std::string error;
        const FilePtr opened = OpenFileForReading(c.path, &error);
        // A first character of zero means an empty error text, so the row expects success. The
        // message is compared in that case too: a successful open must leave it empty.
        EXPECT_EQ(opened != nullptr, *c.error == 0) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileBytes(fifo, bytes, 100));
}

TEST(EnsureFolderUtf8, CreatesEveryMissingLevel)
{
    test::ScratchDir dir;
    const fs::path deep = dir / "a/b/c";
    EXPECT_TRUE(EnsureFolderUtf8(deep.string()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(EnsureFolderUtf8(deep.string()));  // already there
}

TEST(EnsureFolderUtf8, RefusesRelativeAndControlCharacterPaths)
{
    test::ScratchDir dir;
    EXPECT_FALSE(EnsureFolderUtf8("relative/folder"));
    // The path would resolve against the working directory, so that is where a wrongly created
    // folder would appear.
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_FALSE(EnsureFolderUtf8((dir / "bad\x01name").string()));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // The path is absolute and well formed; it fails because its parent is a file.
    EXPECT_FALSE(EnsureFolderUtf8("/proc/version/sub"));
}

// Answers the folder prompt as told and keeps what it was shown.
class ScriptedFolderPrompt : public FolderPrompt {
public:
    // Installs itself on construction, so a test only has to declare it. The destructor clears the
    // setting and does not bring back an earlier prompt, so two of them must not be nested.
    explicit ScriptedFolderPrompt(bool answer) : answer_(answer) { SetFolderPrompt(this); }
    ~ScriptedFolderPrompt() override { SetFolderPrompt(nullptr); }
    bool ConfirmCreate(const std::u16string& message) override
    {
        shown.push_back(message);
        return answer_;
    }
    // Failures go into the same list as questions, which keeps the order in which they were shown.
    void ReportFailure(const std::u16string& message) override { shown.push_back(message); }
    std::vector<std::u16string> shown;

private:
    bool answer_;
};

TEST(EnsureFolderExists, WithPromptAsksFirst_AndReportsAFailure)
{
    test::ScratchDir dir;
    const std::u16string folder = NativeUtf8ToWide((dir / "new").string());
    {
        ScriptedFolderPrompt no(false);
        EXPECT_FALSE(EnsureFolderExists(folder, true));
        EXPECT_EQ(no.shown, (std::vector<std::u16string>{u"Directory \"" + folder +
                                                         u"\" does not exist. Would you like to create it now?"}));
        // The refusal above created nothing, so this call really makes the folder. The count stays
        // at 1 because no further question is asked.
        EXPECT_TRUE(EnsureFolderExists(folder, false)) << "without prompt nothing is asked";
        EXPECT_EQ(no.shown.size(), 1u);
    }
    ScriptedFolderPrompt yes(true);
    // The answer is yes, but the folder cannot be made below a file. The list then holds the
    // question first and the failure second.
    EXPECT_FALSE(EnsureFolderExists(u"/proc/version/sub", true));
    ASSERT_EQ(yes.shown.size(), 2u);
    // rfind with position 0 tests for a prefix. Whatever follows the path in the message is left
    // unchecked.
    EXPECT_EQ(yes.shown[1].rfind(u"Failed to create directory:\r\n/proc/version/sub\r\n", 0), 0u);
}

TEST(TempFiles, AreDistinctPrivateFilesInThePrivateFolder)
{
    const std::string folder = GetTempPathAnsi();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    struct stat st {};
    ASSERT_EQ(stat(kvx::PrivateTempFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string a, b;
    // With the number 0 the helper picks a unique name itself and creates the file, so two calls
    // with the same prefix give different files.
    EXPECT_NE(GetTempFileNameAnsi(folder, "~korvex", 0, a), 0u);
    EXPECT_NE(GetTempFileNameAnsi(folder, "~korvex", 0, b), 0u);
    EXPECT_NE(a, b);
    for (const std::string& f : {a, b}) {
        ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(f.rfind(folder, 0), 0u);
        EXPECT_TRUE(fs::path(f).filename().string().starts_with("~korvex"));
        EXPECT_TRUE(PathExistsAnsi(f));
        EXPECT_TRUE(DeleteFileAnsi(f));
        EXPECT_FALSE(PathExistsAnsi(f));
    }
    std::string named;
    // A number other than 0 is used as given and returned: 0x1F becomes 1F in upper-case hex. Only
    // the name is built and no file is created. The folder already ends in a slash, so the name is
    // simply appended.
    EXPECT_EQ(GetTempFileNameAnsi(folder, "~tag_", 0x1F, named), 0x1Fu);
    EXPECT_EQ(named, folder + "~tag_1F.tmp");
    EXPECT_FALSE(PathExistsAnsi(named));
}

} // namespace

} // namespace kvx
