/*
 * Opens libpng for reading over bytes in memory and turns its failures into a stored message and a
 * jump. The constructor wires this up: errors reach the session itself, reads reach its stream,
 * and OnRead reports a short read as an error.
 */
#include "swf/codec/png_read_session.h"

#include "swf/codec/pixel_forms.h"

#include <cstring>

namespace kvx {

bool HasPngSignature(std::span<const uint8_t> bytes)
{
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

PngReadSession::PngReadSession(std::span<const uint8_t> bytes) : stream_(bytes)
{
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    if (!png_) return;
    info_ = png_create_info_struct(png_);
    png_set_read_fn(png_, &stream_, OnRead);
    // Sides past 65535 fail in the header, before anything is allocated.
    png_set_user_limits(png_, kMaxImageSide, kMaxImageSide);
}

PngReadSession::~PngReadSession()
{
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
}

void PngReadSession::OnError(png_structp png, png_const_charp message)
{
    auto* self = static_cast<PngReadSession*>(png_get_error_ptr(png));
    // At most 159 characters are copied, and message_ starts zero-filled, so its last byte stays
    // the terminator.
    std::strncpy(self->message_, message ? message : "error", sizeof self->message_ - 1);
    png_longjmp(png, 1);
}

void PngReadSession::OnWarning(png_structp, png_const_charp) {}

void PngReadSession::OnRead(png_structp png, png_bytep out, size_t count)
{
    auto* stream = static_cast<iPNGStream*>(png_get_io_ptr(png));
    if (stream->Read(out, count) != count) png_error(png, "data ends early");
}

} // namespace kvx
