// The model's bitmap component: the image kept as the bytes of a standard
// file (JPEG, PNG or Windows bitmap), decoded on demand.
#pragma once

#include "model/image/bitmap32.h"
#include "model/object/component.h"
#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

enum zelImageFormat : int32_t {
    ImageFormatNone = 0,
    ImageFormatJpeg = 1,
    ImageFormatPng = 2,
    ImageFormatBmp = 3,  // a Windows bitmap file, with its 14-byte file header
};

class zelImage : public zelComponent {
public:
    static constexpr uint8_t kDefaultQuality = 75;
    // The quality of the colours of GetRGBAndAlpha when not recompressing.
    static constexpr uint8_t kKeptQuality = 90;

    zelImage();
    ~zelImage() override;

    // The component part, int32 format, blob image data, int16 width and
    // height, byte bits per pixel, the source name, int32 source format,
    // recompress flag and quality bytes.
    void WriteToBinStream(oBinStream& out) const override;
    // The layout the keeper's version picks, the old ones included: those
    // turn a bitmap file into PNG, and a JPEG with an alpha plane into PNG.
    bool ReadFromBinStream(iBinStream& in) override;
    // Everything but the decoded bitmap.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;

    // Keeps the bytes (dropping the decoded bitmap). Bitmap files and PNG
    // take width, height and bits per pixel from their headers, the format
    // becoming 0 when the header does not read; other formats (JPEG) take
    // width and height from the JPEG and keep the format.
    void SetImageData(std::vector<uint8_t> data, int32_t imageFormat);
    // Keeps pixels in a decoder form (as DecodePixels gives them) in place of
    // a file, for users that want the pixels: DecodePixels hands them out
    // without decoding, and the PNG file they make is made when Data() is
    // first called (from one thread at a time). The format becomes PNG.
    void SetDecodedPixels(int form, const kvx::PaletteBytes& palette, std::vector<uint8_t> pixels, uint16_t pixelWidth,
                          uint16_t pixelHeight);
    const std::vector<uint8_t>& Data() const;

    // The decoded bitmap, made on the first call and kept; null when the
    // image does not decode.
    zelBitmap32* CreateBitmap(bool premultiply);
    // A picture that lives only on screen (a video frame): CreateBitmap
    // gives this bitmap, premultiplied as it is; the image keeps no file.
    void SetShownBitmap(std::unique_ptr<zelBitmap32> bitmap);
    // The decoder's forms: 8 (indexed, palette entries red, green, blue,
    // alpha) or 32 (alpha, red, green, blue bytes); 0 on failure. Width and
    // height are the decoded image's.
    int DecodePixels(kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels, uint32_t& decodedWidth,
                     uint32_t& decodedHeight) const;
    // The pixels kept by SetDecodedPixels, read in place (width and height
    // are the image's), with their form and palette as DecodePixels gives
    // them; null when the image keeps a file.
    const std::vector<uint8_t>* KeptPixels(int& form, kvx::PaletteBytes& palette) const;
    // Those pixels moved out: the image keeps none after. Empty when it
    // keeps a file.
    std::vector<uint8_t> TakeKeptPixels(int& form, kvx::PaletteBytes& palette);
    // An image whose pixels are made only when they are wanted, by the
    // loader (an image that keeps them, or null when they do not decode),
    // and not kept: an export that writes its images one after the other
    // holds one image's pixels at a time. Data, DecodePixels and
    // CreateBitmap load them; the image keeps its format, size and bits.
    void SetPixelLoader(std::function<std::unique_ptr<zelImage>()> loader);
    // The image with its pixels, from the loader; null without one.
    std::unique_ptr<zelImage> LoadPixels() const;
    // A bitmap file is kept as PNG; a JPEG file as its lossless copy; a PNG
    // file as it is. False, the image unchanged, for a file that cannot be
    // read or is none of these. The source format becomes the format.
    bool LoadFromFile(const std::string& utf8Path);
    // What a DefineBitsJPEG3 record holds: JPEG colours (premultiplied) and
    // the zlib-compressed alpha plane, one byte per pixel (none for a JPEG).
    bool GetRGBAndAlpha(std::vector<uint8_t>& colorData, std::vector<uint8_t>& alphaData) const;

    int32_t format = ImageFormatNone;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bitsPerPixel = 0;
    std::string sourceName;
    int32_t sourceFormat = ImageFormatJpeg;
    uint8_t recompress = 0;
    uint8_t quality = kDefaultQuality;
    // Why an image made from a movie's record holds no picture (the pixel
    // cap, damaged data); empty when it holds one. Not streamed.
    std::string unreadable;

private:
    enum class Layout { Current, V1_0, UpTo1_61, UpTo2_2 };
    static Layout ChooseLayout();
    bool ReadOldImageData(iBinStream& in);

    struct DecodedPixels {
        int form = 0;
        kvx::PaletteBytes palette{};
        std::vector<uint8_t> pixels;
    };

    // Made from decoded_ on the first Data() call when the image keeps pixels.
    mutable std::vector<uint8_t> data_;
    std::unique_ptr<DecodedPixels> decoded_;
    std::function<std::unique_ptr<zelImage>()> loader_;
    std::unique_ptr<zelBitmap32> bitmap_;
};

} // namespace kvx
