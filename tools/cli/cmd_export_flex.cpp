// korvex-cli export-movie flex --find IN.swf
//   prints the Flex application class ("application NAME") and every other
//   MXML component class ("component NAME"), one a line; exit status 1 when
//   the movie is no Flex application.
#include "commands.h"

#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "web/flex/flex_export_task.h"

#include <cstdio>

namespace cli {

namespace {

constexpr const char* kFlexUsage = "export-movie flex --find IN.swf";

int FindFlexClasses(const std::string& in)
{
    CMySWFParse movie;
    if (!LoadMovie(movie, in)) return kBadInput;
    CFlexExportTask task;
    const bool found = task.FindApplicationClass(movie);
    if (found) std::printf("application %s\n", DisplayText(task.applicationName).c_str());
    for (const auto& [classSource, name] : task.otherClasses) std::printf("component %s\n", DisplayText(name).c_str());
    return found ? kOk : FailInput(in, "no Flex application class");
}

} // namespace

int RunExportFlex(const Args& args)
{
    if (args.size() == 3 && args[0] == "flex" && args[1] == "--find") return FindFlexClasses(args[2]);
    return FailUsage(kFlexUsage);
}

} // namespace cli
