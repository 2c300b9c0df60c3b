// A reply to the update check, as any server (or anything between it and the
// program) can send it: it must read without a crash, a reply accepted must
// name the installed product, and its version compares with the installed
// one as the installed one compares with it (seeds: `update_reply_seeds`).
#include "appcore/update_request.h"

#include <cstdlib>
#include <string_view>

using namespace kvx;

namespace {

int Sign(int order) { return (order > 0) - (order < 0); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProductInfo installed;
    installed.productId = "korvex";
    installed.version = "7.1";
    installed.build = "4642";
    installed.valid = true;
    UpdateResult result;
    result.available = ParseUpdateReply(bytes, installed.productId, result.reply);
    if (result.available && result.reply.id != installed.productId) std::abort();
    const UpdateReply& reply = result.reply;
    for (const auto& [a, b] : {std::pair{reply.version, installed.version}, std::pair{reply.build, installed.build},
                               std::pair{reply.version, reply.build}}) {
        if (Sign(CompareVersions(a, b)) != -Sign(CompareVersions(b, a))) std::abort();
        if (CompareVersions(a, a) != 0) std::abort();
    }
    for (const bool automatic : {false, true}) DecideUpdateOutcome(result, installed, automatic);
    if (IsSafeDownloadUrl(reply.url) && !reply.url.starts_with("https://")) std::abort();
    return 0;
}
