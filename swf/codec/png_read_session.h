// The libpng read structures of one call, with errors that return to the
// caller instead of printing.
#pragma once

#include "swf/codec/png_stream.h"

#include <png.h>

#include <span>
#include <string>

namespace kvx {

inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool HasPngSignature(std::span<const uint8_t> bytes);

// Set up by the caller's frame and handed to the function that calls
// setjmp(png_jmpbuf(...)), so nothing a libpng error changes lives in the
// frame the error jumps back to.
class PngReadSession {
public:
    explicit PngReadSession(std::span<const uint8_t> bytes);
    ~PngReadSession();
    PngReadSession(const PngReadSession&) = delete;
    PngReadSession& operator=(const PngReadSession&) = delete;

    // False when libpng could not create its structures.
    bool Ready() const { return png_ && info_; }
    std::span<const uint8_t> Bytes() const { return stream_.Bytes(); }
    png_structp png() { return png_; }
    png_infop info() { return info_; }
    // The library's message after an error.
    std::string Message() const { return std::string("PNG: ") + message_; }

private:
    static void OnError(png_structp png, png_const_charp message);
    static void OnWarning(png_structp png, png_const_charp message);
    static void OnRead(png_structp png, png_bytep out, size_t count);

    iPNGStream stream_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    char message_[160] = "";
};

} // namespace kvx
