// The path rules of the single-movie export dialog, kept apart from its
// window: the target ".fla" (FLA mode) or project folder (Flex mode), what
// the path box shows after each step, which existing files are asked about,
// and the folder remembered in the history. Paths are absolute POSIX paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

struct SingleExportStart {
    std::string sourcePath;      // the current movie's file
    int swfVersion = 0;          // from its header
    bool flexApplication = false;  // FindFlexApplication said so
    std::string historyFirst;    // the path history's first entry, if any
    std::string documentsFolder;
    bool useSubDir = true;       // "Use SubDir For Export FLA"
};

class SingleExportPaths {
public:
    // FLA versions 6 to 11 by list index; index 5 is XFL.
    static constexpr int kVersionCount = 6;

    explicit SingleExportPaths(const SingleExportStart& start);

    // The movie's SWF version raised to 6; 0 when beyond the list (SWF 12 and up).
    int RecommendedVersion() const { return recommendedVersion_; }
    // The list index of the recommended version, or none.
    std::optional<int> RecommendedIndex() const;

    bool FlexAvailable() const { return flexAvailable_; }
    bool FlexMode() const { return flexMode_; }
    const std::string& TargetPath() const { return targetPath_; }
    const std::string& TargetFileName() const { return targetFileName_; }
    const std::string& SourceFileName() const { return sourceFileName_; }
    // What the path box shows.
    const std::string& BoxText() const { return boxText_; }

    // The radio buttons; each sets the box.
    void ToFla();
    void ToFlex();
    // A folder chosen in the folder dialog or picked from the history.
    void PickFolder(const std::string& folder);
    // The user leaves the path box with `text` in it.
    void LeavePathBox(const std::string& text);
    // The box's text becomes the target (the dialog's data exchange).
    void TakeBoxText() { targetPath_ = boxText_; }

    // Flex mode: the project folder the writer fills.
    std::string FlexProjectFolder() const;
    // The folder the history remembers after an export to the target.
    std::string RememberedFolder() const;

private:
    void BuildTargetPath();
    void StripMovieFolder();
    // Cuts a last component that is the movie's own folder.
    void StripMovieFolderFromPath(std::string& path) const;
    std::string BaseName() const;  // the target file name without "~" and extension, trimmed

    std::string sourcePath_;
    std::string sourceFileName_;
    std::string targetPath_;
    std::string targetFileName_;
    std::string boxText_;
    bool flexAvailable_ = false;
    bool flexMode_ = false;
    bool useSubDir_ = true;
    int recommendedVersion_ = 0;
};

// What exists of an FLA document and its project companions at the target.
enum ExistingFileBits : unsigned { kExistingFla = 1, kExistingProjectProperties = 2, kExistingFlp = 4 };
unsigned ProbeExistingFiles(const std::string& target);

struct ReplaceQuestion {
    unsigned stringId = 0;  // 46 (the document and its companion) or 159 (one of them)
    std::string path;       // the files it names, one a line
};
// The question to ask before writing version index `versionIndex` to the
// target; none when nothing would be replaced.
std::optional<ReplaceQuestion> FlaReplaceQuestion(const std::string& target, int versionIndex);

} // namespace kvx
