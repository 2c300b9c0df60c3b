// The input stream of the model's binary streams.
//
// Model streams come from files, the clipboard and other programs, so the
// stream bounds every read: a read past the end, a negative length or a
// length or count larger than the bytes left fails the stream instead of
// reading on or allocating. After a failure every read gives zeros and
// the first failure's message stays, so an object reader may read its
// whole layout and test the stream once at the end. Running out of memory
// for what the bytes do hold throws std::bad_alloc, the one exception the
// model lets through.
#pragma once

#include "swf/records/record_reader.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class iBinStream {
public:
    iBinStream() = default;
    explicit iBinStream(std::span<const uint8_t> bytes) { Attach(bytes); }
    virtual ~iBinStream() = default;
    iBinStream(const iBinStream&) = delete;
    iBinStream& operator=(const iBinStream&) = delete;

    // Keeps a copy of the bytes and reads from their start; returns the
    // length. Called once, on a fresh stream.
    size_t Attach(std::span<const uint8_t> bytes);

    iBinStream& ReadByte(uint8_t& value);
    // True for any non-zero byte.
    iBinStream& ReadBool(bool& value);
    iBinStream& ReadInt16(int16_t& value);
    iBinStream& ReadUInt16(uint16_t& value);
    iBinStream& ReadInt32(int32_t& value);
    iBinStream& ReadLong(int32_t& value) { return ReadInt32(value); }
    iBinStream& ReadUInt32(uint32_t& value);
    iBinStream& ReadFloat(float& value);
    iBinStream& ReadDouble(double& value);
    // An int32 length, then that many bytes; length 0 gives no bytes.
    iBinStream& ReadBlob(std::vector<uint8_t>& data);
    // Either string form: -1 starts a wide string (unit count, units);
    // another length is a narrow string in the legacy code page, widened
    // up to its first zero byte.
    iBinStream& ReadWString(std::u16string& text);
    // ReadWString, then to the legacy code page.
    iBinStream& ReadString(std::string& text);
    // A text field of the model (its narrow strings are the program's
    // UTF-8): ReadWString, then to UTF-8.
    iBinStream& ReadText(std::string& utf8);

    // A count read from the stream for elements that take at least
    // `minBytes` each: fails the stream (naming `what`) when it is negative
    // or more than the bytes left could hold, before anything is allocated.
    bool CheckCount(int64_t count, uint64_t minBytes, std::string_view what);
    // Fails the stream with the message unless it failed already; returns false.
    bool Fail(std::string message);
    // Puts where the failure happened in front of its message: the reader
    // of an outer object names the inner one that failed.
    void AddContext(std::string_view context);

    bool Failed() const { return failed_; }
    bool Good() const { return !failed_; }
    // "model stream: " and the failure, empty while the stream is good.
    std::string Error() const { return failed_ ? "model stream: " + error_ : std::string(); }
    uint64_t Position() const { return in_.Position(); }
    uint64_t Size() const { return in_.Size(); }
    uint64_t Left() const { return failed_ ? 0 : in_.Left(); }

private:
    // False, failing the stream, when fewer than `count` bytes are left.
    bool Need(uint64_t count, std::string_view what);

    std::vector<uint8_t> buffer_;
    kvx::RecordReader in_;
    std::string error_;
    bool failed_ = false;
};

} // namespace kvx
