// Writes a Flex movie as a Flex Builder project: ".flexProperties",
// ".project", ".actionScriptProperties" and under "src" one MXML document
// (and with separate CSS one ".css" file) per rebuilt class; and builds the
// MXML text of single classes. Works on a task whose FindApplicationClass
// succeeded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

class AS3ClassSource;
class CFlexExportTask;

struct ExportContext;
class XmlElement;
}

namespace kvx {

class CFlexProjectWriter {
public:
    CFlexProjectWriter() = default;

    // Writes the project folder F/P: its three files, then every class of
    // the task. Holds the export lock for its run, reports progress (0,100)
    // ... (2,0) and asks the context's overwrite prompt before replacing a
    // file. False when the folder or a project file cannot be written (no
    // class is written then), the run was cancelled, or a class could not be
    // rebuilt (the others are still written; see FailedClasses).
    bool ExportProject(CFlexExportTask& task, const kvx::ExportContext& context, const std::string& folder,
                       const std::string& projectName, int targetVersion, bool separateCss);
    // 3 (Flex 3, player 9.0.28) or 4; rebuilds both attribute lists.
    void SetTargetVersion(int version);
    void SetCompilerDefaults();
    void AddFlexProperty(std::string name, std::string value);
    void AddCompilerAttribute(std::string name, std::string value);

    bool CreateProjectFolders();
    bool WriteFlexProperties();
    bool WriteProjectFile();
    bool WriteActionScriptProperties();
    // src/C.mxml and, with separate CSS, src/C.css for the class parsed last.
    bool WriteClassFiles(const std::string& className, CFlexExportTask& task);

    // The MXML document of the class the task parsed last, and its CSS when
    // that goes to a file of its own (named cssBaseName + ".css").
    void BuildMxmlDocument(std::string& document, CFlexExportTask& task, std::string& css, bool separateCss,
                           const std::string& cssBaseName);
    // The MXML text of one class (CSS inline, CR LF line ends); false, with
    // the text untouched, without a task, class or movie, or when the class
    // is no MXML component class.
    bool BuildMxmlText(CFlexExportTask* task, const AS3ClassSource* classSource, std::string& text);

    // The classes of the last export that could not be rebuilt or written.
    const std::vector<std::string>& FailedClasses() const { return failedClasses_; }
    // The folder of the project's sources, F/P/src.
    std::filesystem::path SourceFolder() const { return ProjectFolder() / "src"; }

    std::vector<std::string> flexPropertyNames;
    std::vector<std::string> flexPropertyValues;
    std::vector<std::string> compilerAttributeNames;
    std::vector<std::string> compilerAttributeValues;
    int targetVersion = 3;
    std::string folder;
    std::string projectName;
    std::string applicationName;
    bool separateCss = false;

private:
    std::filesystem::path ProjectFolder() const { return std::filesystem::path(folder) / projectName; }
    // The XML with its declaration, attributes in alphabetical order, after
    // the overwrite prompt. A file the user skips counts as written.
    bool WriteXmlFile(const std::filesystem::path& path, const kvx::XmlElement& root, bool byteOrderMark);
    bool WriteTextFile(const std::filesystem::path& path, const std::string& text);

    std::vector<std::string> failedClasses_;
};

} // namespace kvx
