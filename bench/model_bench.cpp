// The movie model: how fast hostile model streams are refused (a library
// claiming 2^31 - 1 components in 12 bytes, a string claiming 2 GiB in 20
// bytes; target < 1 ms each, without a large allocation), the damaged-image
// sweep of the model tests (every image fixture cut at 64 places and with
// bytes flipped, through the decoding filters; target < 2 s in all), and
// stream throughput of a library of 5,000 shapes.
//
//   build/release/bench/bench_model
#include "bench/peak_memory.h"
#include "support/fixtures.h"
#include "support/image_files.h"

#include "model/image/bitmap32.h"
#include "model/image/jpeg_filter.h"
#include "model/image/png_filter.h"
#include "model/image/win_bitmap_filter.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// Takes the fastest of the runs, since other load on the machine can only add time. The body runs
// again in full each time, so it must be repeatable, and whatever it leaves in captured variables
// comes from the last run.
double BestSeconds(const std::function<void()>& run, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void BenchHostile(const char* what, const Bytes& stream, const std::function<bool(iBinStream&)>& read)
{
    // Resetting first makes the baseline the process's present size, so the printed increase is
    // what the reads added at their highest point, not what earlier cases reached.
    bench::ResetPeakMemory();
    const uint64_t before = bench::PeakMemory();
    bool accepted = false;
    const double seconds = BestSeconds([&] {
        // A new stream for each run starts again at the first byte.
        iBinStream in(stream);
        accepted = read(in);
    });
    std::printf("%-50s %s in %.3f ms, peak memory +%.1f MB (target < 1 ms)\n", what,
                accepted ? "ACCEPTED" : "refused", seconds * 1e3, double(bench::PeakMemory() - before) / 1e6);
}

// Chooses the filter by extension; whatever is neither .png nor .jpg is taken as a BMP. The sweep
// ignores the result, because a damaged image may fail or still decode.
bool Decode(const std::string& ext, const Bytes& bytes)
{
    zelBitmap32 bitmap;
    if (ext == ".png") {
        zelPNGFilter filter(bytes);
        return bitmap.Decode(filter, true);
    }
    if (ext == ".jpg") {
        auto filter = zelJPEGFilter::FromMemory(bytes);
        return bitmap.Decode(filter, true);
    }
    // The filter gets the bitmap without its 14-byte file header. The clamp keeps the start inside
    // short input: a file cut to 10 bytes gives an empty buffer.
    const Bytes dib(bytes.begin() + std::min<size_t>(14, bytes.size()), bytes.end());
    zelWinBitmapFilter filter(dib);
    return bitmap.Decode(filter, true);
}

void BenchDamagedImages()
{
    // The files are loaded before the clock starts, so disk time stays out of the figure.
    std::vector<std::pair<std::string, Bytes>> fixtures;
    for (const auto& entry : std::filesystem::directory_iterator(test::RepoFixturesDir() / "images")) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".bmp" || ext == ".png" || ext == ".jpg")
            fixtures.push_back({ext, test::ImageFixture(entry.path().filename().string())});
    }
    size_t inputs = 0;
    const double seconds = BestSeconds([&] {
        // The body is repeated by BestSeconds; without this the count would add up over the runs.
        inputs = 0;
        for (const auto& [ext, whole] : fixtures) {
            for (size_t i = 0; i < 64; ++i) {
                // Cuts run from empty (i = 0) to 63/64 of the file: for 6,400 bytes, i = 1 keeps
                // 100.
                Decode(ext, Bytes(whole.begin(), whole.begin() + whole.size() * i / 64));
                Bytes flipped = whole;
                // Changes one byte in 61, starting at offset i. The mask runs from 0x5A to 0x99
                // and is never zero, so each byte touched really differs.
                for (size_t at = i; at < flipped.size(); at += 61) flipped[at] ^= uint8_t(0x5A + i);
                Decode(ext, flipped);
                inputs += 2;
            }
        }
    });
    std::printf("%-50s %zu inputs of %zu images in %.3f s (target < 2 s)\n", "damaged image sweep", inputs,
                fixtures.size(), seconds);
}

void BenchLibraryStream()
{
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    for (int i = 0; i < 5000; ++i) {
        auto shape = std::make_unique<zelShape>();
        shape->characterId = uint16_t(i + 1);
        auto fill = std::make_unique<zelFillStyle>();
        fill->type = FillSolid;
        shape->fillStyles.push_back(std::move(fill));
        // Fifty curved edges per shape make 250,000 edge records in the library.
        for (int r = 0; r < 50; ++r) shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(r, r, r, r));
        library.AddComponent(std::move(shape), true);
    }
    Bytes bytes;
    // Flattening is part of the timed write. The bytes of the last run are the input of the read
    // below.
    const double write = BestSeconds([&] {
        oBinStream out;
        library.WriteToBinStream(out);
        bytes = out.Flatten();
    });
    const double read = BestSeconds([&] {
        // Each read has its own ModelRun and asks for the library again, instead of using the
        // outer reference.
        ModelRun inner;
        iBinStream in(bytes);
        zelDataKeeper::Instance().Library().ReadFromBinStream(in);
    });
    std::printf("%-50s %.1f MB written in %.3f s (%.0f MB/s), read in %.3f s (%.0f MB/s)\n",
                "library of 5,000 shapes", double(bytes.size()) / 1e6, write, double(bytes.size()) / 1e6 / write,
                read, double(bytes.size()) / 1e6 / read);
}

// Lays the words out low byte first and fills up with 1s: {0x7FFFFFF0} padded to 20 gives F0 FF FF
// 7F and sixteen 01 bytes. padTo must cover the words, as resize would otherwise cut them off.
Bytes Le32(std::initializer_list<uint32_t> words, size_t padTo)
{
    Bytes b;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
    b.resize(padTo, 1);
    return b;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    // The four words take 16 bytes, so padding to 28 leaves 12 bytes behind the claimed count.
    BenchHostile("library of 2^31 - 1 components in 12 bytes", Le32({0, 0, 0, 0x7FFFFFFF}, 28), [](iBinStream& in) {
        ModelRun run;
        return zelDataKeeper::Instance().Library().ReadFromBinStream(in);
    });
    BenchHostile("string of 0x7FFFFFF0 bytes in 20 bytes", Le32({0x7FFFFFF0}, 20), [](iBinStream& in) {
        std::string text;
        in.ReadString(text);
        // The verdict is the stream's state after the read, not a result of ReadString.
        return in.Good();
    });
    BenchDamagedImages();
    BenchLibraryStream();
    return 0;
}
