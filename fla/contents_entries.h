// The entries of the "Contents" stream that stand for the document's pages,
// library symbols, media and fonts, and the folders of its library. Each
// writes itself at the target version; the folder an entry is filed in is
// decided when the stream is written and handed in, so writing changes no
// entry and two writes give the same bytes.
#pragma once

#include "fla/component_param.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class FlaStream;

// How a symbol is bound for ActionScript or shared at run time.
struct CFlaLinkage {
    // 1 exported for ActionScript, 2 imported for runtime sharing, else 0.
    int32_t kind = 0;
    std::string identifier;
    std::string className;
    std::string importUrl;
    // 1 exported, + 4 in the first frame, + 2 with a class name; kind 1 only.
    uint8_t flags = 0;
};

// The library folder an entry is filed in: its creation time and id.
struct CFlaFolderRef {
    int32_t time = 0;
    int32_t id = 0;
};

struct CFlaItemInfo {
    void Write(FlaStream& out) const;

    CFlaLinkage linkage;
    std::string libraryItemName;
};

struct CFlaFolder {
    // The parent and the id offset of the pass being written.
    void Write(FlaStream& out, CFlaFolderRef parent, int32_t idOffset) const;

    std::string name;
    int32_t creationTime = 0;
    int32_t id = 0;
};

// What every page, symbol and media entry carries.
class CFlaContentsEntry {
public:
    virtual ~CFlaContentsEntry() = default;
    virtual void Write(FlaStream& out, CFlaFolderRef folder) const = 0;

    std::string streamName;
    std::string displayName;
    uint16_t symbolId = 0;
    uint16_t secondId = 0;
    CFlaLinkage linkage;
    int32_t creationTime = 0;
};

enum CFlaSymbolType : uint8_t { SymbolGraphic = 0, SymbolButton = 1, SymbolMovieClip = 2 };

// A page of the document or a library symbol.
class CDocumentPage : public CFlaContentsEntry {
public:
    void Write(FlaStream& out, CFlaFolderRef folder) const override;

    uint8_t symbolType = SymbolGraphic;
    std::string libraryItemName;
    std::vector<std::unique_ptr<CFlaComponentParam>> componentParams;
    uint8_t scalingGrid = 0;
    int32_t gridLeft = 0, gridTop = 0, gridRight = 0, gridBottom = 0;

private:
    void WriteComponentParams(FlaStream& out) const;
};

// The part every media entry shares, then each kind's own fields.
class CFlaMediaEntry : public CFlaContentsEntry {
public:
    void Write(FlaStream& out, CFlaFolderRef folder) const override;

protected:
    virtual void WriteOwnFields(FlaStream& out) const = 0;
};

class CMediaBits : public CFlaMediaEntry {
public:
    // 0 JPEG, 1 lossless, 2 JPEG with an alpha plane.
    uint8_t bitmapKind = 0;
    // The JPEG bytes in front of the stream's four bounds; 0 for other kinds.
    int32_t jpegDataLength = 0;

private:
    void WriteOwnFields(FlaStream& out) const override;
};

class CMediaSound : public CFlaMediaEntry {
public:
    uint16_t soundFormat = 38;
    int32_t sampleCount = 0;
    uint16_t exportFormat = 0xFFFF;
    uint16_t bitRateIndex = 0xFFFF;
    int32_t mp3ByteCount = 0;
    uint8_t flag = 1;
    int32_t waveformByteCount = 0;

private:
    void WriteOwnFields(FlaStream& out) const override;
};

class CMediaVideoStream : public CFlaMediaEntry {
private:
    void WriteOwnFields(FlaStream&) const override {}
};

// A font of the library: an entry without a stream.
class CFlaFontItem {
public:
    void Write(FlaStream& out, CFlaFolderRef folder) const;

    std::string name;
    std::string faceName;
    uint16_t symbolId = 0;
    uint16_t secondId = 0;
    uint8_t size = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t furtherByte = 0;
    CFlaLinkage linkage;
    int32_t creationTime = 0;
};

} // namespace kvx
