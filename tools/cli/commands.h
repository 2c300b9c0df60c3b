// Subcommands of korvex-cli. Each returns the process exit status:
// 0 success, 1 bad or unreadable input, 2 wrong usage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFBaseParse;

namespace cli {

using Args = std::vector<std::string>;

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

using Command = int (*)(const Args& args);
// The command of that name, or null.
Command FindCommand(std::string_view name);
// Runs the command; one that runs out of memory prints "korvex-cli: <its
// first argument>: out of memory: …" and returns kBadInput.
int RunCommand(Command run, const Args& args);
// Prints every command's synopsis on stderr and returns kUsage.
int Usage();

// Prints "korvex-cli: <file>: <reason>" on stderr and returns kBadInput.
// File names are bytes: what is not UTF-8 is shown escaped (\xE9).
int FailInput(const std::string& file, const std::string& reason);
// Prints "korvex-cli: <file>: warning: <text>" on stderr.
void Warn(const std::string& file, const std::string& text);
// A field of a one-line listing: "-" when empty, control characters as "?".
std::string ListingField(std::string text);
// A whole decimal number.
bool ParseNumber(const std::string& text, unsigned long& value);
// Parses the movie FILE whole, or its header only. Prints what the load
// found wrong without failing ("korvex-cli: <file>: warning: <text>"), or
// why it failed as FailInput does; false when it did not load.
bool LoadMovie(CSWFBaseParse& parse, const std::string& file, bool headerOnly = false);
// Prints the usage line of a command on stderr and returns kUsage.
int FailUsage(const std::string& usage);

int RunVersion(const Args& args);
int RunTags(const Args& args);
int RunAbc(const Args& args);
int RunTree(const Args& args);
int RunModel(const Args& args);
int RunScripts(const Args& args);
int RunAs2(const Args& args);
int RunExportImages(const Args& args);
int RunExportSounds(const Args& args);
int RunExportVideos(const Args& args);
int RunAs3(const Args& args);
int RunExport(const Args& args);
int RunExportFrame(const Args& args);
int RunExportSwfs(const Args& args);
int RunDecompress(const Args& args);
int RunReplace(const Args& args);
int RunBatch(const Args& args);
int RunExportMovie(const Args& args);
// The flex and mxml formats of export-movie.
int RunExportFlex(const Args& args);
// The html5 format of export-movie.
int RunExportHtml5(const Args& args);
// The svg format of export-movie.
int RunExportSvg(const Args& args);
int RunRender(const Args& args);
int RunSvg(const Args& args);

} // namespace cli

} // namespace kvx
