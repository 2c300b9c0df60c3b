// The desktop's applications for a file (GIO): whether its type has a
// default one, the ones that can open it for the "Open With" choice, and
// starting one of them on the file (the path as one argument, no shell).
#pragma once

#include <string>
#include <vector>

namespace kvx {

struct FileApplication {
    std::string id;    // the desktop file's id
    std::string name;  // as the desktop shows it
};

bool HasDefaultApplication(const std::string& path);

// Those recommended for the file's type first, then every other one that
// opens files; each once, in the desktop's order.
std::vector<FileApplication> ApplicationsForFile(const std::string& path);

// False with the reason in `error` (UTF-8).
bool OpenWithApplication(const std::string& applicationId, const std::string& path, std::string& error);

} // namespace kvx
