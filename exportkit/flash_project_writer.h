// The authoring tool's project file that ties an exported document and its
// class files together: ".flp" for target versions 7 to 9,
// ".flashProjectProperties" for 10 and 11. Used by the FLA and XFL drivers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CFlashProjectWriter {
public:
    // The user's local data folder, below which the authoring tool kept its
    // class templates; empty when unknown.
    explicit CFlashProjectWriter(std::string localDataFolder = {});

    // The folder is kept without a trailing separator.
    void SetProject(std::string title, int32_t version, std::string folder);
    // A class file as its project entry (.\a\b\C, no extension).
    void AddRecentFile(std::string entry);
    // A document title (its file name without extension).
    void AddCompileFile(std::string title);

    // Generates the project text of the version and replaces the project
    // file with it (byte-order mark first), so a failed write keeps the old
    // file. False for an empty title or folder, a version without a project
    // format (below 7, above 11) or a failed write.
    bool Write();
    // The two texts; each sets the project file path.
    std::string WriteFlp();
    std::string WriteProjectProperties();

    // "file://" and a POSIX absolute path; a path with a drive letter as
    // file:///C|/out/a.fla; any other path gives "".
    static std::string ToFileUri(std::string_view path);
    // The part after the last "/" or "\".
    static std::string FileNameOf(std::string_view path);
    static void ToForwardSlashes(std::string& text);

    const std::string& GetProjectFilePath() const { return projectFilePath_; }
    const std::vector<std::string>& GetRecentFiles() const { return recentFiles_; }

private:
    // The URI of a template of the authoring tool, when the user has it.
    std::string TemplateUri(std::string_view name) const;
    // A class entry's file below the project folder.
    std::string RecentFilePath(std::string_view entry) const;

    int32_t targetVersion_ = 0;
    std::vector<std::string> recentFiles_;
    std::vector<std::string> compileList_;
    std::string projectText_;
    std::string projectFolder_;
    std::string projectTitle_;
    std::string projectFilePath_;
    std::string localDataFolder_;
};

} // namespace kvx
