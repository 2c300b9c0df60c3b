/*
 * Inflates zlib data into a fixed buffer, using a stream object that lives for one call. Run feeds
 * input and output in bounded parts and stops when the buffer is full, the stream ends or the
 * input runs out; all three count as success. InflateInto then reports the byte count, so a caller
 * can tell a short result from a full one.
 */
#include "swf/codec/zlib_fill.h"

#include "swf/codec/pixel_forms.h"

#include <zlib.h>

#include <algorithm>

namespace kvx {

namespace {

// zlib counts in unsigned int; larger spans are handed over in parts.
constexpr uint64_t kPart = 1u << 30;

class Inflater {
public:
    Inflater() { ready_ = inflateInit(&zs_) == Z_OK; }
    ~Inflater()
    {
        if (ready_) inflateEnd(&zs_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Run(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error);
    uint64_t Written() const { return zs_.total_out; }

private:
    z_stream zs_{};
    bool ready_ = false;
};

bool Inflater::Run(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error)
{
    if (!ready_) return Fail(error, "out of memory for the zlib stream");
    size_t read = 0, written = 0;
    for (;;) {
        const size_t inPart = std::min<uint64_t>(in.size() - read, kPart);
        const size_t outPart = std::min<uint64_t>(out.size() - written, kPart);
        // Checked before inflate is called, so an empty `out` succeeds without a look at the data.
        if (outPart == 0) return true;  // full: what follows is not needed
        zs_.next_in = const_cast<Bytef*>(in.data() + read);
        zs_.avail_in = uInt(inPart);
        zs_.next_out = out.data() + written;
        zs_.avail_out = uInt(outPart);
        const int result = inflate(&zs_, Z_NO_FLUSH);
        read += inPart - zs_.avail_in;
        written += outPart - zs_.avail_out;
        if (result == Z_STREAM_END) return true;
        // No progress possible: the data ends before the stream does.
        if (result == Z_BUF_ERROR && read == in.size()) return true;
        // Z_BUF_ERROR with input left is not fatal, so the loop goes round again. A stream asking
        // for a preset dictionary fails here.
        if (result != Z_OK && result != Z_BUF_ERROR)
            return Fail(error, std::string("zlib data damaged (") + (zs_.msg ? zs_.msg : "error") + ")");
    }
}

} // namespace

bool InflateInto(std::span<const uint8_t> zlib, std::span<uint8_t> out, std::string* error, uint64_t* filled)
{
    Inflater inflater;
    const bool inflated = inflater.Run(zlib, out, error);
    if (filled) *filled = inflater.Written();
    return inflated;
}

} // namespace kvx
