#include "appcore/command_line.h"

namespace kvx {

bool IsFlaConversion(const std::vector<std::string>& args)
{
    return args.size() == 2 && (args[0] == "-fla" || args[0] == "/fla");
}

std::optional<std::string> SendOpenPath(const std::vector<std::string>& args)
{
    if (args.size() == 2 && args[0] == "--send-open") return args[1];
    return std::nullopt;
}

std::optional<std::string> CommandLinePath(const std::vector<std::string>& args)
{
    // "/" starts a path here, so only "-" marks a switch.
    for (const std::string& arg : args)
        if (!arg.empty() && arg[0] != '-') return arg;
    return std::nullopt;
}

} // namespace kvx
