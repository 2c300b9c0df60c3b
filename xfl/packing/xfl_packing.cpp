#include "xfl/packing/xfl_packing.h"

#include "appcore/folder_tree.h"
#include "appcore/temp_names.h"
#include "exportkit/class_files.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/utf.h"
#include "xfl/packing/zip_library.h"
#include "xfl/xfl_document_entries.h"
#include "xfl/xfl_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLaunchFailed = "Failed to launch Macromedia Flash. Please make sure it is installed correctly.";
constexpr const char* kExportedCaption = "Export FLA/FLEX";
constexpr const char* kOpenTheFile = "Open the file";
// Every zipped authoring document starts with this entry, stored, so that
// the archive's type shows in its first bytes.
constexpr std::string_view kMimeType = "application/vnd.adobe.xfl";
// Unix modes of the entries (libzip's default lets everyone write what
// unzip makes): files readable by all, folders enterable by all.
constexpr zip_uint32_t kFileMode = 0100644;
constexpr zip_uint32_t kFolderMode = 040755;

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Entry names are UTF-8 in the archive: a file name that is not (the user's
// Latin-1 "café.fla") keeps its other characters, each stray byte U+FFFD.
std::string EntryName(const std::string& prefix, const std::string& fileName)
{
    const std::string name = WideToNativeUtf8(NativeUtf8ToWide(fileName));
    return prefix.empty() ? name : prefix + "/" + name;
}

// libzip's functions; null, with the error, when it cannot be loaded.
const ZipLibrary* Zip(std::string& error)
{
    const ZipLibrary* zip = LoadedZipLibrary();
    if (!zip) error = "libzip cannot be loaded";
    return zip;
}

std::string ZipError(const ZipLibrary& zip, zip_t* archive)
{
    return zip.zip_error_strerror(zip.zip_get_error(archive));
}

bool SetEntryMode(const ZipLibrary& zip, zip_t* archive, zip_int64_t index, zip_uint32_t mode)
{
    return zip.zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

bool AddMimeTypeEntry(const ZipLibrary& zip, zip_t* archive, std::string& error)
{
    zip_source_t* source = zip.zip_source_buffer(archive, kMimeType.data(), kMimeType.size(), 0);
    const zip_int64_t index = source ? zip.zip_file_add(archive, "mimetype", source, 0) : -1;
    if (index < 0) {
        if (source) zip.zip_source_free(source);
        error = "cannot add the mimetype entry: " + ZipError(zip, archive);
        return false;
    }
    if (zip.zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0 ||
        !SetEntryMode(zip, archive, index, kFileMode)) {
        error = "cannot store the mimetype entry: " + ZipError(zip, archive);
        return false;
    }
    return true;
}

// The entry of the source under the name, compressed; the source is freed
// when it cannot be added.
bool AddSourceToZip(const ZipLibrary& zip, zip_t* archive, zip_source_t* source, const std::string& name,
                    std::string& error)
{
    const zip_int64_t index = zip.zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip.zip_source_free(source);
        error = "cannot add " + name + ": " + ZipError(zip, archive);
        return false;
    }
    if (zip.zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFAULT, 0) != 0 ||
        !SetEntryMode(zip, archive, index, kFileMode)) {
        error = "cannot compress " + name + ": " + ZipError(zip, archive);
        return false;
    }
    return true;
}

// The authoring tool wants the library's own directory entry: a folder
// named "Library" (any case) at the top of the document gets one.
bool AddLibraryEntry(const ZipLibrary& zip, zip_t* archive, const std::string& entryName, std::string& error)
{
    if (!EqualsIgnoringCase(entryName, "Library")) return true;
    const zip_int64_t index = zip.zip_dir_add(archive, entryName.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0 || !SetEntryMode(zip, archive, index, kFolderMode)) {
        error = "cannot add the folder " + entryName + ": " + ZipError(zip, archive);
        return false;
    }
    return true;
}

// A temporary file of the private folder, removed with this.
struct TempFile {
    std::string path;
    ~TempFile()
    {
        if (!path.empty()) DeleteFileAnsi(path);
    }
};

using ArchiveFill = std::function<bool(const ZipLibrary&, zip_t*)>;

// A new archive in a temporary file holding the stored "mimetype" entry and
// what `fill` adds. The zip path only names the archive in the errors.
bool PackToTemporary(const std::string& zipPath, TempFile& packed, std::string& error, const ArchiveFill& fill)
{
    const ZipLibrary* zip = Zip(error);
    if (!zip) return false;
    if (!GetTempFileNameAnsi(GetTempPathAnsi(), "~korvex", 0, packed.path)) {
        error = "cannot make a temporary file for " + zipPath;
        return false;
    }
    int code = 0;
    zip_t* archive = zip->zip_open(packed.path.c_str(), ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t zipError;
        zip->zip_error_init_with_code(&zipError, code);
        error = "cannot create " + zipPath + ": " + zip->zip_error_strerror(&zipError);
        zip->zip_error_fini(&zipError);
        return false;
    }
    if (!AddMimeTypeEntry(*zip, archive, error) || !fill(*zip, archive)) {
        zip->zip_discard(archive);
        return false;
    }
    if (zip->zip_close(archive) != 0) {
        error = "cannot write " + zipPath + ": " + ZipError(*zip, archive);
        zip->zip_discard(archive);
        return false;
    }
    return true;
}

// Adds the held document's entries; the bytes stay with the document until
// the archive is closed.
ArchiveFill DocumentEntries(const XflDocumentEntries& document, std::string& error)
{
    return [&document, &error](const ZipLibrary& zip, zip_t* archive) {
        for (const auto& [path, entry] : document.All()) {
            std::string name;
            for (const fs::path& part : path) name = EntryName(name, part.string());
            if (entry.folder) {
                if (!AddLibraryEntry(zip, archive, name, error)) return false;
                continue;
            }
            zip_source_t* source = zip.zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            if (!source) {
                error = "cannot add " + name + ": " + ZipError(zip, archive);
                return false;
            }
            if (!AddSourceToZip(zip, archive, source, name, error)) return false;
        }
        return true;
    };
}

struct TempFolder {
    std::string path;
    ~TempFolder()
    {
        if (!path.empty()) DeleteFolderTree(path);
    }
};

// Copies the files written beside the document (class files, the project
// file) into the target folder, keeping files already there, and lists the
// folders it made. Every copy is written whole or not at all; the ones that
// failed are told in `problems`.
bool CopyBesideDocument(const fs::path& from, const fs::path& to, std::vector<fs::path>& madeFolders,
                        std::vector<std::string>& problems)
{
    bool complete = true;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status there = fs::symlink_status(target);
        if (fs::is_directory(it->symlink_status())) {
            std::error_code made;
            if (!fs::exists(there) && fs::create_directory(target, made)) madeFolders.push_back(target);
            // A link standing at the target would carry the copies out of the folder.
            if (made || !fs::is_directory(fs::symlink_status(target))) {
                problems.push_back("cannot make the folder " + target.string());
                complete = false;
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!fs::is_regular_file(it->symlink_status()) || fs::exists(there)) continue;
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(it->path().string(), bytes, uint64_t(1) << 32) ||
            !WriteBufferToFile(target.string(), bytes.data(), bytes.size(), false)) {
            problems.push_back("cannot write " + target.string());
            complete = false;
        }
    }
    if (ec) {
        problems.push_back("cannot read the folder " + from.string());
        complete = false;
    }
    return complete;
}

// The class files and the project file beside the document, then the
// packed archive at the target: a document whose classes are missing is not
// written, the copies replace files only once the archive is in place, and
// a failure leaves neither them nor the folders made for them. Files of the
// same name already in the target folder are kept.
bool PlaceDocument(const fs::path& besideFrom, const std::string& packed, const fs::path& target,
                   std::vector<std::string>& problems)
{
    std::vector<fs::path> madeFolders;
    bool placed = false;
    {
        FileReplaceBatch beside;
        if (CopyBesideDocument(besideFrom, target.parent_path(), madeFolders, problems)) {
            if (!CopyFileTail(packed, 0, target.string()))
                problems.push_back("cannot write " + target.string());
            else if (!beside.Commit())
                problems.push_back("cannot write the files beside " + target.string());
            else
                placed = true;
        }
    }
    if (!placed) RemoveEmptyFolders(madeFolders);
    return placed;
}

} // namespace

// The archive is made in the private temporary folder and then copied
// through the checked file writer: a full disk fails the copy, and the file
// at the zip path, if any, stays as it was.
bool PackDocumentToZip(const XflDocumentEntries& document, const std::string& zipPath, std::string& error)
{
    TempFile packed;
    if (!PackToTemporary(zipPath, packed, error, DocumentEntries(document, error))) return false;
    if (!CopyFileTail(packed.path, 0, zipPath)) {
        error = "cannot write " + zipPath;
        return false;
    }
    return true;
}

void RunAfterExportAction(const std::string& filePath, int exportedAction, AfterExportActions* actions)
{
    if (!actions || (exportedAction != 0 && exportedAction != 1)) return;
    if (exportedAction == 1 &&
        !actions->ShowMessage(kExportedCaption, "'" + filePath + "' has been exported successfully.", kOpenTheFile))
        return;
    if (!actions->OpenFile(filePath)) actions->ShowError(kLaunchFailed);
}

bool ExportMovieAsXfl(const ExportContext& context, const CSWFParse& movie, const std::string& targetPath,
                      const XflPackingOptions& options, std::vector<std::string>& problems)
{
    const fs::path target = fs::absolute(fs::path(targetPath)).lexically_normal();
    if (target.stem().empty() || target.parent_path().empty()) {
        problems.push_back("the target needs a document name: " + targetPath);
        return false;
    }
    TempFolder temp{MakeTempSubFolder(true)};
    if (temp.path.empty()) {
        problems.push_back("cannot make a temporary folder");
        return false;
    }
    const fs::path xflPath = fs::path(temp.path) / (target.stem().string() + ".xfl");

    // The document's own files are held for the archive; only what goes
    // beside it is written to the temporary folder.
    XflDocumentEntries document;
    XFLExport exporter(context);
    exporter.HoldDocumentIn(&document);
    exporter.motionPrecision = options.motionPrecision;
    exporter.generateGuideLine = options.generateGuideLine;
    exporter.createLibraryFolder = options.createLibraryFolder;
    exporter.convertStaticTextToShape = options.convertStaticTextToShape;
    exporter.convertMorphShapeToShapes = options.convertMorphShapeToShapes;
    const bool written = exporter.Export(movie, xflPath.string());
    problems.insert(problems.end(), exporter.Problems().begin(), exporter.Problems().end());
    // A document with files missing is no document: nothing goes to the target.
    if (!written) return false;

    const std::string targetFolder = target.parent_path().string();
    if (!EnsureFolderExists(targetFolder, true)) {
        problems.push_back("the folder " + targetFolder + " was not made");
        return false;
    }
    std::string error;
    TempFile packed;
    if (!PackToTemporary(target.string(), packed, error, DocumentEntries(document, error))) {
        problems.push_back(error);
        if (options.actions) options.actions->ShowError(error);
        return false;
    }
    if (!PlaceDocument(temp.path, packed.path, target, problems)) {
        if (options.actions) options.actions->ShowError(problems.back());
        return false;
    }
    RunAfterExportAction(target.string(), options.exportedAction, options.actions);
    return true;
}

} // namespace kvx
