/*
 * Gathers a title, a version, a folder and two lists of names, and turns them into one XML text
 * saved below that folder. SetProject and the Add calls come first; Write then refuses an empty
 * title or folder, lets the version pick one of two generators and saves the text it returns. The
 * generator also sets projectFilePath_, so it has to run before the save. Both generators read the
 * same lists in the order they were filled, and the first compile entry counts as the default
 * document.
 */
#include "exportkit/flash_project_writer.h"

#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"
#include "util/file_io.h"

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace {

// Starts and ends with a slash because it is joined directly between the data folder and a
// template name.
constexpr const char* kTemplateFolder = "/Adobe/Flash CS4/en/Configuration/Project/templates/";

std::string Serialise(const kvx::XmlElement& root)
{
    // A failed serialisation becomes an empty text, which is the failure sign that Write tests
    // for.
    std::string text;
    return kvx::WriteXml(root, {}, text) ? text : std::string();
}

} // namespace

CFlashProjectWriter::CFlashProjectWriter(std::string localDataFolder) : localDataFolder_(std::move(localDataFolder)) {}

// The trimming stops at one character, so "/out//" becomes "/out" while the root folder "/" stays.
void CFlashProjectWriter::SetProject(std::string title, int32_t version, std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    projectTitle_ = std::move(title);
    targetVersion_ = version;
    projectFolder_ = std::move(folder);
}

void CFlashProjectWriter::AddRecentFile(std::string entry) { recentFiles_.push_back(std::move(entry)); }

void CFlashProjectWriter::AddCompileFile(std::string title) { compileList_.push_back(std::move(title)); }

bool CFlashProjectWriter::Write()
{
    if (projectTitle_.empty() || projectFolder_.empty()) return false;
    if (targetVersion_ >= 7 && targetVersion_ <= 9) projectText_ = WriteFlp();
    else if (targetVersion_ >= 10 && targetVersion_ <= 11) projectText_ = WriteProjectProperties();
    // Stopping before the save leaves an existing project file untouched.
    if (projectText_.empty()) return false;
    // The file is replaced through a temporary one: the authoring tool's
    // delete-then-write lost the old project when the write failed. It is a
    // dot-file already, so it needs no hiding.
    return WriteStringToFile(projectFilePath_, projectText_, true);
}

std::string CFlashProjectWriter::WriteFlp()
{
    projectFilePath_ = projectFolder_ + "/" + projectTitle_ + ".flp";
    kvx::XmlElement root("flash_project");
    root.SetAttribute("name", projectTitle_).SetAttribute("version", "1");
    for (size_t i = 0; i < compileList_.size(); ++i) {
        std::string path = "./" + compileList_[i] + ".fla";
        ToForwardSlashes(path);
        kvx::XmlElement& file = root.AddElement("project_file");
        file.SetAttribute("path", path).SetAttribute("filetype", "fla").SetAttribute("profile", "");
        // The older format marks its default document here; the newer one names the same entry in
        // defaultApp.
        if (i == 0) file.SetAttribute("def_file", "true");
    }
    for (const std::string& entry : recentFiles_) {
        // The leading dot of an entry stays in this format: ".\a\C" becomes "./a/C.as".
        std::string path = entry + ".as";
        ToForwardSlashes(path);
        root.AddElement("project_file").SetAttribute("filetype", "as").SetAttribute("path", path);
    }
    return Serialise(root);
}

std::string CFlashProjectWriter::WriteProjectProperties()
{
    projectFilePath_ = projectFolder_ + "/.flashProjectProperties";
    kvx::XmlElement root("projectDescription");
    root.AddTextElement("id", "1238637846607");
    root.AddTextElement("name", projectTitle_);
    root.AddTextElement("asVersion", "0");
    root.AddTextElement("boundTemplate", TemplateUri("boundClass_as3.as"));
    root.AddTextElement("classTemplate", TemplateUri("standardClass_as3.as"));
    root.AddTextElement("classPath", ".");
    root.AddTextElement("rootURI", projectFolder_);
    root.AddElement("flexSDK");
    for (const char* name : {"sources", "libraries", "externalLibraries"})
        root.AddElement(name).SetAttribute("editable", "false");
    // This reference and the recentFiles one below are last used before root gets its next child,
    // so neither has to survive root growing.
    kvx::XmlElement& compileList = root.AddElement("compileList");
    compileList.SetAttribute("editable", "false");
    // These URIs need an absolute project folder: for a relative one ToFileUri gives an empty
    // text, though the label is still written.
    for (const std::string& title : compileList_)
        compileList.AddTextElement("uri", ToFileUri(projectFolder_ + "/" + title + ".fla"))
            .SetAttribute("label", title + ".fla");
    root.AddTextElement("defaultApp",
                        compileList_.empty() ? "" : ToFileUri(projectFolder_ + "/" + compileList_.front() + ".fla"));
    kvx::XmlElement& recentFiles = root.AddElement("recentFiles");
    recentFiles.SetAttribute("editable", "false");
    for (const std::string& entry : recentFiles_) {
        // With the folder "/out", the entry ".\a\C" gives the path "/out/a/C.as" and the label
        // "C.as".
        const std::string path = RecentFilePath(entry);
        recentFiles.AddTextElement("uri", ToFileUri(path)).SetAttribute("label", FileNameOf(path));
    }
    root.AddElement("locations").SetAttribute("editable", "false");
    return Serialise(root);
}

std::string CFlashProjectWriter::ToFileUri(std::string_view path)
{
    // Tested before the colon search, so a colon inside a POSIX path is not taken for a drive.
    if (path.starts_with('/')) return "file://" + std::string(path);
    const size_t colon = path.find(':');
    if (colon == std::string_view::npos) return {};
    std::string uri = "file:///" + std::string(path);
    uri[8 + colon] = '|';
    ToForwardSlashes(uri);
    return uri;
}

std::string CFlashProjectWriter::FileNameOf(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

void CFlashProjectWriter::ToForwardSlashes(std::string& text) { std::replace(text.begin(), text.end(), '\\', '/'); }

std::string CFlashProjectWriter::TemplateUri(std::string_view name) const
{
    // The authoring tool's templates do not exist on Linux: with none there,
    // the element stays empty, as for a data folder that cannot be found.
    if (localDataFolder_.empty()) return {};
    const std::string path = localDataFolder_ + kTemplateFolder + std::string(name);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return std::filesystem::is_regular_file(path, ec) ? ToFileUri(path) : std::string();
}

std::string CFlashProjectWriter::RecentFilePath(std::string_view entry) const
{
    // One leading "./" or ".\" goes, since the folder is put in front; an entry without it is used
    // whole.
    if (entry.starts_with(".\\") || entry.starts_with("./")) entry.remove_prefix(2);
    std::string relative(entry);
    ToForwardSlashes(relative);
    return projectFolder_ + "/" + relative + ".as";
}

} // namespace kvx
