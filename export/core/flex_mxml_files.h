// The MXML sources of a Flex movie's classes, through the Flex export task:
// the finder that gives the resource pane its Flex project context, the
// writer of one class's file, and the Action category's MXML files.
#pragma once

#include "browser/core/flex_export_context.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class AS3AbcFile;
class CMySWFParse;

struct BatchResourceReport;

// The movie's application class and its other MXML classes, found by the
// Flex task, which the result keeps alive; nothing without an application.
std::optional<FlexClasses> FindFlexClasses(CMySWFParse& movie);
// The same over the movie's ABC blocks made (and perhaps parsed) by the
// caller, so that they are read once; `cancel` stops the search between
// classes, with nothing found.
std::optional<FlexClasses> FindFlexClasses(CMySWFParse& movie, std::vector<std::unique_ptr<AS3AbcFile>> abcFiles,
                                           const std::atomic<bool>& cancel);
// Makes FindFlexClasses the finder of the current movie's Flex context.
void InstallFlexClassFinder();

// Writes the class's MXML to `filePath` after the overwrite question,
// making `folder` first; false when nothing was written.
bool WriteExportTextFile(const std::string& folder, const std::string& filePath, const FlexClasses& classes,
                         const FlexEntry& entry);

// "<class name>.mxml" of the application class and each other class into
// `folder`, from the movie's ABC blocks as the Action category left them;
// false, nothing written, when the movie has no application class. Stops at
// `cancel` or a Cancel of the overwrite prompt.
bool ExportFlexMxmlFiles(const std::string& folder, CMySWFParse& movie,
                         std::vector<std::unique_ptr<AS3AbcFile>> abcFiles, const std::atomic<bool>& cancel,
                         BatchResourceReport& report);

} // namespace kvx
