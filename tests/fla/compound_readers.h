// Independent readers of the compound files the FLA exporter writes:
// libgsf's gsf tool and SheetJS cfb under node (installed by scripts/setup).
// Each gives the root's streams with their bytes, or why it could not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kvx {

namespace test::fla {

using Streams = std::map<std::string, std::vector<uint8_t>>;

struct ReadBack {
    bool ok = false;
    Streams streams;
    // Every directory entry's path as the reader lists it (cfb only).
    std::vector<std::string> entries;
    // Why the read failed, or why the reader is missing.
    std::string error;
};

// The streams as `gsf list` names and sizes them and `gsf cat` gives them;
// without the bytes, each stream is that many zero bytes (one process, not one per stream).
ReadBack ReadWithGsf(const std::filesystem::path& file, bool withBytes = true);
// The streams as npm cfb reads them.
ReadBack ReadWithCfb(const std::filesystem::path& file);
// The same of each file, all read by one node process.
std::vector<ReadBack> ReadWithCfb(const std::vector<std::filesystem::path>& files);
// Empty when the reader is there; else why not (for GTEST_SKIP).
std::string GsfMissing();
std::string CfbMissing();

// The document's bytes written to a file of the folder.
std::filesystem::path WriteDocument(const std::filesystem::path& folder, const std::vector<uint8_t>& bytes);

} // namespace test::fla

} // namespace kvx
