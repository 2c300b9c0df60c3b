/*
 * Reads compound files back through two outside programs, gsf and the npm module cfb, and collects
 * stream names and bytes in ReadBack values. The gsf path lists the file and then starts one
 * process per stream, while the cfb path runs a single node script for many files and parses its
 * line output. The two Missing functions tell a test why to skip and give an empty text when the
 * tool is there. A result counts as good when ok is set; otherwise error says why.
 */
#include "compound_readers.h"

#include "support/run_command.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kvx {

namespace test::fla {

namespace {

namespace fs = std::filesystem;

constexpr const char* kGsf = "/usr/bin/gsf";

// Takes the XDG cache folder, or .cache under the home folder when that variable is unset or
// empty. Without a home either, the path starts at the root.
fs::path CfbModule()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = cache && *cache ? fs::path(cache) : fs::path(home ? home : "/") / ".cache";
    return base / "korvex" / "cfb" / "node_modules" / "cfb";
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // Two digits make a byte, so "0aff" gives 10 and 255. A single digit left at the end is
    // ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

std::string GsfMissing()
{
    return fs::exists(kGsf) ? "" : "gsf (libgsf-bin) is not installed; run scripts/setup";
}

std::string CfbMissing()
{
    if (!fs::exists("/usr/bin/node") && !fs::exists("/usr/local/bin/node")) return "node is not installed";
    return fs::exists(CfbModule() / "package.json") ? "" : "npm cfb is not installed; run scripts/setup";
}

ReadBack ReadWithGsf(const fs::path& file, bool withBytes)
{
    ReadBack back;
    const CommandResult list = RunCommand(kGsf, {"list", file.string()});
    if (list.exitCode != 0) {
        back.error = "gsf list failed: " + list.err;
        return back;
    }
    std::istringstream lines(list.out);
    std::string line;
    std::getline(lines, line);  // the file name
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, size;
        fields >> kind;
        // Lines of another kind, such as folders, carry no stream.
        if (kind != "f") continue;
        fields >> size;
        std::string name;
        // Takes the rest of the line, because names such as "Symbol 1" contain spaces.
        std::getline(fields >> std::ws, name);
        if (!withBytes) {
            // Without the bytes the stream gets zeros in its listed size, so names and sizes can
            // still be compared.
            back.streams[name].resize(std::stoull(size));
            continue;
        }
        const CommandResult cat = RunCommand(kGsf, {"cat", file.string(), name});
        // Output of the wrong length is an error even when gsf reports success, so a cut stream
        // cannot pass.
        if (cat.exitCode != 0 || cat.out.size() != std::stoull(size)) {
            back.error = "gsf cat \"" + name + "\" gave " + std::to_string(cat.out.size()) + " bytes of " + size +
                         ": " + cat.err;
            return back;
        }
        back.streams[name] = Bytes(cat.out);
    }
    back.ok = true;
    return back;
}

std::vector<ReadBack> ReadWithCfb(const std::vector<fs::path>& files)
{
    // One node process for all the files (its start costs more than most
    // reads): "#file N" before the streams of the n-th file, "#error N
    // <why>" for a file cfb cannot read.
    static constexpr const char* kScript =
        "const CFB = require(process.argv[1]); const fs = require('fs');"
        "process.argv.slice(2).forEach((file, n) => {"
        " let doc; try { doc = CFB.read(fs.readFileSync(file), {type: 'buffer'}); }"
        " catch (e) { console.log('#error ' + n + ' ' + String(e).split('\\n')[0]); return; }"
        " console.log('#file ' + n);"
        " doc.FileIndex.forEach((e) => { if (e.type === 2) console.log(e.name + '\\t' + e.size + '\\t' +"
        " Buffer.from(e.content || []).toString('hex')); });"
        " doc.FullPaths.forEach((p) => console.log('#entry\\t' + p)); });";
    std::vector<ReadBack> backs(files.size());
    if (files.empty()) return backs;
    // With -e node puts the first extra argument at process.argv[1], so the module path must come
    // before the files, which the script takes from index 2 on.
    std::vector<std::string> args = {"node", "-e", kScript, CfbModule().string()};
    for (const fs::path& file : files) args.push_back(file.string());
    const CommandResult run = RunCommand("/usr/bin/env", args);
    if (run.exitCode != 0) {
        // A failed process cannot be tied to one file, so every result gets the error.
        for (ReadBack& back : backs) back.error = "cfb could not read the file: " + run.err;
        return backs;
    }
    std::istringstream lines(run.out);
    std::string line;
    ReadBack* back = nullptr;
    while (std::getline(lines, line)) {
        // Handled before the tab count below, which would take these one-tab lines for unknown
        // markers and skip them.
        if (line.starts_with("#entry\t")) {
            if (back && back->ok) back->entries.push_back(line.substr(7));
            continue;
        }
        const size_t tab1 = line.find('\t');
        // A stream line is name, size and hex with two tabs between. Without a first tab, tab1 + 1
        // wraps to 0 and the second search finds nothing either, so marker lines reach the branch
        // below.
        const size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            const bool file = line.starts_with("#file ");
            if (!file && !line.starts_with("#error ")) continue;
            const size_t n = std::stoull(line.substr(file ? 6 : 7));
            // Selects the result that the following lines belong to; a number out of range makes
            // them be ignored.
            back = n < backs.size() ? &backs[n] : nullptr;
            if (back && file) back->ok = true;
            // For "#error 12 why" the search from position 7 finds the space after the number, and
            // the reason starts behind it.
            if (back && !file) back->error = "cfb could not read the file: " + line.substr(line.find(' ', 7) + 1);
            continue;
        }
        if (!back || !back->ok) continue;
        std::vector<uint8_t> bytes = FromHex(line.substr(tab2 + 1));
        if (bytes.size() != std::stoull(line.substr(tab1 + 1, tab2 - tab1 - 1))) {
            // Clearing ok also makes the loop skip the remaining lines of this file.
            back->ok = false;
            back->streams.clear();
            back->error = "cfb gave a stream of another size than its entry: " + line.substr(0, tab2);
            continue;
        }
        back->streams[line.substr(0, tab1)] = std::move(bytes);
    }
    // Catches a file for which the script printed neither marker, so a result that is not ok still
    // has a reason.
    for (ReadBack& each : backs)
        if (!each.ok && each.error.empty()) each.error = "cfb gave nothing for the file";
    return backs;
}

// One file in gives exactly one result out, so front() is valid.
ReadBack ReadWithCfb(const fs::path& file) { return std::move(ReadWithCfb(std::vector<fs::path>{file}).front()); }

fs::path WriteDocument(const fs::path& folder, const std::vector<uint8_t>& bytes)
{
    const fs::path file = folder / "document.fla";
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned to a reader.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

} // namespace test::fla

} // namespace kvx
