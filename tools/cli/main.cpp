// korvex-cli: the developers' headless window on the engine. Acceptance checks
// and benchmarks drive it; it is not installed for users.
#include "commands.h"

#include "swf/parse/swf_base_parse.h"
#include "util/file_io.h"
#include "util/out_of_memory.h"
#include "util/utf.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace kvx {

namespace {

struct CommandEntry {
    std::string_view name;
    std::string_view synopsis;
    cli::Command run;
};

// FindCommand searches this table and Usage prints it in this order, so a command without a row
// can be neither run by name nor listed. The synopsis is a separate copy of the usage text a
// command passes to FailUsage; change both together.
constexpr CommandEntry kCommands[] = {
    {"version", "version", cli::RunVersion},
    {"tags", "tags FILE", cli::RunTags},
    {"abc", "abc FILE", cli::RunAbc},
    {"tree", "tree FILE", cli::RunTree},
    {"model", "model FILE [--glyph-outlines] [--default-names]", cli::RunModel},
    {"scripts", "scripts FILE [--pcode|--bytes] [--html]", cli::RunScripts},
    {"as2", "as2 FILE.bin --version V --kind K [--event N] [--pcode|--bytes]", cli::RunAs2},
    {"export-images", "export-images FILE DIR", cli::RunExportImages},
    {"export-sounds", "export-sounds FILE DIR", cli::RunExportSounds},
    {"export-videos", "export-videos FILE DIR", cli::RunExportVideos},
    {"as3", "as3 FILE --out DIR [--pcode|--bytes]", cli::RunAs3},
    {"export", "export FILE --id N (--swf OUT | --media DIR)", cli::RunExport},
    {"export-frame", "export-frame FILE N OUT", cli::RunExportFrame},
    {"export-swfs", "export-swfs FILE DIR", cli::RunExportSwfs},
    {"decompress", "decompress IN OUT", cli::RunDecompress},
    {"replace", "replace FILE [--id N (--image F | --sound F | --shape F | --text F)]... OUT.swf", cli::RunReplace},
    {"batch", "batch DIR COMMAND [ARG]... [\";\" COMMAND [ARG]...]...", cli::RunBatch},
    {"export-movie",
     "export-movie {fla|xfl|xfl-zip|html5|html5-sprite|svg|flex|mxml} IN.swf OUT [--version N] [--no-folders] "
     "[--id N] [--progress] [--summary]",
     cli::RunExportMovie},
    {"render", "render FILE (--id N | --frame N) OUT.png [--size S]", cli::RunRender},
    {"svg", "svg IN.svg OUT.zls", cli::RunSvg},
};

} // namespace

namespace cli {

Command FindCommand(std::string_view name)
{
    for (const CommandEntry& c : kCommands)
        if (c.name == name) return c.run;
    return nullptr;
}

int Usage()
{
    std::fputs("usage: korvex-cli <command> [arguments]\ncommands:\n", stderr);
    for (const CommandEntry& c : kCommands) std::fprintf(stderr, "  %.*s\n", int(c.synopsis.size()), c.synopsis.data());
    return kUsage;
}

int FailInput(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "korvex-cli: %s: %s\n", DisplayText(file).c_str(), DisplayText(reason).c_str());
    return kBadInput;
}

void Warn(const std::string& file, const std::string& text)
{
    std::fprintf(stderr, "korvex-cli: %s: warning: %s\n", DisplayText(file).c_str(), DisplayText(text).c_str());
}

// Tabs and line ends count as control characters here, so a name cannot split a tab-separated
// line. The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass
// the < 0x20 test and turn into "?".
std::string ListingField(std::string text)
{
    if (text.empty()) return "-";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// std::from_chars takes no leading blank or plus sign, and no minus for an unsigned type; empty or
// overflowing text fails and leaves value as it was. The check of ptr refuses trailing characters:
// "12x" returns false, though value is by then 12, so use value only after true.
bool ParseNumber(const std::string& text, unsigned long& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool LoadMovie(CSWFBaseParse& parse, const std::string& file, bool headerOnly)
{
    if (!parse.ParseFile(file, headerOnly)) {
        FailInput(file, parse.GetLoadError());
        return false;
    }
    if (!parse.GetLoadWarning().empty()) Warn(file, parse.GetLoadWarning());
    return true;
}

int RunCommand(Command run, const Args& args)
{
    // The lambda sets status only when the command returns; the out-of-memory branch ignores it
    // and reports the first argument, usually the file, or the program name when there is none.
    int status = kBadInput;
    if (kvx::RanOutOfMemory([&] { status = run(args); }))
        return FailInput(args.empty() ? std::string("korvex-cli") : args.front(), kvx::kOutOfMemoryText);
    return status;
}

int FailUsage(const std::string& usage)
{
    std::fprintf(stderr, "usage: korvex-cli %s\n", usage.c_str());
    return kUsage;
}

} // namespace cli

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc < 2) return cli::Usage();
    // The tests' stand-in for a nearly full disk: the file writers take this
    // many bytes more and then fail as on a full disk.
    unsigned long writable = 0;
    if (const char* bytes = std::getenv("KORVEX_CLI_WRITABLE_BYTES"); bytes && cli::ParseNumber(bytes, writable))
        SetWritableBytes(int64_t(std::min<unsigned long>(writable, INT64_MAX)));
    const cli::Command run = cli::FindCommand(argv[1]);
    // The command name is left out of Args: "tags a.swf" gives RunTags one argument. The argc
    // check above keeps argv + 2 within the range, and an unknown name ends in the usage text with
    // status 2.
    return run ? cli::RunCommand(run, cli::Args(argv + 2, argv + argc)) : cli::Usage();
}
