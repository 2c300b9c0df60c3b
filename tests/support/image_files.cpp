/*
 * Loads image fixtures as bytes and changes the size only in the loaded copy.
 */
#include "support/image_files.h"

#include "support/fixtures.h"

namespace kvx {

namespace test {

std::vector<uint8_t> ImageFixture(const std::string& name)
{
    return ReadBytes(RepoFixturesDir() / "images" / name);
}

std::vector<uint8_t> JpegClaimingSize(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> jpeg = ImageFixture("jpeg-baseline.jpg");
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        // FF C0 starts the baseline frame header: 2 length bytes and a precision byte follow, then
        // height before width, high byte first.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            break;
        }
    }
    return jpeg;
}

} // namespace test

} // namespace kvx
