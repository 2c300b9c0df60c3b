// One entry of a compound file's directory: its 128 bytes on disk and its
// place in the directory. The document's names ("Root Entry", "Contents",
// "Page n", "Symbol n", "Media n") are ASCII and go out as UTF-16LE.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class FlaStream;

inline constexpr int32_t kNoSector = -1;     // free sector, or no sibling or child
inline constexpr int32_t kEndOfChain = -2;
inline constexpr int32_t kFatSector = -3;
inline constexpr int32_t kDifatSector = -4;

enum CFlaDirType : uint8_t { DirFree = 0, DirStream = 2, DirRoot = 5 };

class CFlaDirEntry {
public:
    // Names longer than 31 UTF-16 units are cut: the 64-byte field ends
    // with the terminating NUL.
    static constexpr size_t kMaxNameUnits = 31;

    CFlaDirEntry(std::string_view name, int32_t index);

    void Write(FlaStream& out) const;

    const std::u16string& Name() const { return name_; }
    // In bytes, the terminating NUL included.
    uint16_t NameLength() const { return uint16_t(2 * (name_.size() + 1)); }

    int32_t index;
    uint8_t type = DirStream;
    int32_t leftSibling = kNoSector;
    int32_t rightSibling = kNoSector;
    int32_t child = kNoSector;
    // A regular sector, or a mini sector for a stream in the mini stream;
    // the end of chain for an empty stream.
    int32_t startSector = kEndOfChain;
    uint32_t size = 0;

private:
    std::u16string name_;
};

// An unused slot of the directory's last sector: all zero but its three
// links, which say "no entry", so that readers list nothing there.
void WriteFreeDirEntry(FlaStream& out);

std::unique_ptr<CFlaDirEntry> MakeRootEntry();
std::unique_ptr<CFlaDirEntry> MakeContentsEntry();
std::unique_ptr<CFlaDirEntry> MakePageEntry(int number, int32_t index);
std::unique_ptr<CFlaDirEntry> MakeSymbolEntry(int number, int32_t index);
std::unique_ptr<CFlaDirEntry> MakeMediaEntry(int number, int32_t index);

// The compound file's name order: shorter names first, names of one length
// by their upper-cased units.
bool CompoundNameLess(const std::u16string& a, const std::u16string& b);

} // namespace kvx
