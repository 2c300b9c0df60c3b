// One update request: the address with the installed product's values, the
// HTTPS transfer with its limits, and the reply read defensively.
#pragma once

#include "appcore/app_identity.h"
#include "appcore/update_settings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kvx {

// Percent-escapes everything but the unreserved characters of an address.
std::string EscapeQueryValue(std::string_view value);

// server + "update.php?p=1&id=…&ver=…&build=…&tid=…&lang=…&fp=…&count=…",
// every value escaped.
std::string BuildUpdateRequestUrl(const std::string& server, const ProductInfo& product,
                                  const std::string& installationId, int count);

struct UpdateReply {
    std::string error, id, version, build, url;
};

// The reply must begin with the UTF-8 byte-order mark and hold, below its
// root, "error", "id", "version", "build" and "url" in this order; accepted
// only when "error" is "0" and "id" is the installed product's.
bool ParseUpdateReply(std::string_view bytes, const std::string& productId, UpdateReply& reply);

// "7.10" is newer than "7.9": dotted parts compare as numbers, other parts
// as text. Negative, 0 or positive as a is older, the same or newer.
int CompareVersions(std::string_view a, std::string_view b);

struct UpdateResult {
    bool available = false;  // a complete, valid reply was read
    UpdateReply reply;
    // When not available: the message to show (5019 with `transferCode`,
    // 5020), or 0 when the check was cancelled.
    unsigned failureMessage = 0;
    int transferCode = 0;
};

// What a transfer's failure code means, in the transfer library's words.
std::string TransferErrorText(int transferCode);

struct UpdateRequest {
    std::string url;
    ProductInfo product;
    ProxySettings proxy;
    int connectTimeoutSeconds = 60;
    // The whole transfer; the check never hangs on a server that accepts
    // and never answers.
    long overallTimeoutMs = 0;  // 0: connect time-out + 60 s
    std::string userAgent;
    // The largest reply read; a longer one is cut off and fails.
    size_t maxReplyBytes = 64 * 1024;
};

// Percentage received (0..100) or -1 while the size is not known.
using UpdateProgress = std::function<void(int percent)>;

// Makes the request (HTTPS only, certificates checked; plain HTTP only to
// this machine's loopback address) and reads the reply. Ends soon after
// `cancel` is set. Thread-safe: it touches nothing but its arguments.
UpdateResult RequestUpdateInfo(const UpdateRequest& request, const std::atomic<bool>& cancel,
                               const UpdateProgress& progress = {});

// "Korvex/<version> (Linux)".
std::string UpdateUserAgent();

// What the check ends with for the user.
enum class UpdateOutcome {
    NewVersion,  // 5017: the reply names a newer version or build
    UpToDate,    // 5018, manual checks only
    Failed,      // the result's message, manual checks only
    Nothing,
};
UpdateOutcome DecideUpdateOutcome(const UpdateResult& result, const ProductInfo& installed, bool automatic);

// Only an "https://" address is offered to the browser.
bool IsSafeDownloadUrl(std::string_view url);

} // namespace kvx
