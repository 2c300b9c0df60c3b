/*
 * Runs the reference renderer and ImageMagick's tools as child processes and turns what they print
 * into values a test can check. PlayerReady is the gate to ask first, since Draw and the
 * comparisons start their programs without looking for them. Both share functions end in
 * ComparedShare, which divides the count from compare by the number of pixels.
 */
#include "reference_player.h"

#include "support/fixtures.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace kvx {

namespace test::reference {

namespace fs = std::filesystem;

fs::path Tool() { return test::FixturesDir().parent_path() / "tools" / "reference-render"; }

fs::path Cache()
{
    const char* set = std::getenv("KORVEX_REFERENCE_CACHE");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset; with no HOME either, the path is
    // /root/.cache/korvex-reference.
    return set && *set ? fs::path(set) : fs::path(home ? home : "/root") / ".cache" / "korvex-reference";
}

bool PlayerReady()
{
    return fs::exists(Tool() / "reference-render") && fs::exists("/usr/bin/compare") &&
           !test::InstalledProgram("chromium").empty();
}

Drawn Draw(const fs::path& movie, const fs::path& picture, int width, int height, int waitMs,
           const std::vector<std::string>& tool)
{
    // `tool` may hold several words, such as env, a variable and the script: the first is run, the
    // rest go before the movie's arguments.
    std::vector<std::string> command = tool.empty() ? std::vector<std::string>{(Tool() / "reference-render").string()}
                                                    : tool;
    for (const std::string& arg : {movie.string(), picture.string(), std::to_string(width), std::to_string(height),
                                   std::to_string(waitMs)})
        command.push_back(arg);
    const auto r = test::RunCommand(command.front(), {command.begin() + 1, command.end()});
    return {r.exitCode, r.err};
}

namespace {

double ComparedShare(const std::vector<std::string>& args, double pixels)
{
    const auto r = test::RunCommand("/usr/bin/compare", args);
    try {
        // compare prints its metric on stderr and exits with 1 for pictures that merely differ, so
        // the text decides, not the exit code.
        return std::stod(r.err) / pixels;
    } catch (const std::exception&) {
        ADD_FAILURE() << "compare: " << r.err;
        return 1;
    }
}

} // namespace

double DifferingShare(const fs::path& ours, const fs::path& reference, int width, int height)
{
    // AE counts the differing pixels: 300 of them in a 200 x 150 picture give 0.01.
    return ComparedShare({"-metric", "AE", "-fuzz", "10%", ours.string(), reference.string(), "null:"},
                         double(width) * height);
}

double ShareNotOfColour(const fs::path& picture, const std::string& colour)
{
    const auto size = test::RunCommand("/usr/bin/identify", {"-format", "%w %h", picture.string()});
    int width = 0, height = 0;
    if (std::sscanf(size.out.c_str(), "%d %d", &width, &height) != 2 || width <= 0 || height <= 0) {
        ADD_FAILURE() << "identify: " << size.err;
        return 0;
    }
    // For "a.png" the plain picture is "a-plain.png" in the same folder, made at the same size so
    // that compare can pair the pixels.
    const fs::path plain = picture.parent_path() / (picture.stem().string() + "-plain.png");
    test::RunCommand("/usr/bin/convert",
                     {"-size", std::to_string(width) + "x" + std::to_string(height), "xc:" + colour, plain.string()});
    return DifferingShare(picture, plain, width, height);
}

} // namespace test::reference

} // namespace kvx
