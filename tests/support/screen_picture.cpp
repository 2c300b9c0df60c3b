#include "screen_picture.h"

#include "child_process.h"
#include "fixtures.h"

#include <chrono>
#include <vector>

namespace fs = std::filesystem;

namespace test {

namespace {

// Debian's ImageMagick; another "import" on the path may be something else.
constexpr char kImport[] = "/usr/bin/import";

} // namespace

bool SaveScreenPicture(const std::string& display, const fs::path& file, const std::optional<ScreenArea>& area)
{
    std::vector<std::string> args = {"-display", display, "-window", "root"};
    if (area)
        args.insert(args.end(), {"-crop", std::to_string(area->width) + "x" + std::to_string(area->height) + "+" +
                                              std::to_string(area->x) + "+" + std::to_string(area->y)});
    args.push_back(file.string());
    std::error_code ec;
    fs::remove(file, ec);
    const ScratchDir scratch;
    ChildProcess import(kImport, args, {}, scratch / "import.out");
    return import.WaitFor(std::chrono::seconds(30)) == 0 && fs::file_size(file, ec) > 0 && !ec;
}

} // namespace test
