/*
 * Copies part or all of an X display's root window into packed RGB bytes and, on request, writes
 * them as a PNG or PPM file. Both public functions go through GrabScreen, which opens a connection
 * of its own for each picture, clips the wanted area to the screen and converts each pixel through
 * one Channel per colour. SaveScreenPicture then picks the writer by the file's extension. No
 * state is kept between calls.
 */
#include "screen_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace test {

namespace {

// One colour channel of the picture's pixels, scaled to 8 bits.
class Channel {
public:
    // The shift is the count of zero bits below the mask, and top_ is the channel's largest value:
    // mask 0xF800 gives shift 11 and top 31. A zero mask gets top 1, so Of returns 0 instead of
    // dividing by zero.
    explicit Channel(unsigned long mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), top_(mask ? mask >> shift_ : 1)
    {
    }
    unsigned char Of(unsigned long pixel) const
    {
        // Multiplying before dividing makes the largest value exactly 255: of 5 bits, 31 gives 255
        // and 16 gives 16 * 255 / 31 = 131.
        return static_cast<unsigned char>(((pixel & mask_) >> shift_) * 255 / top_);
    }

private:
    unsigned long mask_;
    int shift_;
    unsigned long top_;
};

// Read from the X server itself: a picture once took an ImageMagick process
// of a quarter of a second, and the window tests take one every few polls.
bool GrabScreen(const std::string& display, const std::optional<ScreenArea>& area, ScreenPicture& picture)
{
    const std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!x) return false;
    const Window root = DefaultRootWindow(x.get());
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.get(), root, &attributes)) return false;
    ScreenArea wanted = area.value_or(ScreenArea{0, 0, attributes.width, attributes.height});
    // What lies off the screen is not there to take.
    const int left = std::max(wanted.x, 0), top = std::max(wanted.y, 0);
    // The right edge counts from the unclipped x, so an area at x = -10 and 50 wide keeps columns
    // 0 to 39 and is not shifted onto the screen.
    const int right = std::min(wanted.x + wanted.width, attributes.width);
    const int bottom = std::min(wanted.y + wanted.height, attributes.height);
    // An area wholly off the screen or without a positive size fails here, so the casts to
    // unsigned below see positive numbers only.
    if (right <= left || bottom <= top) return false;
    // XDestroyImage is a macro.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(x.get(), root, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap),
        destroy);
    if (!image) return false;
    picture.width = right - left;
    picture.height = bottom - top;
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    unsigned char* out = picture.rgb.data();
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column) {
            // XGetPixel takes care of the image's byte order, pixel size and row padding.
            const unsigned long pixel = XGetPixel(image.get(), column, row);
            *out++ = red.Of(pixel);
            *out++ = green.Of(pixel);
            *out++ = blue.Of(pixel);
        }
    return true;
}

bool WritePpm(const ScreenPicture& picture, std::FILE* file)
{
    return std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height) > 0 &&
           std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file) == picture.rgb.size();
}

bool WritePng(const ScreenPicture& picture, std::FILE* file)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(picture.height);
    // The row pointers lead into the picture's own buffer, with no copy made. The cast only
    // satisfies libpng's type, as writing reads the rows.
    for (int row = 0; row < picture.height; ++row)
        rows[row] = const_cast<png_bytep>(picture.rgb.data() + size_t(row) * picture.width * 3);
    bool written = false;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero: the
    // block is skipped and `written` stays false. Calls that may fail this way belong inside the
    // block.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        // Fast rather than small: these are kept for looking at after a failure.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace

std::optional<ScreenPicture> TakeScreenPicture(const std::string& display, const std::optional<ScreenArea>& area)
{
    ScreenPicture picture;
    if (!GrabScreen(display, area, picture)) return std::nullopt;
    return picture;
}

bool SaveScreenPicture(const std::string& display, const fs::path& file, const std::optional<ScreenArea>& area)
{
    std::error_code ec;
    // The old file goes first, so a failed attempt cannot leave an earlier picture to be taken for
    // the new one.
    fs::remove(file, ec);
    const fs::path extension = file.extension();
    if (extension != ".png" && extension != ".ppm") return false;
    ScreenPicture picture;
    if (!GrabScreen(display, area, picture)) return false;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = extension == ".png" ? WritePng(picture, out) : WritePpm(picture, out);
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the condition so that the file is closed even when the writer failed.
    if (std::fclose(out) != 0 || !written) {
        fs::remove(file, ec);
        return false;
    }
    return true;
}

} // namespace test

} // namespace kvx
