// The output stream of the model's binary streams, also used by the movie
// exporters for their own binary records, so its encodings are a shared
// format: little-endian values byte after byte, no header, no alignment.
//
// Blobs are kept apart from the value bytes and flattened into place when
// the stream is copied out; the stream keeps its own copy of each blob, so
// the caller's bytes may change or go as soon as WriteBytes returns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

namespace kvx {

class oBinStream {
public:
    oBinStream() = default;
    oBinStream(const oBinStream&) = delete;
    oBinStream& operator=(const oBinStream&) = delete;

    oBinStream& WriteByte(uint8_t value);
    // The bool's own byte, 0 or 1.
    oBinStream& WriteBool(bool value);
    oBinStream& WriteInt16(int16_t value);
    oBinStream& WriteUInt16(uint16_t value);
    oBinStream& WriteInt32(int32_t value);
    oBinStream& WriteLong(int32_t value) { return WriteInt32(value); }
    oBinStream& WriteUInt32(uint32_t value);
    // The single's 4 bytes as a uint32.
    oBinStream& WriteFloat(float value);
    // The double's 8 bytes, low word first.
    oBinStream& WriteDouble(double value);
    // Narrow string: int32 length, then the bytes as given (the caller's
    // code page), no terminator.
    oBinStream& WriteString(std::string_view bytes);
    // Wide string: int32 -1, int32 unit count, the units.
    oBinStream& WriteWString(std::u16string_view text);
    // A text field of the model (program UTF-8): the narrow form when it is
    // all 7-bit, so it reads the same in every code page, else the wide
    // form, which keeps every character (bytes that are no UTF-8 stay
    // narrow, as they are). Readers accept both.
    oBinStream& WriteText(std::string_view utf8);
    // A blob (int32 length, then the bytes) at this point of the stream.
    oBinStream& WriteBytes(std::span<const uint8_t> data);
    oBinStream& WriteBytes(std::vector<uint8_t>&& data);

    // Size of the flattened stream: the value bytes plus 4 + length per blob.
    uint64_t GetSize() const;
    // The value bytes written so far, blobs not counted.
    uint64_t ByteCount() const { return bytes_.size(); }
    // Writes the flattened stream and flushes the file; the bytes written
    // (GetSize), or -1 when a write or the flush fell short.
    int64_t WriteToFile(std::FILE* file) const;
    // Flattens into `buffer`; the bytes written, or -1 (nothing written)
    // when the buffer is smaller than GetSize.
    int64_t CopyTo(std::span<uint8_t> buffer) const;
    std::vector<uint8_t> Flatten() const;
    // Set when a string or blob was longer than an int32 length can say;
    // such a value is not written.
    bool Failed() const { return failed_; }

private:
    struct Blob {
        uint64_t position;  // value bytes in front of it
        std::vector<uint8_t> bytes;
    };

    template <typename Sink>
    uint64_t Emit(Sink&& sink) const;
    bool LengthFits(uint64_t length);
    void Append(uint64_t value, int bytes);

    std::vector<uint8_t> bytes_;
    std::vector<Blob> blobs_;
    bool failed_ = false;
};

} // namespace kvx
