// movie_seeds OUTDIR [MOVIE_FOLDER...]: writes movies made by the test
// builders as seeds of fuzz_parse: every kind of image record, random action
// blocks in frames and sprites of movies of versions 4 to 10, and hostile ABC
// blocks as DoABC and DoABC2 records; and the head of every movie in the
// folders, uncompressed, as long as a fuzz input may be.
#include "support/abc_hostile_blocks.h"
#include "swf/records/tag_code.h"
#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "support/random_action_blocks.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/movie_loader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kvx {

namespace {

// The -max_len of fuzz_parse, which also caps its inflated movies.
constexpr uint64_t kHeadBytes = 65536;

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
        test::ByteVector records = test::TagRecord(TagCode::DoAction, test::RandomActionBlock(random, 512));
        for (uint8_t b : test::TagRecord(TagCode::ShowFrame)) records.push_back(b);
        for (uint8_t b : test::TagRecord(TagCode::End)) records.push_back(b);
        return records;
    }());
    return test::SwfFixtureBuilder()
        .Version(version)
        .Tag(TagCode::DefineSprite, sprite)
        .Tag(TagCode::DoInitAction, initAction)
        .Tag(TagCode::DoAction, test::RandomActionBlock(random, 2048))
        .ShowFrame()
        .End()
        .Fws();
}

test::ByteVector AbcMovie(const std::vector<uint8_t>& abc, bool doAbc2)
{
    test::ByteVector body = doAbc2 ? test::Bytes().U32(1).Str("seed").Raw(abc).data() : abc;
    return test::SwfFixtureBuilder()
        .Version(10)
        .Tag(TagCode::FileAttributes, test::Bytes().U32(0x08))
        .Tag(doAbc2 ? TagCode::DoAbc2 : TagCode::DoAbc, body, true)
        .ShowFrame()
        .End()
        .Cws();
}

// A real movie's first kHeadBytes as an uncompressed movie: compressed
// ones cut short would only reach the inflate cap of the fuzz target.
bool WriteMovieHead(const std::filesystem::path& movie, const std::filesystem::path& file)
{
    kvx::MovieBuffer buffer;
    kvx::MovieLoader loader;
    if (!loader.Open(movie.string(), false, buffer) || !loader.LoadUpTo(kHeadBytes)) {
        std::fprintf(stderr, "movie_seeds: skipped %s: %s\n", movie.c_str(), loader.Error().c_str());
        return true;
    }
    const uint64_t size = std::min(buffer.size(), kHeadBytes);
    test::ByteVector bytes(buffer.data(), buffer.data() + size);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(size >> (8 * i));
    return Write(file, bytes);
}

bool WriteMovieHeads(const std::filesystem::path& folder, const std::filesystem::path& out)
{
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".swf")
            ok = WriteMovieHead(entry.path(), out / ("head-" + entry.path().filename().string())) && ok;
    return ok;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: movie_seeds OUTDIR [MOVIE_FOLDER...]\n", stderr);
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
    for (int i = 2; i < argc; ++i) ok = WriteMovieHeads(argv[i], out) && ok;
    return ok ? 0 : 1;
}
