/*
 * Produces JPEG bytes in two ways: by compressing RGB rows, or by moving the DCT coefficients of
 * an existing JPEG into a new one. Both entry points clear the output, check their input and hold
 * a JpegWriteSession in their own frame while a helper makes the libjpeg calls under setjmp. The
 * compressed bytes gather in the session's MemoryTarget and are copied out once the helper
 * succeeds, so a failed call leaves the output empty.
 */
#include "swf/codec/jpeg_encoder.h"

#include "swf/codec/jpeg_errors.h"
#include "swf/codec/pixel_forms.h"

#include <jerror.h>

#include <algorithm>
#include <cstdlib>

namespace kvx {

namespace {

// The output of a compression in one malloc'd block that grows as libjpeg
// fills it. The block is always owned here (jpeg_mem_dest would leave a
// freed pointer behind when an error stops a compression that grew it).
struct MemoryTarget {
    jpeg_destination_mgr mgr;  // first: libjpeg hands back &mgr as cinfo->dest
    unsigned char* data = nullptr;
    size_t capacity = 0;
    size_t size = 0;  // once the compression finished

    static constexpr size_t kFirstBlock = 64 * 1024;

    // libjpeg keeps the address of `mgr`, so this object must stay in place until the compression
    // ends.
    void Attach(jpeg_compress_struct& cinfo)
    {
        mgr.init_destination = Init;
        mgr.empty_output_buffer = Grow;
        mgr.term_destination = Term;
        cinfo.dest = &mgr;
    }

private:
    static MemoryTarget& Of(j_compress_ptr cinfo) { return *reinterpret_cast<MemoryTarget*>(cinfo->dest); }
    // Changes the block's capacity and points libjpeg at the first unused byte. The used count is
    // derived from free_in_buffer, so Init and Grow set that field before calling.
    static void Resize(j_compress_ptr cinfo, size_t capacity)
    {
        MemoryTarget& t = Of(cinfo);
        auto* grown = static_cast<unsigned char*>(std::realloc(t.data, capacity));
        // A failed realloc leaves the old block alive with t.data still pointing to it, so the
        // session's destructor can free it after the jump.
        if (!grown) {
            cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
            (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
            return;  // not reached: the error exit jumps
        }
        // When a full block of 65536 bytes doubles, `used` is 65536 - 0 and the new block of
        // 131072 has 65536 bytes free.
        const size_t used = t.capacity - t.mgr.free_in_buffer;
        t.data = grown;
        t.capacity = capacity;
        t.mgr.next_output_byte = grown + used;
        t.mgr.free_in_buffer = capacity - used;
    }
    static void Init(j_compress_ptr cinfo)
    {
        MemoryTarget& t = Of(cinfo);
        t.mgr.free_in_buffer = t.capacity;  // nothing used
        Resize(cinfo, std::max(t.capacity, kFirstBlock));
    }
    // libjpeg calls this only with the block full.
    static boolean Grow(j_compress_ptr cinfo)
    {
        MemoryTarget& t = Of(cinfo);
        // libjpeg hands over the whole block here whatever free_in_buffer says, so the count is
        // forced to zero for Resize to keep all of it.
        t.mgr.free_in_buffer = 0;
        Resize(cinfo, t.capacity * 2);
        return TRUE;
    }
    static void Term(j_compress_ptr cinfo)
    {
        MemoryTarget& t = Of(cinfo);
        // Reached from jpeg_finish_compress; an error before that leaves `size` at 0.
        t.size = t.capacity - t.mgr.free_in_buffer;
    }
};

// The libjpeg structures of one call, with the output buffer that
// jpeg_mem_dest allocates; released whatever way the call ends.
class JpegWriteSession {
public:
    JpegWriteSession()
    {
        // Both structures share one manager, so an error in either takes the same jump and leaves
        // its text in the same buffer.
        source_.err = kvx::UseJpegErrors(errors_);
        target_.err = source_.err;
    }
    ~JpegWriteSession()
    {
        // The flags tell which structures were created. The output block is freed separately
        // because it comes from realloc, not from libjpeg's pools.
        if (targetMade_) jpeg_destroy_compress(&target_);
        if (sourceMade_) jpeg_destroy_decompress(&source_);
        std::free(output_.data);
    }
    JpegWriteSession(const JpegWriteSession&) = delete;
    JpegWriteSession& operator=(const JpegWriteSession&) = delete;

    kvx::JpegErrors& Errors() { return errors_; }
    std::string Message() const { return std::string("JPEG: ") + errors_.message; }

    // Creates the compressor on first use, so call it after setjmp: creation can itself raise an
    // error. Attach comes after the creation, which zeroes the structure and `dest` with it.
    jpeg_compress_struct& Target()
    {
        if (!targetMade_) {
            jpeg_create_compress(&target_);
            targetMade_ = true;
            output_.Attach(target_);
        }
        return target_;
    }
    // Refers to the bytes without copying them, so they must stay valid until reading ends. Unlike
    // Target, it creates the structure on each call, so call it once per session.
    jpeg_decompress_struct& Source(std::span<const uint8_t> jpeg)
    {
        jpeg_create_decompress(&source_);
        sourceMade_ = true;
        kvx::LimitJpegScans(source_, progress_);
        jpeg_mem_src(&source_, jpeg.data(), jpeg.size());
        return source_;
    }
    // The target's buffer must be complete (jpeg_finish_compress done).
    void TakeOutput(std::vector<uint8_t>& out) const { out.assign(output_.data, output_.data + output_.size); }

private:
    jpeg_compress_struct target_{};
    jpeg_decompress_struct source_{};
    kvx::JpegErrors errors_{};
    jpeg_progress_mgr progress_{};
    bool targetMade_ = false;
    bool sourceMade_ = false;
    MemoryTarget output_{};
};

bool Compress(JpegWriteSession& s, std::span<const uint8_t> rgb, uint32_t width, uint32_t height, int quality,
              std::string* error)
{
    // Errors from either libjpeg structure land here; what needs releasing sits in the session,
    // which the caller's frame destroys.
    if (setjmp(s.Errors().jump)) return kvx::Fail(error, s.Message());
    jpeg_compress_struct& c = s.Target();
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // TRUE keeps the quantization values within 255, as baseline JPEG needs at low qualities.
    jpeg_set_quality(&c, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // libjpeg's row type is not const, but the compressor just reads the samples.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb.data() + size_t{c.next_scanline} * width * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    return true;
}

bool CopyCoefficients(JpegWriteSession& s, std::span<const uint8_t> jpeg, std::string* error)
{
    if (setjmp(s.Errors().jump)) return kvx::Fail(error, s.Message());
    jpeg_decompress_struct& d = s.Source(jpeg);
    jpeg_read_header(&d, TRUE);
    // Before libjpeg allocates the coefficient arrays of the whole image.
    if (!kvx::ImageSizeAllowed(d.image_width, d.image_height, error)) return false;
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&d);
    jpeg_compress_struct& c = s.Target();
    jpeg_copy_critical_parameters(&d, &c);
    // Registers the arrays; the coefficients themselves are written during jpeg_finish_compress.
    jpeg_write_coefficients(&c, coefficients);
    // Must come before finishing the source, whose memory holds the arrays being written.
    jpeg_finish_compress(&c);
    jpeg_finish_decompress(&d);
    return true;
}

} // namespace

bool EncodeRgbAsJpeg(std::vector<uint8_t>& out, std::span<const uint8_t> rgb, uint32_t width, uint32_t height,
                     int quality, std::string* error)
{
    out.clear();
    if (!kvx::ImageSizeAllowed(width, height, error)) return false;
    // Dividing avoids any overflow, and the size check has already ruled out a width of 0. For 10
    // x 10 pixels, 299 bytes give 299 / 3 / 10 = 9 rows and are refused, while 300 give 10.
    if (rgb.size() / 3 / width < height)
        return kvx::Fail(error, std::to_string(rgb.size()) + " bytes are too few for " + std::to_string(width) +
                                    " x " + std::to_string(height) + " RGB pixels");
    JpegWriteSession s;
    if (!Compress(s, rgb, width, height, quality, error)) return false;
    s.TakeOutput(out);
    return true;
}

bool CopyJpegCoefficients(std::vector<uint8_t>& out, std::span<const uint8_t> jpeg, std::string* error)
{
    out.clear();
    if (jpeg.empty()) return kvx::Fail(error, "no JPEG data");
    JpegWriteSession s;
    if (!CopyCoefficients(s, jpeg, error)) return false;
    s.TakeOutput(out);
    return true;
}

} // namespace kvx
