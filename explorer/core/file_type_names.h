// The file list's "Type" column: the desktop's description of a file type
// (GIO's content types, from the shared MIME database), by the name alone.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// UTF-8; the folder type's description for folders. Safe on any thread;
// each extension is looked up once.
std::string FileTypeName(std::string_view name, bool folder);

} // namespace kvx
