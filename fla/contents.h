// The "Contents" stream: the table of contents of a binary FLA document.
// It collects the entries of the pages, symbols, media and fonts as the
// streams are added, and writes them with the document properties, the
// default swatches, the library folders and the document settings.
//
// Writing changes nothing in it: the measuring pass and the final pass
// (which raises the folder ids by the highest symbol id and pads to a whole
// sector) may run any number of times and agree.
#pragma once

#include "fla/contents_entries.h"
#include "fla/doc_props.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class FlaStream;

// Seconds since 1970 as the entries' timestamps show them.
using FlaClock = std::function<int32_t()>;

class CFlaContents {
public:
    // The seven default folders ("Graphic" 3 … "Font" 15) and the properties.
    explicit CFlaContents(FlaClock clock);

    // A user folder, numbered 17, 19, 21 … in the order they are added.
    void AddFolder(std::string name);

    // The bytes the stream holds (those of the measuring pass: the final
    // pass pads them to whole sectors after).
    size_t Write(FlaStream& out, bool finalPass) const;

    int32_t Now() const { return clock_(); }
    // The folder a symbol is filed in by a pass (none without library folders).
    CFlaFolderRef SymbolFolder(const CDocumentPage& symbol, bool finalPass) const
    {
        return SymbolFolder(symbol, finalPass ? highestSymbolId : 0);
    }

    std::vector<std::unique_ptr<CDocumentPage>> pages;
    std::vector<std::unique_ptr<CDocumentPage>> symbols;
    std::vector<std::unique_ptr<CMediaBits>> bitmaps;
    std::vector<std::unique_ptr<CMediaSound>> sounds;
    std::vector<std::unique_ptr<CMediaVideoStream>> videos;
    std::vector<std::unique_ptr<CFlaFontItem>> fonts;
    std::vector<CFlaFolder> folders;

    CFlaStage stage;
    int32_t graphicSymbols = 0;
    int32_t buttonSymbols = 0;
    int32_t movieClipSymbols = 0;
    uint16_t highestSymbolId = 1;
    bool libraryFolders = false;
    CFlaDocProps docProps;

private:
    // The folders written: the defaults that hold something, then the user's.
    std::vector<const CFlaFolder*> WrittenFolders() const;
    CFlaFolderRef FolderOf(size_t index, int32_t idOffset) const;
    // The user folder whose name is the longest leading path of the
    // symbol's name, else the default folder of its type.
    CFlaFolderRef SymbolFolder(const CDocumentPage& symbol, int32_t idOffset) const;
    void WritePagesAndSymbols(FlaStream& out, int32_t idOffset) const;
    // Writes one media kind, returns the class reference after it.
    template <typename Entry>
    uint16_t WriteMedia(FlaStream& out, const std::vector<std::unique_ptr<Entry>>& entries, const char* className,
                        size_t folderIndex, int32_t idOffset, uint16_t classReference) const;
    void WriteFolders(FlaStream& out, bool finalPass, int32_t idOffset) const;

    FlaClock clock_;
};

} // namespace kvx
