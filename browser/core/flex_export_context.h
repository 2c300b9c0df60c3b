// The Flex project context of the current movie: the movie's application
// class and its other classes, found once and kept until another movie is
// opened. Finding the application class belongs to the Flex writer; until a
// finder is set, no movie has one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class AS3ClassSource;
class CMySWFParse;

// One class of the project.
struct FlexEntry {
    std::string name;  // UTF-8
    const AS3ClassSource* record = nullptr;
};

struct FlexClasses {
    FlexEntry application;
    std::vector<FlexEntry> others;  // in the finder's order
    // The MXML text of one of these classes; false when it cannot be built.
    // It holds what the records point into.
    std::function<bool(const AS3ClassSource& record, std::string& text)> buildMxml;
};

struct FlexExportContext {
    std::string path;  // the movie it was built for (UTF-8)
    FlexClasses classes;
};

// Looks through a movie's ActionScript 3 classes for the one based on
// "Application"; nothing when there is none.
using ApplicationClassFinder = std::function<std::optional<FlexClasses>(CMySWFParse& movie)>;
void SetApplicationClassFinder(ApplicationClassFinder finder);

} // namespace kvx

// The context of the current movie (GetSwfParser), built on first request and
// reused while the movie's file stays the same; null when the movie carries
// no ProductInfo record or has no application class.
namespace kvx {

const kvx::FlexExportContext* GetFlexExportContext();
void FreeFlexExportContext();

} // namespace kvx
