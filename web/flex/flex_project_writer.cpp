/*
 * Writes one rebuilt Flex movie to disk as a project: three XML files in the project folder and
 * the class documents under "src". ExportProject drives the run: it copies its arguments into the
 * fields the other methods read, has the folder and project files written, then takes the classes
 * one at a time. The task keeps the results of its last ParseClass alone, so each class is parsed
 * and written before the next is parsed. Text reaches the disk through WriteTextFile, which asks
 * the overwrite prompt first.
 */
#include "web/flex/flex_project_writer.h"

#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "web/flex/flex_export_task.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr int kFlexThree = 3;
constexpr int kFlexFour = 4;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// Names and values are parallel lists: entry i of one belongs to entry i of the other. The writing
// loops run over the names and index the values with the same i, so both lists must grow together.
void CFlexProjectWriter::AddFlexProperty(std::string name, std::string value)
{
    flexPropertyNames.push_back(std::move(name));
    flexPropertyValues.push_back(std::move(value));
}

void CFlexProjectWriter::AddCompilerAttribute(std::string name, std::string value)
{
    compilerAttributeNames.push_back(std::move(name));
    compilerAttributeValues.push_back(std::move(value));
}

// Appends without clearing, so a second call would leave the defaults in both lists twice;
// SetTargetVersion empties the lists before it calls this.
void CFlexProjectWriter::SetCompilerDefaults()
{
    AddFlexProperty("flexServerType", "0");
    AddFlexProperty("toolCompile", "true");
    AddFlexProperty("useServerFlexSDK", "false");
    static const std::pair<const char*, const char*> kCompilerDefaults[] = {
        {"additionalCompilerArguments",
         "-default-size 500 375 -default-frame-rate 24 -default-background-color #A79C86 -locale en_US"},
        {"copyDependentFiles", "true"},
        {"enableModuleDebug", "true"},
        {"generateAccessible", "false"},
        {"htmlExpressInstall", "false"},
        {"htmlGenerate", "false"},
        {"htmlHistoryManagement", "false"},
        {"htmlPlayerVersionCheck", "false"},
        {"outputFolderPath", "bin-debug"},
        {"sourceFolderPath", "src"},
        {"strict", "true"},
        {"useApolloConfig", "false"},
        {"verifyDigests", "true"},
        {"warn", "true"},
    };
    for (const auto& [name, value] : kCompilerDefaults) AddCompilerAttribute(name, value);
}

// Replaces whatever was added to the lists before, so extra properties must be added after this
// call. A version other than 3 or 4 keeps the defaults but gets no "version" property and no
// "htmlPlayerVersion".
void CFlexProjectWriter::SetTargetVersion(int version)
{
    targetVersion = version;
    flexPropertyNames.clear();
    flexPropertyValues.clear();
    compilerAttributeNames.clear();
    compilerAttributeValues.clear();
    SetCompilerDefaults();
    if (version != kFlexThree && version != kFlexFour) return;
    // The value is no Flex version number: 3 is written as "1" and 4 as "2".
    AddFlexProperty("version", version == kFlexThree ? "1" : "2");
    AddCompilerAttribute("htmlPlayerVersion", version == kFlexThree ? "9.0.28" : "0.0.0");
}

bool CFlexProjectWriter::WriteTextFile(const fs::path& path, const std::string& text)
{
    // A refusal has two meanings. When the user skips just this file the result is true and the
    // export goes on; when the whole run was cancelled it is false, which makes the callers stop
    // or record a failure.
    if (!ConfirmOverwriteFile(path.string())) return !IsOverwriteRunCancelled();
    return WriteStringToFile(path.string(), text, false);
}

bool CFlexProjectWriter::WriteXmlFile(const fs::path& path, const kvx::XmlElement& root, bool byteOrderMark)
{
    std::string text;
    // The text is completed in memory first, so a tree that cannot be written raises no prompt and
    // leaves an existing file as it was.
    if (!kvx::WriteXml(root, {.sortAttributes = true, .declaration = true, .byteOrderMark = byteOrderMark}, text))
        return false;
    return WriteTextFile(path, text);
}

// Needs folder and projectName set and the flex properties filled. It stores the cleaned project
// name back into the field, so the paths built afterwards and the name inside ".project" agree.
bool CFlexProjectWriter::CreateProjectFolders()
{
    if (projectName.empty() || folder.empty()) return false;
    // The project name is one folder inside the output folder, never a path.
    projectName = kvx::SafePathComponent(projectName);
    std::error_code error;
    // SourceFolder is computed from projectName on each call, so this must come after the cleaning
    // above. With the error argument a failure is returned as false instead of thrown.
    const fs::path source = fs::absolute(SourceFolder(), error);
    if (error || !EnsureFolderUtf8(source.string())) return false;
    return WriteFlexProperties() && WriteProjectFile();
}

bool CFlexProjectWriter::WriteFlexProperties()
{
    kvx::XmlElement root("flexProperties");
    for (size_t i = 0; i < flexPropertyNames.size(); ++i) root.SetAttribute(flexPropertyNames[i], flexPropertyValues[i]);
    return WriteXmlFile(ProjectFolder() / ".flexProperties", root, false);
}

// Of the three project files this is the one written with a byte order mark.
bool CFlexProjectWriter::WriteProjectFile()
{
    kvx::XmlElement root("projectDescription");
    root.AddTextElement("name", projectName);
    root.AddElement("projects");
    kvx::XmlElement& command = root.AddElement("buildSpec").AddElement("buildCommand");
    command.AddTextElement("name", "com.adobe.flexbuilder.project.flexbuilder");
    command.AddElement("arguments");
    kvx::XmlElement& natures = root.AddElement("natures");
    natures.AddTextElement("nature", "com.adobe.flexbuilder.project.flexnature");
    natures.AddTextElement("nature", "com.adobe.flexbuilder.project.actionscriptnature");
    return WriteXmlFile(ProjectFolder() / ".project", root, true);
}

bool CFlexProjectWriter::WriteActionScriptProperties()
{
    const std::string mainFile = applicationName + ".mxml";
    kvx::XmlElement root("actionScriptProperties");
    root.SetAttribute("mainApplicationPath", mainFile);
    root.SetAttribute("version", "3");
    kvx::XmlElement& compiler = root.AddElement("compiler");
    // These attributes come from SetTargetVersion; without that call the compiler element would
    // carry none.
    for (size_t i = 0; i < compilerAttributeNames.size(); ++i)
        compiler.SetAttribute(compilerAttributeNames[i], compilerAttributeValues[i]);
    compiler.AddElement("compilerSourcePath");
    kvx::XmlElement& libraries = compiler.AddElement("libraryPath");
    libraries.SetAttribute("defaultLinkType", "1");
    kvx::XmlElement& entry = libraries.AddElement("libraryPathEntry");
    entry.SetAttribute("kind", "4");
    entry.SetAttribute("path", "");
    compiler.AddElement("sourceAttachmentPath");
    root.AddElement("applications").AddElement("application").SetAttribute("path", mainFile);
    root.AddElement("modules");
    root.AddElement("buildCSSFiles");
    return WriteXmlFile(ProjectFolder() / ".actionScriptProperties", root, false);
}

bool CFlexProjectWriter::WriteClassFiles(const std::string& className, CFlexExportTask& task)
{
    std::string document;
    std::string css;
    // The class name from the movie becomes one file name in src, nothing more.
    const std::string mxmlName = kvx::SafeFileName(className, "mxml");
    // Cuts off the five characters of ".mxml": "Main.mxml" has nine, so the first four, "Main",
    // remain. The style element and the file written below both use this base, which keeps the
    // link and the file name equal.
    const std::string cssBase = mxmlName.substr(0, mxmlName.size() - 5);
    // Reads the class the task parsed last, not className, so ParseClass for this class must have
    // just succeeded.
    BuildMxmlDocument(document, task, css, separateCss, cssBase);
    const fs::path source = SourceFolder();
    if (!kvx::PathStaysInside(source, source / mxmlName)) return false;
    if (!WriteTextFile(source / mxmlName, std::string(kByteOrderMark) + document)) return false;
    if (!separateCss) return true;
    // For a class without styles css is still empty here, and the file holds the byte order mark
    // alone.
    return WriteTextFile(source / (cssBase + ".css"), std::string(kByteOrderMark) + css);
}

bool CFlexProjectWriter::ExportProject(CFlexExportTask& task, const kvx::ExportContext& context,
                                       const std::string& outputFolder, const std::string& project,
                                       int version, bool cssInFiles)
{
    const kvx::ExportRun run(context);
    failedClasses_.clear();
    context.Progress(0, 100);
    // Fills the attribute lists, so it must run before the project files are written from them.
    SetTargetVersion(version);
    folder = outputFolder;
    projectName = project;
    applicationName = task.applicationName;
    separateCss = cssInFiles;
    // CreateProjectFolders has written ".flexProperties" and ".project": each
    // file is written once, so the overwrite prompt asks once about it.
    if (!CreateProjectFolders() || !WriteActionScriptProperties()) return false;

    context.Progress(1, 5);
    task.ScanSymbols();
    context.Progress(1, 10);
    // The separator is added because the task expects a folder that ends with one.
    task.ExportEmbeddedAssets(SourceFolder().string() + "/");
    // Shares the 40 points between 60 and 100 among the classes, with one share counted for the
    // application. Three other classes give 40 / 4 = 10, so progress ends at 90; a hundred give 0,
    // which is raised to 1, and the bar then stops at 100 after forty of them.
    const int step = int(std::max<size_t>(1, 40 / (task.otherClasses.size() + 1)));
    context.Progress(1, 50);

    // Failures are reported, and the remaining classes still written.
    if (!task.applicationClass || !task.ParseClass(*task.applicationClass) || !WriteClassFiles(applicationName, task))
        failedClasses_.push_back(applicationName);
    int position = 60;
    context.Progress(1, position);
    for (const auto& [classSource, name] : task.otherClasses) {
        context.KeepAlive();
        // Looked at before each class, so a cancelled run leaves the classes written so far on
        // disk and starts no further one.
        if (context.Cancelled() || IsOverwriteRunCancelled()) return false;
        // When ParseClass fails, WriteClassFiles is not reached; otherwise the results could be
        // written under the wrong class name. A cancel at the overwrite prompt also lands here, as
        // WriteTextFile then returns false.
        if (!task.ParseClass(*classSource) || !WriteClassFiles(name, task)) failedClasses_.push_back(name);
        position = position >= 100 ? 100 : std::min(100, position + step);
        context.Progress(1, position);
    }
    context.Progress(2, 0);
    return failedClasses_.empty() && !IsOverwriteRunCancelled();
}

} // namespace kvx
