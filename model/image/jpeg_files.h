// JPEG writing for the image component: the lossless copy of a JPEG file
// and decoded pixels written as a JPEG with a quality.
#pragma once

#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes the source's DCT coefficients unchanged into a new target file
// with the source's critical parameters (no recompression). 1 on success,
// -1 on any failure (the target is then not written). UTF-8 paths.
namespace kvx {

int JpegFileCopy(const std::string& sourcePath, const std::string& targetPath);

// Decoded pixels as a baseline RGB JPEG with the quality. Depths 1, 2, 4
// and 8: one palette index per byte, rows padded to 4 bytes, colours from
// the palette (red, green, blue, alpha entries). Depths 16, 24 and 32:
// alpha, red, green, blue bytes per pixel, each colour multiplied by
// alpha / 255 (truncated), as DefineBitsJPEG3 stores colours. False, with
// the reason, for another depth or pixels fewer than the size needs.
bool PixelsToJpeg(std::vector<uint8_t>& out, int bitDepth, uint32_t width, uint32_t height,
                  std::span<const uint8_t> pixels, const kvx::PaletteBytes& palette, int quality,
                  std::string* error = nullptr);

// PixelsToJpeg into a file (UTF-8 path, replaced whole or not at all).
// 1 on success, 0 on failure.
int WritePixelsAsJpeg(int bitDepth, uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                      const kvx::PaletteBytes& palette, const std::string& targetPath, int quality);

} // namespace kvx
