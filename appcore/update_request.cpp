/*
 * Asks the update server for the newest version and judges the answer. RequestUpdateInfo runs a
 * blocking libcurl transfer whose callbacks share one Transfer record, then hands the collected
 * bytes to ParseUpdateReply. DecideUpdateOutcome compares the parsed reply with the installed
 * product and turns the result into what the user is told. A cancelled check carries no failure
 * message, which is how later code tells it from a failed one.
 */
#include "appcore/update_request.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <tinyxml2.h>

namespace kvx {
namespace {

constexpr unsigned kConnectionFailed = 5019;  // "A connection to the update server could not be established [0x%08x]…"
constexpr unsigned kBadReply = 5020;          // "Failed to get the update information…"

// Lives on the stack of RequestUpdateInfo and holds references to its arguments, so it is valid
// only while that call runs.
struct Transfer {
    const UpdateRequest& request;
    const std::atomic<bool>& cancel;
    const UpdateProgress& progress;
    std::string received;
    bool tooLong = false;
};

size_t WriteToBuffer(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The subtraction cannot wrap, because received never grows beyond maxReplyBytes. With a limit
    // of 65536 and 65000 bytes held, a block of 536 still fits and one of 537 ends the transfer.
    if (bytes > transfer.request.maxReplyBytes - transfer.received.size()) {
        transfer.tooLong = true;
        return 0;  // makes libcurl end the transfer
    }
    transfer.received.append(data, bytes);
    return bytes;
}

int ReportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort the transfer; this is how a set cancel flag takes
    // effect while it runs.
    if (transfer.cancel.load()) return 1;
    // The total is 0 until libcurl knows the size, so testing it also avoids a division by zero.
    if (transfer.progress) transfer.progress(total > 0 ? int(std::min<curl_off_t>(now * 100 / total, 100)) : -1);
    return 0;
}

// Plain HTTP never leaves this machine: it is allowed to the loopback address only.
bool IsLoopbackHttp(const std::string& url)
{
    CURLU* parsed = curl_url();
    bool loopback = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string_view h = host;
            // The parsed host is compared whole, so one that merely begins with "localhost" does
            // not match. libcurl returns an IPv6 host with its brackets. The comparison must come
            // before the strings are freed, since the views point into them.
            loopback = std::string_view(scheme) == "http" && (h == "127.0.0.1" || h == "localhost" || h == "[::1]");
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return loopback;
}

void InitialiseCurlOnce()
{
    static std::once_flag once;
    // The global set-up must run once before any handle is made, even when several threads start
    // requests together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int CompareNumbers(std::string_view a, std::string_view b)
{
    while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
    while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
    // Without leading zeros the longer number is the larger, and equal lengths compare correctly
    // as text. No conversion is needed, so a long run of digits cannot overflow.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// Cuts the first dotted part off text. An empty or missing part reads as "0", so "7.1" and "7.1.0"
// compare as the same version.
std::string_view NextPart(std::string_view& text)
{
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    return part.empty() ? std::string_view("0") : part;
}

} // namespace

std::string EscapeQueryValue(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char c : value) {
        // The 0x80 test keeps a locale from letting non-ASCII letters through; the UTF-8 bytes C3
        // A9 become "%C3%A9".
        if ((std::isalnum(c) && c < 0x80) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

std::string BuildUpdateRequestUrl(const std::string& server, const ProductInfo& product,
                                  const std::string& installationId, int count)
{
    // The server text is used unescaped and must end with a slash, as GetUpdateAddress ensures.
    return server + "update.php?p=1&id=" + EscapeQueryValue(product.productId) + "&ver=" +
           EscapeQueryValue(product.version) + "&build=" + EscapeQueryValue(product.build) + "&tid=" +
           EscapeQueryValue(product.templateId) + "&lang=" + EscapeQueryValue(product.languageId) + "&fp=" +
           EscapeQueryValue(installationId) + "&count=" + std::to_string(count);
}

bool ParseUpdateReply(std::string_view bytes, const std::string& productId, UpdateReply& reply)
{
    // A byte-order mark with nothing after it is refused too.
    if (bytes.size() <= 3 || !bytes.starts_with("\xEF\xBB\xBF")) return false;
    bytes.remove_prefix(3);
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return false;
    // Each element is searched from the one after the previous, so they
    // count only in this order.
    const tinyxml2::XMLElement* from = root->FirstChildElement();
    // The two arrays run in parallel, so their order must match. Values are stored as they are
    // found, so reply may be partly filled when the result is false.
    std::string* const values[] = {&reply.error, &reply.id, &reply.version, &reply.build, &reply.url};
    static constexpr const char* kNames[] = {"error", "id", "version", "build", "url"};
    for (size_t i = 0; i < std::size(kNames); ++i) {
        const tinyxml2::XMLElement* found = from;
        while (found && std::string_view(found->Name()) != kNames[i]) found = found->NextSiblingElement();
        if (!found) return false;
        *values[i] = found->GetText() ? found->GetText() : "";
        from = found->NextSiblingElement();
    }
    return reply.error == "0" && reply.id == productId;
}

int CompareVersions(std::string_view a, std::string_view b)
{
    while (!a.empty() || !b.empty()) {
        const std::string_view x = NextPart(a);
        const std::string_view y = NextPart(b);
        // A part that is not all digits on both sides makes the pair compare as text. In "7.10"
        // against "7.9" the first parts tie, then 10 beats 9 by its length.
        const int order = IsDigits(x) && IsDigits(y) ? CompareNumbers(x, y) : x.compare(y) < 0 ? -1 : x.compare(y) > 0;
        if (order != 0) return order;
    }
    return 0;
}

std::string TransferErrorText(int transferCode) { return curl_easy_strerror(CURLcode(transferCode)); }

UpdateResult RequestUpdateInfo(const UpdateRequest& request, const std::atomic<bool>& cancel,
                               const UpdateProgress& progress)
{
    InitialiseCurlOnce();
    UpdateResult result;
    Transfer transfer{request, cancel, progress, {}, false};
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.failureMessage = kConnectionFailed;
        result.transferCode = CURLE_FAILED_INIT;
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // An address that is not loopback HTTP is limited to https, so plain http to another host
    // fails inside libcurl.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, IsLoopbackHttp(request.url) ? "http" : "https");
    // Redirects are not followed, so the transfer stays with the address it was given.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which is needed when requests run on
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (request.proxy.Usable()) {
        // Indexed by ProxyType, so the order must follow that enum; LoadProxySettings limits the
        // type to 0..2.
        static constexpr long kTypes[] = {CURLPROXY_HTTP, CURLPROXY_SOCKS4, CURLPROXY_SOCKS5};
        curl_easy_setopt(curl, CURLOPT_PROXY, request.proxy.address.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(request.proxy.port));
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, kTypes[int(request.proxy.type)]);
    } else {
        // Not the environment's proxy either: the user chose a direct connection.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only when NOPROGRESS is 0; without this line cancelling
    // would not interrupt the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(request.connectTimeoutSeconds));
    // With the default connect time-out of 60 s this gives (60 + 60) * 1000 = 120000 ms.
    const long overall = request.overallTimeoutMs > 0 ? request.overallTimeoutMs
                                                      : (long(request.connectTimeoutSeconds) + 60) * 1000L;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, overall);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // Tested before the code, because an aborted transfer also returns an error and would be shown
    // as a connection failure.
    if (cancel.load()) return result;  // nothing to tell
    // An oversized reply also ends with a libcurl error, but it belongs to the bad-reply message
    // below.
    if (code != CURLE_OK && !transfer.tooLong) {
        result.failureMessage = kConnectionFailed;
        result.transferCode = int(code);
        return result;
    }
    if (transfer.tooLong || !ParseUpdateReply(transfer.received, request.product.productId, result.reply)) {
        result.failureMessage = kBadReply;
        return result;
    }
    result.available = true;
    return result;
}

std::string UpdateUserAgent()
{
    const AppVersion& version = GetAppIdentity().version;
    return "Korvex/" + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.build) + " (Linux)";
}

UpdateOutcome DecideUpdateOutcome(const UpdateResult& result, const ProductInfo& installed, bool automatic)
{
    // An automatic check stays silent about failures, and a cancelled one has message 0 and is
    // silent either way.
    if (!result.available) return automatic || result.failureMessage == 0 ? UpdateOutcome::Nothing : UpdateOutcome::Failed;
    const int version = CompareVersions(result.reply.version, installed.version);
    // The build decides only between equal versions; a higher build of an older version is not an
    // update.
    if (version > 0 || (version == 0 && CompareVersions(result.reply.build, installed.build) > 0))
        return UpdateOutcome::NewVersion;
    return automatic ? UpdateOutcome::Nothing : UpdateOutcome::UpToDate;
}

bool IsSafeDownloadUrl(std::string_view url)
{
    // The explicit length 10 keeps the zero byte in the refused set; a plain C string would stop
    // before it.
    return url.size() > 8 && url.substr(0, 8) == "https://" &&
           url.find_first_of(std::string_view(" \t\r\n\"<>\\\0", 10)) == std::string_view::npos;
}

} // namespace kvx
