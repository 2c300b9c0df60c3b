/*
 * Runs ffmpeg on pictures it generates itself and gives tests either the video file or the bare
 * packets cut out of an FLV file. The FLV lies in a scratch folder that goes when the function
 * returns, so the packets are copies.
 */
#include "flv_video.h"

#include "fixtures.h"
#include "run_command.h"

namespace kvx {

namespace test {

namespace {

uint32_t BigEndian(const ByteVector& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + size_t(i)];
    return value;
}

// The packets of an FLV file's video records, without the byte that names
// the frame type and codec (a VideoFrame record has none).
std::vector<ByteVector> VideoPackets(const ByteVector& flv)
{
    std::vector<ByteVector> packets;
    if (flv.size() < 9) return packets;
    // Bytes 5 to 8 hold the header's length, and a 4-byte previous-tag size follows it: a length
    // of 9 puts the first tag at 13.
    for (size_t at = BigEndian(flv, 5, 4) + 4; at + 11 <= flv.size();) {
        const uint8_t type = flv[at];
        const size_t size = BigEndian(flv, at + 1, 3), body = at + 11;
        // A tag cut off by the end of the file stops the walk; the packets before it are kept.
        if (body + size > flv.size()) break;
        if (type == 9 && size > 1) packets.emplace_back(flv.begin() + std::ptrdiff_t(body + 1), flv.begin() + std::ptrdiff_t(body + size));
        at = body + size + 4;
    }
    return packets;
}

} // namespace

std::vector<ByteVector> MovingBarFrames(const std::string& encoder)
{
    ScratchDir dir;
    const std::string flv = (dir / "bar.flv").string();
    const auto r = RunCommand("/usr/bin/ffmpeg",
                              {"-v", "error", "-y", "-f", "lavfi", "-i",
                               "color=c=blue:s=160x48:r=10:d=1[b];color=c=red:s=16x48:r=10[r];"
                               "[b][r]overlay=x='n*4':shortest=1",
                               "-c:v", encoder, "-g", "100", "-sc_threshold", "1000000000", "-q:v", "2", flv});
    if (r.exitCode != 0) return {};
    return VideoPackets(ReadBytes(flv));
}

bool WriteTestVideo(const std::string& file, const std::vector<std::string>& codecArguments)
{
    std::vector<std::string> args = {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=2",
                                     "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=2"};
    // ffmpeg applies options to the next file named, so these go after the inputs and before the
    // output.
    args.insert(args.end(), codecArguments.begin(), codecArguments.end());
    args.push_back(file);
    return RunCommand("/usr/bin/ffmpeg", args).exitCode == 0;
}

} // namespace test

} // namespace kvx
