// The binary FLA document as a compound file (version 3: 512-byte sectors,
// 64-byte mini sectors) that we lay out and write ourselves. The root
// storage holds only streams: "Contents", "Page n", "Symbol n", "Media n".
// Streams are kept in memory as they are added; Save computes the sector
// layout and replaces the target with the file through a temporary file, so
// a failed save leaves no partial document. The streams are written from
// where they lie: the file is never held whole in memory.
#pragma once

#include "fla/compound_dir_entry.h"
#include "fla/contents.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class CFlaComponentParam;
class FlaStream;

enum CFlaStreamKind : uint16_t { StreamPage = 0, StreamSymbol = 1, StreamBitmap = 2, StreamSoundOrVideo = 3 };

// One stream of the document; the Add operations link it to its directory
// entry and its Contents entry (both owned elsewhere).
struct CFlaStreamData {
    uint16_t kind = StreamPage;
    std::vector<uint8_t> data;
    CFlaDirEntry* dirEntry = nullptr;
    CFlaContentsEntry* contentsEntry = nullptr;
};

struct CFlaScalingGrid {
    uint8_t flag = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// FAT and DIFAT sector counts for a file of `baseSectors` other sectors:
// the FAT must also map its own sectors and the DIFAT's.
struct FatSectorCount {
    uint64_t fat = 0;
    uint64_t difat = 0;
};
FatSectorCount CountFatSectors(uint64_t baseSectors);

// Where Layout put everything.
struct CFlaLayout {
    uint32_t directorySectors = 0;
    uint32_t bigStreamSectors = 0;
    uint32_t miniSectors = 0;
    uint32_t miniStreamSectors = 0;
    uint32_t miniFatSectors = 0;
    uint32_t contentsSectors = 0;  // 0 when the Contents lies in the mini stream
    uint32_t fatSectors = 0;
    uint32_t difatSectors = 0;
    uint32_t totalSectors = 0;
    int32_t firstMiniFatSector = kEndOfChain;
    int32_t firstDifatSector = kEndOfChain;
    std::vector<int32_t> fatSectorNumbers;
    std::vector<int32_t> fat;
    std::vector<int32_t> miniFat;
};

class CFlaCompoundFile {
public:
    // Streams smaller than this go to the mini stream.
    static constexpr uint32_t kMiniStreamCutoff = 4096;
    // Pages, symbols and media are numbered in 16 bits, and the Contents
    // stores the highest symbol id + 1 in 16 bits too.
    static constexpr int kMaxCount = 0xFFFF;
    static constexpr int kMaxSymbolId = 0xFFFE;

    explicit CFlaCompoundFile(FlaClock clock);
    ~CFlaCompoundFile();
    CFlaCompoundFile(const CFlaCompoundFile&) = delete;
    CFlaCompoundFile& operator=(const CFlaCompoundFile&) = delete;

    // Stage size in pixels; the frame rate is truncated toward zero.
    void SetDocumentProperties(int32_t width, int32_t height, float frameRate, uint32_t background);

    // Each registers the stream under its next number and makes its
    // entries. Null or false, the stream not taken and the reason in
    // Error(), when its kind has run out of numbers or the id is too large.
    CDocumentPage* AddPage(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, std::string name);
    bool AddSymbol(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, const CFlaScalingGrid& grid,
                   uint8_t symbolType, std::string name, CFlaLinkage linkage,
                   std::vector<std::unique_ptr<CFlaComponentParam>> componentParams);
    bool AddBitmapMedia(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, uint8_t bitmapKind,
                        std::string name, CFlaLinkage linkage);
    CMediaSound* AddSoundMedia(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, uint16_t soundFormat,
                               int32_t sampleCount, int32_t mp3ByteCount, int32_t waveformByteCount,
                               std::string name, CFlaLinkage linkage);
    bool AddVideoMedia(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, std::string name,
                       CFlaLinkage linkage);
    bool AddFontItem(uint16_t symbolId, std::string name, std::string faceName, uint8_t size, uint8_t bold,
                     uint8_t italic, uint8_t furtherByte, CFlaLinkage linkage);

    // Counts, sector numbers, chains and the directory tree; "" or why the
    // document cannot be a compound file (too large).
    std::string Layout();
    // Lays out and builds the file as pieces in order: the parts made here
    // and the streams' own bytes, valid until the next Build or a change.
    // "" or why not.
    std::string Build(std::vector<std::span<const uint8_t>>& pieces);
    // Builds and replaces the file at the UTF-8 path; "" or why not.
    std::string Save(const std::string& path);

    CFlaContents& Contents() { return *contents_; }
    const CFlaLayout& GetLayout() const { return layout_; }
    const std::vector<std::unique_ptr<CFlaDirEntry>>& Directory() const { return directory_; }
    const CFlaDirEntry& RootEntry() const { return *directory_[0]; }
    const CFlaDirEntry& ContentsEntry() const { return *directory_[1]; }
    // Why the last Add failed.
    const std::string& Error() const { return error_; }

private:
    // Steps shared by the stream Adds: kind, number, directory entry, name,
    // filing by size; false when the kind has run out of numbers.
    bool Register(CFlaStreamData& stream, CFlaStreamKind kind, std::string& streamName);
    // Takes the stream, links its Contents entry and files it.
    void Keep(std::unique_ptr<CFlaStreamData> stream, CFlaContentsEntry& entry);
    // Fills what every Contents entry carries.
    void FillEntry(CFlaContentsEntry& entry, std::string streamName, std::string name, uint16_t symbolId,
                   CFlaLinkage linkage);
    bool CheckSymbolId(uint16_t symbolId);
    void NoteSymbolId(uint16_t symbolId);
    void LinkDirectoryTree();

    int32_t nextDirectoryIndex_ = 3;
    int pageCount_ = 0;
    int symbolCount_ = 0;
    int mediaCount_ = 0;
    std::vector<std::unique_ptr<CFlaDirEntry>> directory_;
    std::vector<std::unique_ptr<CFlaStreamData>> bigStreams_;
    std::vector<std::unique_ptr<CFlaStreamData>> smallStreams_;
    std::unique_ptr<CFlaContents> contents_;
    // The Contents, written once by Layout, and its size before the padding.
    std::unique_ptr<FlaStream> contentsStream_;
    size_t contentsSize_ = 0;
    // What Build makes around the streams: header, directory, FAT and
    // DIFAT; the mini FAT.
    std::unique_ptr<FlaStream> head_;
    std::unique_ptr<FlaStream> miniFat_;
    CFlaLayout layout_;
    std::string error_;
};

} // namespace kvx
