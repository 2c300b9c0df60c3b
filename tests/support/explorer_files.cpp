/*
 * Makes files of a chosen length for tests. Only a few bytes are really written; ftruncate sets
 * the length, and what lies between or after them reads as zeros.
 */
#include "support/explorer_files.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kvx {

namespace test {

void WriteSizedFile(const std::filesystem::path& path, uint64_t size, const std::string& head)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    // A size below the head's length cuts the head: size 2 with "FWS" writes "FW".
    const size_t written = std::min<uint64_t>(head.size(), size);
    ASSERT_EQ(write(fd, head.data(), written), ssize_t(written));
    ASSERT_EQ(ftruncate(fd, off_t(size)), 0);
    close(fd);
}

void WriteProjector(const std::filesystem::path& path, bool withMovie)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(write(fd, "MZ", 2), 2);
    if (withMovie) {
        ASSERT_EQ(pwrite(fd, "FWS", 3, 0x46000), 3);
    }
    ASSERT_EQ(ftruncate(fd, 0x50000), 0);
    close(fd);
}

} // namespace test

} // namespace kvx
