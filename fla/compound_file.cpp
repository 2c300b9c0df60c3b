/*
 * Computes where each stream lies in the compound file, then produces the file as a list of byte
 * pieces. Layout serialises the Contents, counts sectors, fills the FAT and mini FAT and links the
 * directory; Build calls it, then emits the parts in that same order, and Save writes the pieces
 * out. The order after the header is two filler sectors, directory, FAT, DIFAT, big streams, mini
 * FAT, mini stream, and the Contents if it is big. Layout and Build must change together, since
 * the sector numbers are only right for this order.
 */
#include "fla/compound_file.h"

#include "fla/fla_stream.h"
#include "util/file_io.h"

#include <algorithm>
#include <limits>

namespace kvx {

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kDirEntrySize = 128;
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
constexpr uint32_t kHeaderFatSlots = 109;
constexpr uint32_t kDifatSlots = kIdsPerSector - 1;
// Sector numbers from 0xFFFFFFFB on are special values.
constexpr uint64_t kMaxSectors = 0xFFFFFFFA;
constexpr int kMaxFixedPointRounds = 64;

// Signature, class id, minor version 0x3E, major version 3, byte order,
// sector shifts 9 and 6, reserved, directory sector count 0.
constexpr uint8_t kHeaderTemplate[44] = {
    0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,    0,    0x3E, 0x00, 0x03, 0x00, 0xFE, 0xFF, 0x09, 0x00, 0x06, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Rounds up to whole units: 0 bytes need 0 sectors, 512 need 1, 513 need 2.
uint64_t Units(uint64_t bytes, uint64_t unit) { return (bytes + unit - 1) / unit; }

void FillSector(FlaStream& out, uint8_t fill) { out.PadTo(fill, kSectorSize); }

// The sector's worth of values, the rest free.
void WriteIds(FlaStream& out, const std::vector<int32_t>& ids)
{
    for (const int32_t id : ids) out.WriteInt32(id);
    FillSector(out, 0xFF);
}

} // namespace

// The FAT maps itself, so its size is found by repeating the count until it stops growing. For 128
// base sectors the first guess is 1; 129 entries then need 2, and 130 still need 2. For 13844 the
// guess of 109 grows to 110, which no longer fits the header's 109 slots and adds one DIFAT
// sector; the 13955 entries still need 110.
FatSectorCount CountFatSectors(uint64_t baseSectors)
{
    FatSectorCount count;
    count.fat = Units(baseSectors * 4, kSectorSize);
    for (int round = 0; round < kMaxFixedPointRounds; ++round) {
        count.difat = count.fat <= kHeaderFatSlots ? 0 : Units(count.fat - kHeaderFatSlots, kDifatSlots);
        const uint64_t next = Units((baseSectors + count.fat + count.difat) * 4, kSectorSize);
        if (next == count.fat) break;
        count.fat = next;
    }
    return count;
}

CFlaCompoundFile::CFlaCompoundFile(FlaClock clock) : contents_(std::make_unique<CFlaContents>(std::move(clock)))
{
    // The root must be at position 0 and the Contents at 1: Layout and the accessors fetch them by
    // position.
    directory_.push_back(MakeRootEntry());
    directory_.push_back(MakeContentsEntry());
}

// Defined here because FlaStream is only declared in the header, and the unique_ptr members need
// the complete type to delete it.
CFlaCompoundFile::~CFlaCompoundFile() = default;

void CFlaCompoundFile::SetDocumentProperties(int32_t width, int32_t height, float frameRate, uint32_t background)
{
    CFlaStage& stage = contents_->stage;
    stage.width = width;
    stage.height = height;
    // Rates outside the range, NaN included, become 0, since the comparisons fail; 29.97 becomes
    // 29.
    stage.frameRate = frameRate >= 0 && frameRate < 65536.0f ? int32_t(frameRate) : 0;
    stage.background = background & 0xFFFFFF;
}

std::string CFlaCompoundFile::Layout()
{
    CFlaDirEntry& root = *directory_[0];
    CFlaDirEntry& contents = *directory_[1];
    contentsStream_ = std::make_unique<FlaStream>();
    // The Contents is written before anything is counted, because its size decides whether it goes
    // to the mini stream and how many sectors the file needs.
    contentsSize_ = contents_->Write(*contentsStream_, true);
    if (contentsStream_->Failed()) return "the Contents stream cannot be written: " + contentsStream_->Error();
    for (const auto* list : {&bigStreams_, &smallStreams_})
        for (const auto& stream : *list)
            if (stream->data.size() > std::numeric_limits<uint32_t>::max())
                return "the stream \"" + std::string(stream->dirEntry->Name().begin(), stream->dirEntry->Name().end()) +
                       "\" is larger than a compound file stream can be";
    contents.size = uint32_t(contentsSize_);
    const bool contentsSmall = contentsSize_ < kMiniStreamCutoff;

    uint64_t big = 0, mini = 0;
    for (const auto& stream : bigStreams_) big += Units(stream->data.size(), kSectorSize);
    for (const auto& stream : smallStreams_) mini += Units(stream->data.size(), kMiniSectorSize);
    if (contentsSmall) mini += Units(contentsSize_, kMiniSectorSize);
    const uint64_t directorySectors = Units(directory_.size() * uint64_t(kDirEntrySize), kSectorSize);
    const uint64_t miniStreamSectors = Units(mini * kMiniSectorSize, kSectorSize);
    const uint64_t miniFatSectors = Units(mini * 4, kSectorSize);
    const uint64_t contentsSectors = contentsSmall ? 0 : Units(contentsSize_, kSectorSize);
    // The last term stands for the two filler sectors ahead of the directory. The header is not
    // counted, as sector 0 starts after it.
    const uint64_t base = directorySectors + miniStreamSectors + miniFatSectors + contentsSectors + big + 2;
    const FatSectorCount fatCount = CountFatSectors(base);
    const uint64_t total = base + fatCount.fat + fatCount.difat;
    // This must come before the casts to 32 bits and before the FAT is sized by the total.
    if (total > kMaxSectors) return "the document is larger than a compound file can hold";

    layout_ = {};
    layout_.directorySectors = uint32_t(directorySectors);
    layout_.bigStreamSectors = uint32_t(big);
    layout_.miniSectors = uint32_t(mini);
    layout_.miniStreamSectors = uint32_t(miniStreamSectors);
    layout_.miniFatSectors = uint32_t(miniFatSectors);
    layout_.contentsSectors = uint32_t(contentsSectors);
    layout_.fatSectors = uint32_t(fatCount.fat);
    layout_.difatSectors = uint32_t(fatCount.difat);
    layout_.totalSectors = uint32_t(total);

    std::vector<int32_t>& fat = layout_.fat;
    fat.resize(total);
    // Each stream lies in consecutive sectors, so every entry first points to the next one, and
    // only chain ends and special sectors are overwritten below. With one directory sector, v is 3
    // and fat[2] ends the directory's chain.
    for (size_t i = 0; i < fat.size(); ++i) fat[i] = int32_t(i + 1);
    fat[0] = fat[1] = kNoSector;
    uint32_t v = layout_.directorySectors + 2;
    fat[v - 1] = kEndOfChain;
    for (uint32_t i = 0; i < layout_.fatSectors; ++i) {
        layout_.fatSectorNumbers.push_back(int32_t(v + i));
        fat[v + i] = kFatSector;
    }
    v += layout_.fatSectors;
    if (layout_.difatSectors > 0) {
        layout_.firstDifatSector = int32_t(v);
        for (uint32_t i = 0; i < layout_.difatSectors; ++i) fat[v + i] = kDifatSector;
        v += layout_.difatSectors;
    }
    // From here v is the next unused sector. Readers choose between FAT and mini FAT by comparing
    // a stream's size with the cutoff, so this list must hold only streams of at least
    // kMiniStreamCutoff bytes.
    for (const auto& stream : bigStreams_) {
        stream->dirEntry->startSector = int32_t(v);
        v += uint32_t(Units(stream->data.size(), kSectorSize));
        fat[v - 1] = kEndOfChain;
    }

    root.startSector = kEndOfChain;
    root.size = 0;
    if (mini > 0) {
        layout_.firstMiniFatSector = int32_t(v);
        fat[v + layout_.miniFatSectors - 1] = kEndOfChain;
        // The root entry owns the mini stream, whose size counts whole mini sectors. Streams of 65
        // and 100 bytes take 2 mini sectors each, so the size is 256, held in one regular sector.
        root.startSector = int32_t(v + layout_.miniFatSectors);
        root.size = uint32_t(mini * kMiniSectorSize);
        v += layout_.miniFatSectors + layout_.miniStreamSectors;
        fat[v - 1] = kEndOfChain;
        std::vector<int32_t>& miniFat = layout_.miniFat;
        miniFat.resize(mini);
        for (size_t i = 0; i < miniFat.size(); ++i) miniFat[i] = int32_t(i + 1);
        uint32_t u = 0;
        const auto place = [&](CFlaDirEntry& entry, uint64_t bytes) {
            // An empty stream owns no sector; its chain is empty.
            entry.startSector = bytes == 0 ? kEndOfChain : int32_t(u);
            if (bytes == 0) return;
            u += uint32_t(Units(bytes, kMiniSectorSize));
            miniFat[u - 1] = kEndOfChain;
        };
        // The small streams come first and the Contents last, as Build emits them; start sectors
        // here count mini sectors from the start of the mini stream.
        for (const auto& stream : smallStreams_) place(*stream->dirEntry, stream->data.size());
        if (contentsSmall) place(contents, contentsSize_);
    } else {
        for (const auto& stream : smallStreams_) stream->dirEntry->startSector = kEndOfChain;
    }
    if (!contentsSmall) {
        contents.startSector = int32_t(v);
        fat[v + layout_.contentsSectors - 1] = kEndOfChain;
    }
    LinkDirectoryTree();
    return {};
}

// Sorts the entries from greatest to least name and chains them through their left links, which is
// a valid search tree without right branches. "Symbol 1", "Contents" and "Page 1" give the root's
// child "Symbol 1", then "Contents" to its left, then "Page 1". Links store each entry's index,
// which must equal its position in directory_, because Build writes the entries in that order.
void CFlaCompoundFile::LinkDirectoryTree()
{
    std::vector<CFlaDirEntry*> order;
    for (size_t i = 1; i < directory_.size(); ++i) order.push_back(directory_[i].get());
    std::stable_sort(order.begin(), order.end(), [](const CFlaDirEntry* a, const CFlaDirEntry* b) {
        return CompoundNameLess(b->Name(), a->Name());
    });
    directory_[0]->child = order.empty() ? kNoSector : order.front()->index;
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->leftSibling = i + 1 < order.size() ? order[i + 1]->index : kNoSector;
        order[i]->rightSibling = kNoSector;
        order[i]->child = kNoSector;
    }
}

std::string CFlaCompoundFile::Build(std::vector<std::span<const uint8_t>>& pieces)
{
    pieces.clear();
    if (std::string why = Layout(); !why.empty()) return why;
    head_ = std::make_unique<FlaStream>();
    FlaStream& out = *head_;
    out.WriteBytes(kHeaderTemplate);
    out.WriteUInt32(layout_.fatSectors).WriteUInt32(2).WriteUInt32(0).WriteUInt32(kMiniStreamCutoff);
    out.WriteInt32(layout_.firstMiniFatSector).WriteUInt32(layout_.miniFatSectors);
    out.WriteInt32(layout_.firstDifatSector).WriteUInt32(layout_.difatSectors);
    const size_t inHeader = std::min<size_t>(layout_.fatSectorNumbers.size(), kHeaderFatSlots);
    for (size_t i = 0; i < inHeader; ++i) out.WriteInt32(layout_.fatSectorNumbers[i]);
    FillSector(out, 0xFF);

    for (int filler = 0; filler < 2; ++filler) {
        out.WriteUInt32(0xFFFFFFFE);
        FillSector(out, 0xFF);
    }
    for (const auto& entry : directory_) entry->Write(out);
    // A sector holds 4 entries, so a directory of 5 gets 3 free slots.
    for (size_t slot = directory_.size(); slot % (kSectorSize / kDirEntrySize) != 0; ++slot) WriteFreeDirEntry(out);
    WriteIds(out, layout_.fat);
    for (uint32_t d = 0; d < layout_.difatSectors; ++d) {
        for (uint32_t slot = 0; slot < kDifatSlots; ++slot) {
            // The header lists the first 109 FAT sectors and each DIFAT sector the next 127, so
            // the second one starts at number 236. Its last four bytes link to the next DIFAT
            // sector.
            const size_t at = kHeaderFatSlots + size_t(d) * kDifatSlots + slot;
            out.WriteInt32(at < layout_.fatSectorNumbers.size() ? layout_.fatSectorNumbers[at] : kNoSector);
        }
        out.WriteInt32(d + 1 < layout_.difatSectors ? layout_.firstDifatSector + int32_t(d) + 1 : kEndOfChain);
    }

    // The streams' bytes are written from where they lie, with zeros up to
    // their sectors' ends.
    static constexpr uint8_t kZeros[kSectorSize] = {};
    uint64_t size = 0;
    const auto add = [&](std::span<const uint8_t> piece) {
        pieces.push_back(piece);
        size += piece.size();
    };
    // Padding is measured from the file's start, which also works for mini sectors because the
    // mini stream begins on a sector boundary. A size 100 bytes past a boundary gets 28 zeros; the
    // outer modulo adds none when the size is already aligned.
    const auto pad = [&](uint32_t unit) { add(std::span(kZeros, (unit - size % unit) % unit)); };
    add(out.Bytes());
    for (const auto& stream : bigStreams_) {
        add(stream->data);
        pad(kSectorSize);
    }
    if (layout_.miniSectors > 0) {
        miniFat_ = std::make_unique<FlaStream>();
        WriteIds(*miniFat_, layout_.miniFat);
        add(miniFat_->Bytes());
        for (const auto& stream : smallStreams_) {
            add(stream->data);
            pad(kMiniSectorSize);
        }
        if (layout_.contentsSectors == 0) {
            add(std::span(contentsStream_->Bytes()).first(contentsSize_));
            pad(kMiniSectorSize);
        }
        pad(kSectorSize);
    }
    // Unlike the small case, the whole buffer goes out with no padding here, so it must already
    // fill its sectors; the size check below fails otherwise.
    if (layout_.contentsSectors > 0) add(contentsStream_->Bytes());
    // The extra sector is the header.
    if (size != (uint64_t(layout_.totalSectors) + 1) * kSectorSize)
        return "the compound file came out at another size than laid out";
    return {};
}

std::string CFlaCompoundFile::Save(const std::string& path)
{
    std::vector<std::span<const uint8_t>> pieces;
    if (std::string why = Build(pieces); !why.empty()) return why;
    // The pieces point into this object's streams, so nothing may be added or laid out again until
    // the write is done.
    if (!WritePiecesToFile(path, pieces)) return "cannot write the file";
    return {};
}

} // namespace kvx
