// Reads a movie file into memory: finds the movie inside a projector
// executable, checks the 8-byte header and reads or inflates the body.
#pragma once

#include "util/file_io.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kvx {

// The uncompressed movie, header included (always "FWS" in memory).
class MovieBuffer {
public:
    const uint8_t* data() const { return bytes_.get(); }
    uint8_t* data() { return bytes_.get(); }
    uint64_t size() const { return size_; }
    uint64_t capacity() const { return capacity_; }
    // Room for at least `bytes`; false when memory runs out.
    bool Reserve(uint64_t bytes);
    void SetSize(uint64_t bytes) { size_ = bytes; }
    void Release();

private:
    struct FreeBytes {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, FreeBytes> bytes_;
    uint64_t size_ = 0;
    uint64_t capacity_ = 0;
};

// Projector executables are recognised by name ("…exe", any case), as users
// still open them.
bool NamesProjector(const std::string& fileName);

// Why a movie could not be loaded, where the user is told more than that it
// is damaged.
enum class LoadFailure {
    None,
    Damaged,         // unreadable, not a movie, cut short, too large
    LzmaCompressed,  // "ZWS": a movie compressed with LZMA, which is not read
};

// The refusal of a movie with more records than the cap.
std::string RecordCapText(uint64_t cap);

class MovieLoader {
public:
    MovieLoader();
    ~MovieLoader();
    MovieLoader(const MovieLoader&) = delete;
    MovieLoader& operator=(const MovieLoader&) = delete;

    // Opens the file, looks for the movie at the projector offsets when
    // asked, and puts the 8-byte header into `buffer`. False with error().
    bool Open(const std::string& path, bool probeProjector, MovieBuffer& buffer);
    // The same over a file's bytes in memory, which must outlive the loader.
    bool Open(std::span<const uint8_t> bytes, bool probeProjector, MovieBuffer& buffer);
    // Reads or inflates until the buffer holds `end` bytes or the movie is
    // complete. A compressed stream that ends early is not an error. A
    // compressed movie is inflated to a little past the length its header
    // declares, and further only while its records go on: a small movie
    // followed by a flood of zeros is no reason to fill memory.
    bool LoadUpTo(uint64_t end);
    bool LoadAll() { return LoadUpTo(UINT64_MAX); }
    bool Complete() const { return complete_; }

    bool Compressed() const { return compressed_; }
    uint8_t Version() const { return version_; }
    uint32_t DeclaredSize() const { return declaredSize_; }
    const std::string& Error() const { return error_; }
    LoadFailure Failure() const { return failure_; }
    // What the load found wrong without failing: a header whose length is
    // not the movie's. Empty when nothing is known to be wrong (yet).
    const std::string& Warning() const { return warning_; }
    // Set when the file ends before the movie its header declares, a file
    // cut off: "the movie is cut short: N of M bytes". What there is loads.
    const std::string& CutShort() const { return cutShort_; }

private:
    struct Inflater;

    bool Fail(std::string message, LoadFailure failure = LoadFailure::Damaged);
    // Takes the opened file, measures it and reads its header.
    bool Start(FilePtr file, bool probeProjector);
    bool FindProjectorMovie();
    bool ReadHeader();
    bool ReadPlain(uint64_t end);
    bool Inflate(uint64_t end);
    bool GrowForInflate(uint64_t end);
    bool StreamEndsHere();
    bool FeedInput();
    bool FollowRecords();
    bool RatioIsReal();
    bool RecordsGoOn();

    FilePtr file_;
    std::unique_ptr<Inflater> inflater_;
    std::vector<uint8_t> input_;
    MovieBuffer* buffer_ = nullptr;
    std::string error_;
    LoadFailure failure_ = LoadFailure::None;
    std::string warning_;
    std::string cutShort_;
    uint64_t fileLength_ = 0;
    uint64_t base_ = 0;
    uint64_t inputLeft_ = 0;   // compressed bytes not yet read from the file
    uint64_t movieLimit_ = 0;  // most bytes the movie may take in memory
    uint64_t sizeHint_ = 0;    // likely size of the whole movie
    uint64_t allowedEnd_ = 0;  // inflate this far before the records are checked again
    uint64_t nextRecord_ = 0;  // the first top-level record not yet followed; 0 before the first
    uint64_t recordsFollowed_ = 0;
    bool endFound_ = false;  // nextRecord_ is the End record
    uint32_t declaredSize_ = 0;
    uint8_t version_ = 0;
    bool compressed_ = false;
    bool complete_ = false;
};

} // namespace kvx
