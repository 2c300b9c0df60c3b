/*
 * Keeps an image as file bytes, as decoded pixels or as a loader that makes them, with the screen
 * bitmap cached beside it. The setters drop the sources they replace, so stale pixels can't answer
 * for a new picture. Data() turns kept pixels into PNG bytes on demand, and CreateBitmap decodes
 * what Data() returns. DecodePixels skips that detour: it asks the loader first, then the kept
 * pixels, and decodes the file bytes last.
 */
#include "model/image/image.h"

#include "model/image/jpeg_filter.h"
#include "model/image/png_filter.h"
#include "model/image/win_bitmap_filter.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/bmp_layout.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_encoder.h"

#include <algorithm>
#include <span>

namespace kvx {

zelImage::zelImage()
{
    type = GObjImage;
}

zelImage::~zelImage() = default;

int zelImage::Copy(zelObj* target) const
{
    // A target that is no image, or is this image, still returns 1, with just the component part
    // copied.
    if (zelComponent::Copy(target) < 0) return -1;
    auto* image = dynamic_cast<zelImage*>(target);
    if (!image || image == this) return 1;
    image->format = format;
    image->data_ = data_;
    image->decoded_ = decoded_ ? std::make_unique<DecodedPixels>(*decoded_) : nullptr;
    image->loader_ = loader_;
    image->unreadable = unreadable;
    // The target's old bitmap shows its previous picture; CreateBitmap makes a new one from the
    // copied source.
    image->bitmap_.reset();
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    image->sourceName = sourceName;
    image->sourceFormat = sourceFormat;
    image->recompress = recompress;
    image->quality = quality;
    return 1;
}

std::unique_ptr<zelObj> zelImage::Clone() const
{
    auto copy = std::make_unique<zelImage>();
    Copy(copy.get());
    return copy;
}

void zelImage::SetImageData(std::vector<uint8_t> data, int32_t imageFormat)
{
    data_ = std::move(data);
    decoded_.reset();
    loader_ = nullptr;
    bitmap_.reset();
    format = imageFormat;
    int bits = 0;
    if (imageFormat == ImageFormatBmp || imageFormat == ImageFormatPng) {
        const bool read = imageFormat == ImageFormatBmp ? GetBmpInfo(data_, width, height, bits)
                                                        : ReadPngInfoFromMemory(data_, width, height, bits);
        // The bytes stay in data_ even when the header does not read; bitsPerPixel then keeps its
        // earlier value.
        format = read ? imageFormat : ImageFormatNone;
        if (read) bitsPerPixel = uint8_t(bits);
        return;
    }
    uint32_t w = 0, h = 0;
    GetJpegSize(data_, w, h);
    width = uint16_t(w);
    height = uint16_t(h);
}

void zelImage::SetDecodedPixels(int form, const kvx::PaletteBytes& palette, std::vector<uint8_t> pixels,
                                uint16_t pixelWidth, uint16_t pixelHeight)
{
    data_.clear();
    bitmap_.reset();
    loader_ = nullptr;
    decoded_ = std::make_unique<DecodedPixels>(DecodedPixels{form, palette, std::move(pixels)});
    // What decoding the PNG file would give: its palette has no alpha, and
    // rows are padded with zeros.
    if (form == 8) {
        for (size_t i = 3; i < decoded_->palette.size(); i += 4) decoded_->palette[i] = 255;
        const uint64_t stride = kvx::IndexedStride(pixelWidth);
        std::vector<uint8_t>& rows = decoded_->pixels;
        // Clears the bytes between the pixels and the end of each row: with width 5 and stride 8,
        // bytes 5 to 7. An incomplete last row is left alone.
        for (uint64_t at = 0; at + stride <= rows.size(); at += stride)
            std::fill(rows.begin() + at + pixelWidth, rows.begin() + at + stride, uint8_t{0});
    }
    // Set while data_ is still empty: CreateBitmap picks its filter by this format, and Data()
    // supplies the matching bytes.
    format = ImageFormatPng;
    width = pixelWidth;
    height = pixelHeight;
    bitsPerPixel = uint8_t(form);
}

const std::vector<uint8_t>& zelImage::Data() const
{
    if (loader_ && data_.empty()) {
        // The loaded file bytes stay in data_, so later calls don't run the loader again. When it
        // gives null, data_ stays empty and the next call tries once more.
        if (const std::unique_ptr<zelImage> loaded = loader_()) data_ = loaded->Data();
        return data_;
    }
    // Filled data_ marks the PNG as already made, so the pixels are encoded once.
    if (!decoded_ || !data_.empty()) return data_;
    if (decoded_->form == 8) {
        EncodeIndexedAsPng(data_, decoded_->palette, decoded_->pixels, width, height);
    } else {
        // Works on a copy, because DecodePixels must still find alpha first in the kept pixels.
        std::vector<uint8_t> rgba = decoded_->pixels;
        kvx::ArgbToRgba(rgba);
        EncodeRgbaAsPng(data_, rgba, width, height);
    }
    return data_;
}

void zelImage::SetShownBitmap(std::unique_ptr<zelBitmap32> bitmap)
{
    data_.clear();
    decoded_.reset();
    loader_ = nullptr;
    format = ImageFormatNone;
    width = bitmap ? uint16_t(bitmap->width) : 0;
    height = bitmap ? uint16_t(bitmap->height) : 0;
    bitmap_ = std::move(bitmap);
}

zelBitmap32* zelImage::CreateBitmap(bool premultiply)
{
    // The kept bitmap is returned whatever `premultiply` says: the first call's choice holds until
    // the bitmap is dropped.
    if (bitmap_) return bitmap_.get();
    std::unique_ptr<zelBitmapFilter> filter;
    const std::span<const uint8_t> data(Data());
    // The filter gets the bytes after the file header, so a file with nothing beyond it gets no
    // filter.
    if (format == ImageFormatBmp && data.size() > kvx::kBmpFileHeaderSize)
        filter = std::make_unique<zelWinBitmapFilter>(data.subspan(kvx::kBmpFileHeaderSize));
    else if (format == ImageFormatJpeg)
        filter = std::make_unique<zelJPEGFilter>(zelJPEGFilter::FromMemory(data));
    else if (format == ImageFormatPng)
        filter = std::make_unique<zelPNGFilter>(data);
    if (!filter) return nullptr;
    auto bitmap = std::make_unique<zelBitmap32>();
    if (!bitmap->Decode(*filter, premultiply)) return nullptr;
    // Kept only after a successful decode, so a failure is tried again on the next call.
    bitmap_ = std::move(bitmap);
    return bitmap_.get();
}

int zelImage::DecodePixels(kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels, uint32_t& decodedWidth,
                           uint32_t& decodedHeight) const
{
    decodedWidth = decodedHeight = 0;
    // The loader runs on each call and its image goes away on return, so no pixels stay behind
    // here.
    if (loader_) {
        const std::unique_ptr<zelImage> loaded = loader_();
        return loaded ? loaded->DecodePixels(palette, pixels, decodedWidth, decodedHeight) : 0;
    }
    if (decoded_) {
        palette = decoded_->palette;
        pixels = decoded_->pixels;
        decodedWidth = width, decodedHeight = height;
        return decoded_->form;
    }
    uint16_t w = 0, h = 0;
    int bits = 0;
    int form = 0;
    if (format == ImageFormatBmp) {
        bool withAlpha = false;
        if (GetBmpInfo(data_, w, h, bits)) form = DecodeBmp(data_, palette, pixels, withAlpha);
    } else if (format == ImageFormatPng) {
        if (ReadPngInfoFromMemory(data_, w, h, bits)) form = DecodePngFromMemory(data_, palette, pixels);
    } else {
        // Every format other than bitmap and PNG ends here; the decoder reports the size itself,
        // and the palette is not touched.
        return DecodeJpegToArgb(data_, pixels, decodedWidth, decodedHeight);
    }
    // The header's size is handed out only when the pixels decoded, so a result of 0 from these
    // two formats comes with 0 x 0.
    if (form != 0) decodedWidth = w, decodedHeight = h;
    return form;
}

const std::vector<uint8_t>* zelImage::KeptPixels(int& form, kvx::PaletteBytes& palette) const
{
    // An image with a loader also gives null here; LoadPixels gives one that can hold pixels. The
    // returned pointer looks into decoded_ and ends with it, for instance when a setter or
    // TakeKeptPixels runs.
    if (!decoded_) return nullptr;
    form = decoded_->form;
    palette = decoded_->palette;
    return &decoded_->pixels;
}

std::vector<uint8_t> zelImage::TakeKeptPixels(int& form, kvx::PaletteBytes& palette)
{
    if (!decoded_) return {};
    form = decoded_->form;
    palette = decoded_->palette;
    std::vector<uint8_t> pixels = std::move(decoded_->pixels);
    // Format and size stay. Data() afterwards returns the PNG if it was made earlier, otherwise
    // nothing.
    decoded_.reset();
    return pixels;
}

void zelImage::SetPixelLoader(std::function<std::unique_ptr<zelImage>()> loader)
{
    data_.clear();
    decoded_.reset();
    bitmap_.reset();
    loader_ = std::move(loader);
}

std::unique_ptr<zelImage> zelImage::LoadPixels() const { return loader_ ? loader_() : nullptr; }

} // namespace kvx
