// What one XFL export shares between its driver and its item writers: the
// folders it writes to, the library sorting option and the character ids
// in use. One per export, so that two exports never share or double a
// folder path (the authoring tool kept these process-wide).
#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class zelLibrary;

class ClassFileWriter;
class XflDocumentEntries;
struct ExportContext;

struct XflContext {
    // The folder that holds the XFL folder; class files and the include
    // files of long scripts go here too.
    std::filesystem::path rootFolder;
    // The XFL folder (root folder / document name) and its library and
    // media folders.
    std::filesystem::path xflFolder;
    std::filesystem::path libraryFolder;
    std::filesystem::path binFolder;
    // Items live in one library sub-folder per kind.
    bool createLibraryFolder = false;
    // Where the files of the document folder go: null writes them there,
    // else they are held here, by their paths inside the folder.
    XflDocumentEntries* heldEntries = nullptr;
    // Character ids taken, by id (ids 1 to 65533 are handed out).
    std::bitset<65536> usedIds;
    // The id AllocateXflCharacterId hands out next.
    uint16_t nextFreeId = 0;
    // Keep-alive and cancel of the export; null in item tests.
    const ExportContext* exportContext = nullptr;
    // Where movie clips write the ActionScript 2 classes of their symbols
    // (and list them in the project); null writes none.
    ClassFileWriter* classFiles = nullptr;
    // Where writers that go on after a failure (an include file that could
    // not be written) leave its reason for the driver; null drops them.
    std::vector<std::string>* problems = nullptr;
    // Where an item leaves what it wrote without (a sound that does not
    // convert): the document is still whole, the user is told; null drops them.
    std::vector<std::string>* warnings = nullptr;

    // Where the XFL folder of the document goes: xflFolder, libraryFolder
    // and binFolder below the root folder.
    void SetDocumentFolder(const std::string& documentName);
    // A file (or a folder, with its missing parents) of the document folder,
    // written or held; a path outside that folder is always written. False
    // when it cannot be written.
    bool WriteDocumentFile(const std::filesystem::path& file, std::string_view bytes) const;
    bool WriteDocumentFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) const
    {
        return WriteDocumentFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    bool MakeDocumentFolder(const std::filesystem::path& folder) const;
    void KeepAlive() const;
    void Report(std::string problem) const;
    void Warn(std::string warning) const;
};

// Marks the ids of every component and named entry of the library taken,
// and makes the lowest free id the next one (kept when none is free).
void MarkUsedCharacterIds(XflContext& context, const zelLibrary& library);
// Marks the next free id taken, finds the lowest free one after it and
// returns the id marked.
uint16_t AllocateXflCharacterId(XflContext& context);

} // namespace kvx
