// The Flex formats of korvex-cli export-movie:
//   export-movie flex --find IN.swf
//     prints the Flex application class ("application NAME") and every other
//     MXML component class ("component NAME"), one a line.
//   export-movie flex IN.swf FOLDER PROJECT [--version 3|4] [--css] [--progress]
//     writes the Flex Builder project FOLDER/PROJECT (target 3 unless given;
//     --css puts each class's styles into a ".css" file of its own); the
//     classes that could not be rebuilt go to stderr as warnings.
//   export-movie mxml IN.swf CLASS
//     prints the MXML document of one class (its full or short name).
// Exit status 1 when the movie is no Flex application or something was not
// written, 2 for wrong usage.
#include "commands.h"

#include "as3/abc_file.h"
#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/flex_project_writer.h"

#include <cstdio>

namespace kvx {

namespace cli {

namespace {

constexpr const char* kFlexUsage =
    "export-movie flex --find IN.swf | export-movie flex IN.swf FOLDER PROJECT [--version 3|4] [--css] [--progress] "
    "| export-movie mxml IN.swf CLASS";

struct FlexOptions {
    std::vector<std::string> positional;
    bool find = false;
    bool css = false;
    bool progress = false;
    int version = 3;
};

bool ParseFlexOptions(const Args& args, FlexOptions& options)
{
    for (size_t i = 1; i < args.size(); ++i) {
        unsigned long number = 0;
        if (args[i] == "--find") options.find = true;
        else if (args[i] == "--css") options.css = true;
        else if (args[i] == "--progress") options.progress = true;
        else if (args[i] == "--version" && i + 1 < args.size() && ParseNumber(args[i + 1], number) && number < 100)
            options.version = int(number), ++i;
        else if (args[i].starts_with("--") || args[i].empty()) return false;
        else options.positional.push_back(args[i]);
    }
    return true;
}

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

int ExportFlexProject(const FlexOptions& options)
{
    const std::string& in = options.positional[0];
    CMySWFParse movie;
    if (!LoadMovie(movie, in)) return kBadInput;
    CFlexExportTask task;
    if (!task.FindApplicationClass(movie)) return FailInput(in, "no Flex application class");

    kvx::ExportContext context;
    if (options.progress)
        context.progress = [](int stage, int value) { std::fprintf(stderr, "progress %d %d\n", stage, value); };
    CFlexProjectWriter writer;
    const bool written =
        writer.ExportProject(task, context, options.positional[1], options.positional[2], options.version, options.css);
    for (const std::string& name : writer.FailedClasses()) Warn(in, "class " + name + " was not written");
    for (const std::string& problem : task.GetAssetWarnings()) Warn(in, problem);
    if (!written && writer.FailedClasses().empty()) return FailInput(options.positional[1], "cannot write the project");
    return written ? kOk : kBadInput;
}

int PrintClassMxml(const std::string& in, const std::string& className)
{
    CMySWFParse movie;
    if (!LoadMovie(movie, in)) return kBadInput;
    CFlexExportTask task;
    task.FindApplicationClass(movie);
    const AS3ClassSource* classSource = kvx::FindClassByFullName(task.GetAbcFiles(), className);
    if (!classSource && task.applicationClass && task.applicationName == className)
        classSource = task.applicationClass;
    for (const auto& [other, name] : task.otherClasses)
        if (!classSource && name == className) classSource = other;
    if (!classSource) return FailInput(in, "no class " + className);
    CFlexProjectWriter writer;
    std::string text;
    if (!writer.BuildMxmlText(&task, classSource, text)) return FailInput(in, "class " + className + " is no MXML class");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kOk;
}

} // namespace

int RunExportFlex(const Args& args)
{
    FlexOptions options;
    if (!ParseFlexOptions(args, options)) return FailUsage(kFlexUsage);
    const size_t count = options.positional.size();
    if (args[0] == "flex" && options.find && count == 1) return FindFlexClasses(options.positional[0]);
    if (args[0] == "flex" && !options.find && count == 3) return ExportFlexProject(options);
    if (args[0] == "mxml" && !options.find && count == 2) return PrintClassMxml(options.positional[0], options.positional[1]);
    return FailUsage(kFlexUsage);
}

} // namespace cli

} // namespace kvx
