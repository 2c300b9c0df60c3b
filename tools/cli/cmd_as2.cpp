// korvex-cli as2 FILE.bin --version V --kind K [--event N] [--pcode|--bytes]:
// the text of one raw block of ActionScript 1/2 actions, rendered as a
// segment of kind K (1 frame, 2 button condition, 3 clip event, 4 init clip)
// of a movie of version V: decompiled source, or the p-code listing without
// or with the raw bytes. N is the button condition word or the clip event
// flags (decimal, or hexadecimal after 0x).
#include "commands.h"

#include "as2/action_segment.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kvx {

namespace cli {

namespace {

constexpr const char* kAs2Usage = "as2 FILE.bin --version V --kind K [--event N] [--pcode|--bytes]";

bool ParseBoundedNumber(const std::string& text, uint64_t max, uint64_t& value)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed > max) return false;
    value = parsed;
    return true;
}

struct As2Options {
    std::string path;
    uint64_t version = 0;
    uint64_t kind = 0;
    uint64_t event = 0;
    RenderMode mode = RM_SOURCE;
};

bool ParseAs2Options(const Args& args, As2Options& options)
{
    bool haveVersion = false;
    bool haveKind = false;
    bool haveMode = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--version" && hasValue && !haveVersion) {
            haveVersion = ParseBoundedNumber(args[++i], UINT8_MAX, options.version);
            if (!haveVersion) return false;
        } else if (arg == "--kind" && hasValue && !haveKind) {
            haveKind = ParseBoundedNumber(args[++i], ASK_INIT_CLIP, options.kind) && options.kind >= ASK_FRAME;
            if (!haveKind) return false;
        } else if (arg == "--event" && hasValue) {
            if (!ParseBoundedNumber(args[++i], UINT32_MAX, options.event)) return false;
        } else if ((arg == "--pcode" || arg == "--bytes") && !haveMode) {
            options.mode = arg == "--pcode" ? RM_PCODE : RM_PCODE_BYTES;
            haveMode = true;
        } else if (!arg.starts_with("--") && options.path.empty()) {
            options.path = arg;
        } else {
            return false;
        }
    }
    return haveVersion && haveKind && !options.path.empty();
}

bool ReadBlock(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    uint8_t chunk[65536];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= UINT32_MAX)
        bytes.insert(bytes.end(), chunk, chunk + count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read the file";
        return false;
    }
    if (bytes.size() > UINT32_MAX) {
        error = "too large for one action block";
        return false;
    }
    return true;
}

} // namespace

int RunAs2(const Args& args)
{
    As2Options options;
    if (!ParseAs2Options(args, options)) return FailUsage(kAs2Usage);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBlock(options.path, bytes, error)) return FailInput(options.path, error);

    // An empty file is an empty block, not a missing one.
    static const uint8_t kNoBytes = 0;
    CSWFActionSegment segment(bytes.empty() ? &kNoBytes : bytes.data(), static_cast<uint32_t>(bytes.size()),
                              static_cast<uint8_t>(options.version), static_cast<uint8_t>(options.kind),
                              static_cast<uint32_t>(options.event), nullptr, 0, 0, 1);
    const std::string text = segment.RenderText(options.mode);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

} // namespace cli

} // namespace kvx
