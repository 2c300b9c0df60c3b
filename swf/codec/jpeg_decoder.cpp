/*
 * Decodes JPEG bytes held in memory to RGB or ARGB pixels, or stops early when a caller wants just
 * the size or a validity test. A call builds one JpegSession in a frame above the libjpeg calls,
 * gives it the bytes and runs it to the needed stage, then reads width, height and components from
 * it. Run goes through Decompress, which arms the error jump, and ReadPixels, which converts one
 * scanline at a time. The session refers to the input bytes without copying them, so they must
 * outlive it.
 */
#include "swf/codec/jpeg_decoder.h"

#include "swf/codec/jpeg_errors.h"
#include "swf/codec/pixel_forms.h"

#include <cstring>

namespace kvx {

namespace {

enum class Stage { Size, Started, Pixels };

// `pixels` is null for the stages that produce none; Run tests it to know whether there is a
// buffer to clear.
struct PixelTarget {
    std::vector<uint8_t>* pixels;
    bool argb;  // else RGB
};

// The decompressor of one call. It lives in the caller's frame, so nothing a
// library error changes lives in the frame the error jumps back to.
class JpegSession {
public:
    // The error manager goes in first because creating the decompressor can already fail;
    // jpeg_create_decompress keeps `err` when it zeroes the rest.
    JpegSession() { cinfo_.err = kvx::UseJpegErrors(errors_); }
    ~JpegSession()
    {
        // Also valid when no decompressor was created, as after empty input: cinfo_ starts zeroed,
        // and libjpeg skips a structure without a memory manager.
        jpeg_destroy_decompress(&cinfo_);
    }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    void UseMemory(std::span<const uint8_t> bytes) { memory_ = bytes; }

    // Runs the decompressor up to `stage`; the image size is in Width()
    // and Height() afterwards.
    bool Run(Stage stage, PixelTarget target, std::string* error);

    uint32_t Width() const { return cinfo_.output_width; }
    uint32_t Height() const { return cinfo_.output_height; }
    int Components() const { return cinfo_.output_components; }

private:
    bool Decompress(Stage stage, PixelTarget target, std::string* error);
    void ReadPixels(PixelTarget target);

    jpeg_decompress_struct cinfo_{};
    kvx::JpegErrors errors_{};
    jpeg_progress_mgr progress_{};
    std::span<const uint8_t> memory_;
};

bool JpegSession::Run(Stage stage, PixelTarget target, std::string* error)
{
    if (memory_.empty()) return kvx::Fail(error, "no JPEG data");
    if (Decompress(stage, target, error)) return true;
    // An error part-way through leaves the rows converted so far, so they are dropped here.
    if (target.pixels) target.pixels->clear();
    return false;
}

bool JpegSession::Decompress(Stage stage, PixelTarget target, std::string* error)
{
    // Library errors raised below come back here with the message filled in. Objects with
    // destructors must not be alive in this frame during those calls, because the jump would skip
    // them.
    if (setjmp(errors_.jump)) return kvx::Fail(error, std::string("JPEG: ") + errors_.message);
    jpeg_create_decompress(&cinfo_);
    // Has to follow the creation, which zeroes the structure and would wipe the progress pointer.
    kvx::LimitJpegScans(cinfo_, progress_);
    jpeg_mem_src(&cinfo_, memory_.data(), memory_.size());
    jpeg_read_header(&cinfo_, TRUE);
    // Before libjpeg allocates buffers for the whole image.
    if (!kvx::ImageSizeAllowed(cinfo_.image_width, cinfo_.image_height, error)) return false;
    if (stage == Stage::Size) {
        jpeg_calc_output_dimensions(&cinfo_);
        return true;
    }
    jpeg_start_decompress(&cinfo_);
    if (stage == Stage::Started) return true;
    const int components = cinfo_.output_components;
    if (components != 1 && components != 3 && components != 4)
        return kvx::Fail(error, "JPEG with " + std::to_string(components) + " colour components");
    // The first factor makes the product 64-bit: 40000 x 40000 ARGB pixels need 6,400,000,000
    // bytes, which would wrap in 32 bits.
    const uint64_t size = uint64_t{cinfo_.output_width} * cinfo_.output_height * (target.argb ? 4 : 3);
    if (!kvx::AllocatePixels(*target.pixels, size, error)) return false;
    ReadPixels(target);
    jpeg_finish_decompress(&cinfo_);
    return true;
}

// a * b / 255, rounded: 200 and 128 give (25600 + 127) / 255 = 100, and a factor of 255 returns
// the other one unchanged.
uint8_t Scale(unsigned a, unsigned b)
{
    return static_cast<uint8_t>((a * b + 127) / 255);
}

void JpegSession::ReadPixels(PixelTarget target)
{
    const uint32_t width = cinfo_.output_width;
    const int components = cinfo_.output_components;
    // The row belongs to libjpeg's image pool, so an error jump out of the loop does not leak it
    // as it would a local vector.
    JSAMPARRAY line = (*cinfo_.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo_), JPOOL_IMAGE,
                                                  width * components, 1);
    const size_t pixelSize = target.argb ? 4 : 3;
    const size_t first = target.argb ? 1 : 0;
    while (cinfo_.output_scanline < cinfo_.output_height) {
        // Taken before the read, which advances output_scanline.
        uint8_t* out = target.pixels->data() + size_t{cinfo_.output_scanline} * width * pixelSize;
        jpeg_read_scanlines(&cinfo_, line, 1);
        const JSAMPLE* in = line[0];
        for (uint32_t x = 0; x < width; ++x, in += components, out += pixelSize) {
            if (target.argb) out[0] = 255;
            uint8_t* rgb = out + first;
            // In the four-component case the samples are inverted, 255 meaning no ink, so each
            // colour is dimmed by the black sample: 200 with black 128 becomes 100.
            if (components == 1) {
                rgb[0] = rgb[1] = rgb[2] = in[0];
            } else if (components == 3) {
                rgb[0] = in[0], rgb[1] = in[1], rgb[2] = in[2];
            } else {
                rgb[0] = Scale(in[0], in[3]), rgb[1] = Scale(in[1], in[3]), rgb[2] = Scale(in[2], in[3]);
            }
        }
    }
}

bool SizeOf(JpegSession& s, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    if (!s.Run(Stage::Size, {}, nullptr)) return false;
    width = s.Width();
    height = s.Height();
    return true;
}

bool Decode(std::span<const uint8_t> jpeg, std::vector<uint8_t>& pixels, bool argb, uint32_t& width,
            uint32_t& height, std::string* error)
{
    pixels.clear();
    width = height = 0;
    JpegSession s;
    s.UseMemory(jpeg);
    if (!s.Run(Stage::Pixels, {&pixels, argb}, error)) return false;
    width = s.Width();
    height = s.Height();
    return true;
}

} // namespace

bool IsJpegData(std::span<const uint8_t> jpeg)
{
    JpegSession s;
    s.UseMemory(jpeg);
    return s.Run(Stage::Started, {}, nullptr);
}

bool GetJpegSize(std::span<const uint8_t> jpeg, uint32_t& width, uint32_t& height)
{
    JpegSession s;
    s.UseMemory(jpeg);
    return SizeOf(s, width, height);
}

bool GetJpegInfo(std::span<const uint8_t> jpeg, uint32_t& width, uint32_t& height, int& components)
{
    components = 0;
    JpegSession s;
    s.UseMemory(jpeg);
    if (!SizeOf(s, width, height)) return false;
    // The Size run has already computed this with the output dimensions, so no pixels are decoded
    // for it.
    components = s.Components();
    return true;
}

bool DecodeJpegToRgb(std::span<const uint8_t> jpeg, std::vector<uint8_t>& rgb, uint32_t& width, uint32_t& height,
                     std::string* error)
{
    return Decode(jpeg, rgb, false, width, height, error);
}

int DecodeJpegToArgb(std::span<const uint8_t> jpeg, std::vector<uint8_t>& argb, uint32_t& width, uint32_t& height,
                     std::string* error)
{
    return Decode(jpeg, argb, true, width, height, error) ? 32 : 0;
}

} // namespace kvx
