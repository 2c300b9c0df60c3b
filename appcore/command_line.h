// What the program's command line asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvx {

// Exactly a switch and a path, the switch being "-fla" or "/fla" (case
// matters): convert the movie to FLA without a window. `args` holds the
// arguments after the program's name.
bool IsFlaConversion(const std::vector<std::string>& args);

// Exactly "--send-open" and a path: hand the path to the running programs
// and end, without a window.
std::optional<std::string> SendOpenPath(const std::vector<std::string>& args);

// The movie or folder to open: the first argument that is not a switch.
std::optional<std::string> CommandLinePath(const std::vector<std::string>& args);

} // namespace kvx
