// korvex-cli replace with a grouped SVG drawing and with sound files: the
// whole drawing takes the shape's place (drawn as rsvg-convert draws the
// SVG), and a replaced sound keeps its rate, its channels and its sound.
#include "cli_command.h"
#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "support/movie_kit/movie_kit.h"
#include "support/output_lines.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Cli;

constexpr const char* kSoundMaker = "/usr/bin/ffmpeg";
constexpr const char* kSoundProbe = "/usr/bin/ffprobe";

void WriteText(const fs::path& path, const std::string& text)
{
    test::WriteFile(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

// A red square beside a blue one in a translated group, a half-transparent
// group over both and an element the import leaves out; its fills span
// (20, 20) to (180, 80) pixels.
constexpr const char* kGroupedDrawing =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><title>squares</title>)svg"
    R"svg(<rect x="20" y="20" width="60" height="60" fill="#ff0000"/>)svg"
    R"svg(<g transform="translate(100,0)"><rect x="20" y="20" width="60" height="60" fill="#0000ff"/></g>)svg"
    R"svg(<g opacity="0.5"><rect x="40" y="40" width="120" height="20" fill="#00c000"/></g></svg>)svg";

TEST(KorvexCliReplaceWhole, GroupedSvgReplacesTheShapeAsRsvgDrawsIt)
{
    if (test::InstalledProgram("rsvg-convert").empty() || test::InstalledProgram("compare").empty())
        GTEST_SKIP() << "rsvg-convert or compare is not installed";
    const test::ScratchDir dir;
    // The replaced shape has the drawing's bounds, so the drawing lands
    // where the SVG has it.
    FMovieWriter writer;
    const uint16_t id = test::kit::AddRectangle(writer, 3200, 1200, FColor(0x80, 0x80, 0x80));
    const test::kit::Movie movie = test::kit::PlacedOnce(writer, id, 400, 400);
    test::WriteFile((dir / "in.swf").string(), movie);
    WriteText(dir / "drawing.svg", kGroupedDrawing);

    const auto rsvg = test::RunCommand(test::InstalledProgram("rsvg-convert").string(),
                                       {"-b", "white", "-o", (dir / "rsvg.png").string(), (dir / "drawing.svg").string()});
    ASSERT_EQ(rsvg.exitCode, 0) << rsvg.err;
    // The SVG import's own shape file, groups and all, comes in the same way.
    const auto converted = Cli({"svg", (dir / "drawing.svg").string(), (dir / "drawing.zls").string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    for (const char* drawing : {"drawing.svg", "drawing.zls"}) {
        const auto r = Cli({"replace", (dir / "in.swf").string(), "--id", std::to_string(id), "--shape",
                            (dir / drawing).string(), (dir / "out.swf").string()});
        ASSERT_EQ(r.exitCode, 0) << drawing << ": " << r.err;
        if (std::string(drawing) == "drawing.svg") {
            EXPECT_NE(r.err.find("left out: title"), std::string::npos) << r.err;
        }
        const auto render = Cli({"render", (dir / "out.swf").string(), "--frame", "1", (dir / "stage.png").string()});
        ASSERT_EQ(render.exitCode, 0) << render.err;
        const auto crop = test::RunCommand(test::InstalledProgram("convert").string(),
                                           {(dir / "stage.png").string(), "-crop", "200x100+0+0", "+repage",
                                            (dir / "ours.png").string()});
        ASSERT_EQ(crop.exitCode, 0) << crop.err;
        const auto diff = test::RunCommand(test::InstalledProgram("compare").string(),
                                           {"-metric", "AE", "-fuzz", "25%", (dir / "ours.png").string(),
                                            (dir / "rsvg.png").string(), "null:"});
        ASSERT_FALSE(diff.err.empty() || !std::isdigit(uint8_t(diff.err[0]))) << diff.err;
        // Anti-aliased edges may differ: 2 % of the picture.
        EXPECT_LE(std::stol(diff.err), 200 * 100 * 2 / 100) << drawing;
    }
}

// The rate, channel count and codec ffprobe reports for the file's first stream.
std::map<std::string, std::string> ProbeSound(const fs::path& file)
{
    const auto r = test::RunCommand(kSoundProbe, {"-v", "error", "-select_streams", "0", "-show_entries",
                                               "stream=codec_name,sample_rate,channels", "-of",
                                               "default=noprint_wrappers=1", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> values;
    for (const std::string& line : test::Lines(r.out))
        if (const size_t eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

// The file decoded to interleaved 16-bit stereo at the rate.
std::vector<int16_t> Decode(const fs::path& file, const fs::path& raw, int rate)
{
    const auto r = test::RunCommand(kSoundMaker, {"-hide_banner", "-loglevel", "error", "-y", "-i", file.string(), "-f",
                                              "s16le", "-ac", "2", "-ar", std::to_string(rate), raw.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<uint8_t> bytes = test::ReadBytes(raw.string());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// The correlation of one channel of `b`, shifted by `lag` frames, with `a`.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int channel, int lag)
{
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; 2 * i + 1 < a.size(); ++i) {
        const int64_t j = int64_t(i) + lag;
        if (j < 0 || 2 * size_t(j) + 1 >= b.size()) continue;
        const double x = a[2 * i + size_t(channel)], y = b[2 * size_t(j) + size_t(channel)];
        ab += x * y, aa += x * x, bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The best correlation of each channel over the codecs' delays.
std::pair<double, double> BestCorrelation(const std::vector<int16_t>& source, const std::vector<int16_t>& exported)
{
    int best = 0;
    double highest = -1;
    for (int lag = -3000; lag <= 3000; lag += 1) {
        const double c = Correlation(source, exported, 0, lag);
        if (c > highest) highest = c, best = lag;
    }
    return {highest, Correlation(source, exported, 1, best)};
}

// Two seconds of a different tone on each channel, so that swapped or
// mixed channels show.
TEST(KorvexCliReplaceWhole, ReplacedSoundsKeepRateChannelsAndSound)
{
    const test::ScratchDir dir;
    const struct {
        const char* file;
        int rate;
        const char* codec;
        uint16_t soundId;  // of the kit's movie: an MP3 and a PCM sound
    } cases[] = {{"tone.mp3", 44100, "mp3", 1}, {"tone.wav", 22050, "pcm_s16le", 2}};
    std::vector<std::string> args = {"replace", (dir / "in.swf").string()};
    test::WriteFile((dir / "in.swf").string(), test::kit::EventSounds());
    for (const auto& c : cases) {
        const fs::path source = dir / c.file;
        std::vector<std::string> make = {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                         "aevalsrc=0.5*sin(440*2*PI*t)|0.5*sin(660*2*PI*t):s=" + std::to_string(c.rate) +
                                             ":d=2",
                                         "-ac", "2"};
        if (std::string(c.codec) == "mp3") make.insert(make.end(), {"-c:a", "libmp3lame", "-b:a", "128k"});
        make.push_back(source.string());
        const auto made = test::RunCommand(kSoundMaker, make);
        ASSERT_EQ(made.exitCode, 0) << "ffmpeg missing? run scripts/setup\n" << made.err;
        args.insert(args.end(), {"--id", std::to_string(c.soundId), "--sound", source.string()});
    }
    args.push_back((dir / "out.swf").string());
    const auto replaced = Cli(args);
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    const test::ScratchDir sounds;
    const auto exported = Cli({"export-sounds", (dir / "out.swf").string(), sounds.path().string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    for (const auto& c : cases) {
        const fs::path out = sounds / ("sound " + std::to_string(c.soundId) + ".mp3");
        ASSERT_TRUE(fs::exists(out)) << exported.out;
        const auto probe = ProbeSound(out);
        EXPECT_EQ(probe.at("sample_rate"), std::to_string(c.rate)) << c.file;
        EXPECT_EQ(probe.at("channels"), "2") << c.file;
        const auto [left, right] = BestCorrelation(Decode(dir / c.file, dir / "source.raw", c.rate),
                                                   Decode(out, dir / "exported.raw", c.rate));
        EXPECT_GT(left, 0.99) << c.file;
        EXPECT_GT(right, 0.99) << c.file;
    }
    // The MP3 at a rate a DefineSound holds comes back as it was.
    const std::vector<uint8_t> mp3 = test::ReadBytes((dir / "tone.mp3").string());
    const std::vector<uint8_t> back = test::ReadBytes((sounds / "sound 1.mp3").string());
    ASSERT_GE(mp3.size(), back.size());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), mp3.end() - std::ptrdiff_t(back.size())));
}

} // namespace

} // namespace kvx
