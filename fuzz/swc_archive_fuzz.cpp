// A component archive (".swc") as the component index scans it from an
// installation folder: any bytes must scan without a crash, the index's
// files and icons go into its cache folder and nowhere else, and an icon
// kept there is a small picture that decodes (seeds: `swc_seeds`).
#include "browser/core/component_index.h"
#include "model/image/image.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

using namespace kvx;

namespace {

namespace fs = std::filesystem;

struct ScanEnd : ComponentScanListener {
    void OnComponentScanned(const std::string&, int) override {}
    void OnScanEnded() override
    {
        const std::lock_guard lock(mutex);
        ended = true;
        done.notify_all();
    }
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
};

// A folder of the process's own, in memory where there is such a place.
const fs::path& ScratchFolder()
{
    static const fs::path folder = [] {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string name = std::string(base) + "/korvex-fuzz-swc-XXXXXX";
            if (mkdtemp(name.data())) return fs::path(name);
        }
        std::abort();
    }();
    return folder;
}

void CheckIcon(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string extension = file.extension().string();
    if (bytes.size() > (1u << 20)) std::abort();
    zelImage image;
    image.SetImageData(bytes, extension == ".jpg" ? ImageFormatJpeg : extension == ".png" ? ImageFormatPng : ImageFormatBmp);
    PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    if (image.width == 0 || image.width > 256 || image.height == 0 || image.height > 256 ||
        image.DecodePixels(palette, pixels, width, height) == 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path tool = ScratchFolder() / "tool";
    const fs::path cache = ScratchFolder() / "cache";
    std::error_code ignored;
    fs::remove_all(cache, ignored);
    fs::create_directories(tool / "Components", ignored);
    std::ofstream(tool / "Components" / "Input.swc", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    ScanEnd end;
    {
        CComponentIndex index(cache.string() + "/");
        index.SetListener(&end);
        index.SetToolFolders({{8, tool.string()}});
        index.StartScan();
        std::unique_lock lock(end.mutex);
        end.done.wait(lock, [&] { return end.ended; });
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
        if (entry.path() != tool && entry.path() != cache) std::abort();
    for (const fs::directory_entry& entry : fs::directory_iterator(cache)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".data")) continue;
        if (entry.is_directory()) std::abort();
        CheckIcon(entry.path());
    }
    return 0;
}
