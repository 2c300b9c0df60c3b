/*
 * Checks that the kind of a video file comes from its leading bytes, and that the name test goes
 * by the extension.
 */
#include "explorer/core/video_file_probe.h"
#include "support/explorer_files.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using kvx::VideoFileKind;

TEST(ProbeVideoFileType, TellsFlvAndMp4ByTheirFirstBytes)
{
    test::ScratchDir dir;
    const struct {
        const char* name;
        // Heads with zero bytes are built with an explicit length; without it the string would end
        // at the first zero, leaving the f4v heads empty.
        std::string head;
        VideoFileKind kind;
    } cases[] = {
        {"good.flv", test::kFlvHeader, VideoFileKind::Flv},
        {"version2.flv", std::string("FLV\x02\x05\x00\x00\x00\x09", 9), VideoFileKind::None},
        {"short.flv", "FLV", VideoFileKind::None},
        {"movie.f4v", std::string("\x00\x00\x00\x18" "ftypf4v ", 12), VideoFileKind::Mp4},
        {"moov.f4v", std::string("\x00\x00\x00\x08moov", 8), VideoFileKind::Mp4},
        {"empty.flv", "", VideoFileKind::None},
    };
    for (const auto& c : cases) {
        test::WriteSizedFile(dir / c.name, c.head.size(), c.head);
        EXPECT_EQ(kvx::ProbeVideoFileType((dir / c.name).string()), c.kind) << c.name;
    }
    // What cannot be read as a file is ReadError, unlike a readable file with too few bytes, which
    // is None.
    EXPECT_EQ(kvx::ProbeVideoFileType((dir / "missing.flv").string()), VideoFileKind::ReadError);
    EXPECT_EQ(kvx::ProbeVideoFileType(dir.path().string()), VideoFileKind::ReadError);
}

TEST(IsVideoFileName, OnlyFlvAndF4vInAnyCase)
{
    for (const char* name : {"a.flv", "A.FLV", "x.F4v", ".flv"}) EXPECT_TRUE(kvx::IsVideoFileName(name)) << name;
    // "flv" has no dot, and in "a.flv.txt" the last extension decides.
    for (const char* name : {"a.mp4", "flv", "a.flv.txt", ""}) EXPECT_FALSE(kvx::IsVideoFileName(name)) << name;
}

} // namespace
