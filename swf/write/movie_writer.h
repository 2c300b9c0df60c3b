// Collects the records of one movie and builds the SWF file from them.
#pragma once

#include "swf/write/writer_object.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class FBitStream;

class FMovieWriter {
public:
    FMovieWriter() = default;
    FMovieWriter(const FMovieWriter&) = delete;
    FMovieWriter& operator=(const FMovieWriter&) = delete;

    // Character ids belong to the writer, so movies built on different
    // threads never share a counter. The first id is 1; a finished build
    // starts the numbering again.
    uint16_t NextCharacterId() { return ++characterId_; }

    // Takes ownership; a ShowFrame record counts a frame.
    void AddTag(std::unique_ptr<FObj> record);

    // Builds the movie and replaces the file at the UTF-8 path with it.
    // Bounds in twips, rate in frames per second; compression needs version 6
    // or later. False when the build or any write fails (see LastError).
    bool CreateMovie(const std::string& path, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax,
                     float rate, uint8_t version, bool compress);
    // Builds the whole file into out, which must be empty. The records and
    // this writer must outlive out's emission: large data is referenced.
    bool BuildMovie(FBitStream& out, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, float rate,
                    uint8_t version, bool compress);
    // Writes every record into the body until cancelled, notifying the
    // "CreateMovie" subject, when one is registered, with 90 to 99.
    void WriteTags(FBitStream& body);

    // Stops WriteTags before the next record when the flag is set.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    uint32_t FrameCount() const { return frameCount_; }
    const std::string& LastError() const { return error_; }

private:
    bool Fail(const std::string& message);

    uint16_t characterId_ = 0;
    uint32_t frameCount_ = 0;
    std::vector<std::unique_ptr<FObj>> records_;
    const std::atomic<bool>* cancel_ = nullptr;
    // The built body, compressed or not; out references it.
    std::unique_ptr<uint8_t[]> output_;
    size_t outputSize_ = 0;
    std::string error_;
};

} // namespace kvx
