// The image component's stream: the current layout and the older ones.
#include "model/image/image.h"

#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/value/color.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_alpha.h"
#include "swf/codec/png_encoder.h"

namespace kvx {

namespace {

// Old image data carries a palette of 256 colours that nothing uses.
constexpr int kOldPaletteColors = 256;

} // namespace

// The order of fields must match the current layout in ReadFromBinStream. Data() may encode kept
// pixels or run the loader at this point, so writing can be the moment the file bytes are made.
void zelImage::WriteToBinStream(oBinStream& out) const
{
    zelComponent::WriteToBinStream(out);
    out.WriteInt32(format);
    out.WriteBytes(Data());
    out.WriteUInt16(width).WriteUInt16(height);
    out.WriteByte(bitsPerPixel);
    out.WriteText(sourceName);
    out.WriteInt32(sourceFormat);
    out.WriteByte(recompress).WriteByte(quality);
}

zelImage::Layout zelImage::ChooseLayout()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    if (keeper.AtCurrentVersion()) return Layout::Current;
    // Must come before the 1.61 test, which version 1.0 would pass too. Version 1.61 itself gives
    // UpTo1_61, 2.2 gives UpTo2_2, and anything later reads as current.
    if (keeper.CompareVersion(1, 0) == 0) return Layout::V1_0;
    if (keeper.CompareVersion(1, 61) <= 0) return Layout::UpTo1_61;
    if (keeper.CompareVersion(2, 2) > 0) return Layout::Current;
    return Layout::UpTo2_2;
}

bool zelImage::ReadFromBinStream(iBinStream& in)
{
    if (!zelComponent::ReadFromBinStream(in)) return false;
    // A leftover loader or kept pixels would be used by DecodePixels ahead of the data read below.
    bitmap_.reset();
    decoded_.reset();
    loader_ = nullptr;
    in.ReadInt32(format);
    const Layout layout = ChooseLayout();
    if (layout == Layout::Current) {
        in.ReadBlob(data_);
        in.ReadUInt16(width).ReadUInt16(height).ReadByte(bitsPerPixel);
        in.ReadText(sourceName).ReadInt32(sourceFormat).ReadByte(recompress).ReadByte(quality);
        return in.Good();
    }
    // Taken before ReadOldImageData can change the format: a JPEG merged with its alpha plane ends
    // as PNG with a source format of JPEG.
    sourceFormat = format;
    recompress = 0;
    quality = kDefaultQuality;
    sourceName.clear();
    if (!ReadOldImageData(in)) return false;
    // This layout ends with the alpha blob; reading on would consume bytes of whatever follows.
    if (layout == Layout::V1_0) return true;
    int32_t skipped = 0;
    // The streamed byte replaces the bits per pixel taken from a bitmap's header. The int32 is
    // read only to keep the position right.
    in.ReadByte(bitsPerPixel).ReadInt32(skipped);
    if (layout == Layout::UpTo2_2) in.ReadText(sourceName).ReadInt32(sourceFormat).ReadByte(recompress).ReadByte(quality);
    return in.Good();
}

// The image file, its size, a palette, a dropped blob and an alpha plane;
// what older writers kept apart becomes one PNG where it can.
bool zelImage::ReadOldImageData(iBinStream& in)
{
    std::vector<uint8_t> image, dropped, alpha;
    in.ReadBlob(image).ReadUInt16(width).ReadUInt16(height);
    // The colours are read to move past them, stopping early once the stream fails.
    for (int i = 0; i < kOldPaletteColors && in.Good(); ++i) zelColor().ReadFromBinStream(in);
    in.ReadBlob(dropped).ReadBlob(alpha);
    if (in.Failed()) return false;

    std::vector<uint8_t> png;
    if (format == ImageFormatBmp) {
        int bits = 0;
        // The header's size replaces the streamed width and height.
        if (GetBmpInfo(image, width, height, bits)) bitsPerPixel = uint8_t(bits);
        if (ConvertBmpToPng(png, image, false)) {
            data_ = std::move(png);
            format = ImageFormatPng;
            return true;
        }
    } else if (!alpha.empty() && JpegWithAlphaToPng(png, image, alpha)) {
        data_ = std::move(png);
        format = ImageFormatPng;
        return true;
    }
    // Reached by images without alpha, and by those whose conversion or merge failed: the bytes
    // stay as they were, under the streamed format.
    data_ = std::move(image);
    return true;
}

} // namespace kvx
