// Names of the include files of long frame scripts: the authoring tool's
// temporary-file service kept three characters of its prefix
// ("fla_tmp_as_" gives "fla") and numbered the rest in hexadecimal.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// Makes a new empty file folder/<first three characters of the prefix><1 to 4
// upper-case hexadecimal digits>.as, which no other caller can have made
// (O_CREAT | O_EXCL), and returns its path. Empty, with the reason in
// `error`, when the folder refuses new files or all 65,535 names are taken.
std::string UniqueScriptFileName(const std::string& folder, std::string_view prefix, std::string* error = nullptr);

// Writes the byte-order mark and the script to a new file of such a name and
// returns the name without its folder. A file that cannot be written is
// removed and one more name is tried; empty, with the reason, when none
// could be written.
std::string WriteScriptIncludeFile(const std::string& folder, std::string_view prefix, std::string_view script,
                                   std::string& error);

} // namespace kvx
