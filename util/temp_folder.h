// The program's private folder for temporary files.
//
// Made on first use with mkdtemp (mode 0700) under $TMPDIR and removed with
// everything in it when the process exits, so the fixed name prefixes of the
// temporary files ("~replace_", "~tag_", "~frame", "~korvex") cannot be
// guessed or raced by another user.
#pragma once

#include <string>

namespace kvx {

// Absolute path of the folder, without a trailing slash; empty when it could
// not be made.
const std::string& PrivateTempFolder();

// Creates a new empty file (mode 0600) in the folder, named prefix + unique
// part + suffix; returns its path, or empty on failure.
std::string CreateTempFile(const std::string& folder, const std::string& prefix, const std::string& suffix = ".tmp");

} // namespace kvx
