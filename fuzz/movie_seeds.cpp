// movie_seeds OUTDIR: writes movies made by the test builders as seeds of
// fuzz_parse: every kind of image record, random action blocks in frames and
// sprites of movies of versions 4 to 10, and hostile ABC blocks as DoABC and
// DoABC2 records.
#include "support/abc_hostile_blocks.h"
#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "support/random_action_blocks.h"
#include "support/swf_fixture_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr uint16_t kDoAction = 12;
constexpr uint16_t kDefineSprite = 39;
constexpr uint16_t kDoInitAction = 59;
constexpr uint16_t kDoAbc = 72;
constexpr uint16_t kFileAttributes = 69;
constexpr uint16_t kDoAbc2 = 82;

bool Write(const std::filesystem::path& file, const test::ByteVector& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out.flush()) return true;
    std::fprintf(stderr, "movie_seeds: cannot write %s\n", file.c_str());
    return false;
}

test::ByteVector ActionMovie(std::mt19937& random, uint8_t version)
{
    test::ByteVector initAction = test::Bytes().U16(1).Raw(test::RandomActionBlock(random, 512));
    test::ByteVector sprite = test::SpriteBody(1, 1, [&] {
        test::ByteVector records = test::TagRecord(kDoAction, test::RandomActionBlock(random, 512));
        for (uint8_t b : test::TagRecord(1)) records.push_back(b);
        for (uint8_t b : test::TagRecord(0)) records.push_back(b);
        return records;
    }());
    return test::SwfFixtureBuilder()
        .Version(version)
        .Tag(kDefineSprite, sprite)
        .Tag(kDoInitAction, initAction)
        .Tag(kDoAction, test::RandomActionBlock(random, 2048))
        .ShowFrame()
        .End()
        .Fws();
}

test::ByteVector AbcMovie(const std::vector<uint8_t>& abc, bool doAbc2)
{
    test::ByteVector body = doAbc2 ? test::Bytes().U32(1).Str("seed").Raw(abc).data() : abc;
    return test::SwfFixtureBuilder()
        .Version(10)
        .Tag(kFileAttributes, test::Bytes().U32(0x08))
        .Tag(doAbc2 ? kDoAbc2 : kDoAbc, body, true)
        .ShowFrame()
        .End()
        .Cws();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: movie_seeds OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    bool ok = Write(out / "images.swf", test::BuildBitmapShowcase().movie);
    std::mt19937 random(23);
    for (uint8_t version = 4; version <= 10; ++version)
        ok = ok && Write(out / ("actions-" + std::to_string(version) + ".swf"), ActionMovie(random, version));
    for (const auto& [name, abc] : test::HugeCountAbcBlocks()) {
        ok = ok && Write(out / ("abc-" + name + ".swf"), AbcMovie(abc, false));
        ok = ok && Write(out / ("abc2-" + name + ".swf"), AbcMovie(abc, true));
    }
    return ok ? 0 : 1;
}
