// Where a class's source file goes below the output folder. Class and
// package names come from the movie (ABC multinames, SymbolClass records,
// init clip scripts), so every part passes the path sanitiser: the result is
// always a relative path of plain names that cannot leave the folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kvx {

// package "a.b" and class "C" give a/b/C (no extension): each package part a
// folder, the class the file name, each through SafePathComponent, a
// backslash (a separator on the authoring tool's system) as "_" too, the file
// name short enough for ".as" to follow.
std::filesystem::path SafeClassFilePath(std::string_view package, std::string_view shortName);
// The same for a dotted name, whose part after the last dot is the class:
// com.example.Main gives com/example/Main, ../../etc/x gives _/_/_/_/_etc_x.
std::filesystem::path SafeRelativePathFromClassName(std::string_view dottedName);
// The project's entry of a class file: ".\" and the relative path with "\"
// between its parts (.\com\example\Main).
std::string ClassProjectEntry(const std::filesystem::path& relative);

} // namespace kvx
