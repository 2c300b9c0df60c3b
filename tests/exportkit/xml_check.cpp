/*
 * Runs xmllint on a text saved to a scratch file and turns the outcome into a string that a test
 * can compare. Both public functions go through RunOnText and differ in the arguments they give
 * and the output stream they read.
 */
#include "xml_check.h"

#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <filesystem>

namespace kvx {

namespace test {

namespace {

constexpr const char* kXmllint = "/usr/bin/xmllint";

CommandResult RunOnText(const std::string& text, std::vector<std::string> args)
{
    // The exit code -1 makes XmlWellFormedProblem report the missing tool instead of passing.
    if (!std::filesystem::exists(kXmllint)) return {-1, {}, "xmllint is missing: run scripts/setup"};
    ScratchDir dir;
    const std::string file = (dir / "doc.xml").string();
    WriteFile(file, ByteVector(text.begin(), text.end()));
    args.push_back(file);
    return RunCommand(kXmllint, args);
}

} // namespace

std::string XmlWellFormedProblem(const std::string& text)
{
    const CommandResult r = RunOnText(text, {"--noout"});
    // Output on the error stream counts as a problem even when the exit code is 0, so warnings
    // fail too.
    return r.exitCode == 0 && r.err.empty() ? std::string() : "xmllint: " + r.err;
}

std::string XmlXPath(const std::string& text, const std::string& expression)
{
    // Errors are not passed on: a failed run looks like an empty result. Callers therefore assert
    // first that the text is well-formed.
    std::string out = RunOnText(text, {"--xpath", expression}).out;
    // xmllint ends what it prints with a line feed.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

} // namespace test

} // namespace kvx
