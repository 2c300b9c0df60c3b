/*
 * Follows an update check from the stored settings through the request URL and the transfer to the
 * outcome shown to the user. Replies come from a small HTTP server on this machine, and the same
 * fixed product serves as the installed one for the request and for the comparison.
 * RequestUpdateInfo yields a result with a failure message number, and DecideUpdateOutcome turns
 * it into an outcome that depends on whether the check was manual or automatic. The schedule tests
 * need no server, only a fresh profile store.
 */
#include "appcore/update_request.h"
#include "appcore/update_settings.h"

#include "support/loopback_http_server.h"

#include <gtest/gtest.h>
#include <thread>

namespace kvx {

namespace {

// The UTF-8 byte-order mark. A reply without it is refused, so the test bodies put it in front.
constexpr char kBom[] = "\xEF\xBB\xBF";

// The baseline for the replies below: version 7.1, build 4642 is what counts as "same".
kvx::ProductInfo Installed()
{
    kvx::ProductInfo product;
    product.productId = "korvex";
    product.templateId = "1";
    product.version = "7.1";
    product.build = "4642";
    product.languageId = "0409";
    product.valid = true;
    return product;
}

// Builds a complete reply with the elements in the order the reader demands: error, id, version,
// build, url. The defaults match Installed() and report no error, so a case names only what it
// changes.
std::string Reply(const std::string& version, const std::string& build, const std::string& id = "korvex",
                  const std::string& error = "0")
{
    return std::string(kBom) + "<?xml version=\"1.0\" encoding=\"utf-8\"?><update><error>" + error + "</error><id>" +
           id + "</id><version>" + version + "</version><build>" + build +
           "</build><url>https://www.vantrel.com/korvex/download</url></update>";
}

kvx::UpdateRequest RequestTo(const test::LoopbackHttpServer& server)
{
    kvx::UpdateRequest request;
    request.product = Installed();
    request.url = kvx::BuildUpdateRequestUrl(server.Address(), request.product, "0123456789abcdef0123456789abcdef", 3);
    request.connectTimeoutSeconds = 15;
    request.userAgent = kvx::UpdateUserAgent();
    return request;
}

// Runs one whole check against a server of its own and returns the raw result, with the decision
// in outcome. The automatic flag affects only the decision, not the request.
kvx::UpdateResult Ask(const std::string& body, bool automatic, kvx::UpdateOutcome& outcome)
{
    test::LoopbackHttpServer server(body);
    std::atomic<bool> cancel{false};
    const kvx::UpdateResult result = kvx::RequestUpdateInfo(RequestTo(server), cancel);
    outcome = kvx::DecideUpdateOutcome(result, Installed(), automatic);
    return result;
}

TEST(UpdateCheck, RepliesGiveTheirOutcome)
{
    using O = kvx::UpdateOutcome;
    struct Case {
        const char* what;
        std::string body;
        O manual;
        O automatic;
        unsigned failure;
    };
    // 10 << 20 is 10,485,760 spaces, with none of the elements that a reply needs.
    const std::string tenMegabytes = std::string(kBom) + "<update>" + std::string(10 << 20, ' ') + "</update>";
    // News of a newer version is given in both modes, while "up to date" and failures are told
    // only to a user who asked. The build counts only between equal versions: 7.1 build 4643 beats
    // 4642, but 7.0 build 9999 is still older. Message 5020 goes with a reply that arrived but
    // can't be used. The substr(3) case cuts off the three bytes of the mark.
    const Case cases[] = {
        {"newer version", Reply("7.2", "100"), O::NewVersion, O::NewVersion, 0},
        {"newer build", Reply("7.1", "4643"), O::NewVersion, O::NewVersion, 0},
        {"7.10 after 7.9 is numeric", Reply("7.10", "1"), O::NewVersion, O::NewVersion, 0},
        {"same", Reply("7.1", "4642"), O::UpToDate, O::Nothing, 0},
        {"older is no update", Reply("7.0", "9999"), O::UpToDate, O::Nothing, 0},
        {"no byte-order mark", Reply("7.2", "1").substr(3), O::Failed, O::Nothing, 5020},
        {"error 1", Reply("7.2", "1", "korvex", "1"), O::Failed, O::Nothing, 5020},
        {"other product", Reply("7.2", "1", "korvexx"), O::Failed, O::Nothing, 5020},
        {"elements out of order",
         std::string(kBom) + "<u><id>korvex</id><error>0</error><version>8</version><build>1</build><url>x</url></u>",
         O::Failed, O::Nothing, 5020},
        {"missing url", std::string(kBom) + "<u><error>0</error><id>korvex</id><version>8</version><build>1</build></u>",
         O::Failed, O::Nothing, 5020},
        {"not XML", std::string(kBom) + "<u><error>0</error", O::Failed, O::Nothing, 5020},
        {"three bytes", kBom, O::Failed, O::Nothing, 5020},
        {"10 MB", tenMegabytes, O::Failed, O::Nothing, 5020},
    };
    for (const Case& c : cases) {
        kvx::UpdateOutcome manual, automatic;
        const kvx::UpdateResult result = Ask(c.body, false, manual);
        // Only the outcome is wanted from this second request; the failure message is checked on
        // the manual one.
        Ask(c.body, true, automatic);
        EXPECT_EQ(manual, c.manual) << c.what;
        EXPECT_EQ(automatic, c.automatic) << c.what;
        EXPECT_EQ(result.failureMessage, c.failure) << c.what;
        if (result.available) {
            EXPECT_EQ(result.reply.url, "https://www.vantrel.com/korvex/download") << c.what;
        }
    }
}

TEST(UpdateCheck, RequestValuesArriveEscaped)
{
    test::LoopbackHttpServer server(Reply("7.1", "4642"));
    kvx::UpdateRequest request = RequestTo(server);
    kvx::ProductInfo product = Installed();
    product.productId = "a&b";
    product.version = "7 1";
    product.languageId = "d\xC3\xA9";
    // Each odd value would change the query if sent raw: "&" would start a new parameter and "="
    // would split one. The space becomes %20, and the accented letter is escaped as its two UTF-8
    // bytes.
    request.url = kvx::BuildUpdateRequestUrl(server.Address(), product, "f=p", 12);
    std::atomic<bool> cancel{false};
    kvx::RequestUpdateInfo(request, cancel);
    ASSERT_EQ(server.Targets().size(), 1u);
    EXPECT_EQ(server.Targets()[0], "/update.php?p=1&id=a%26b&ver=7%201&build=4642&tid=1&lang=d%C3%A9&fp=f%3Dp&count=12");
}

TEST(UpdateCheck, SilentServer_FailsAtTheOverallLimitOrAtCancel)
{
    // The server must not finish a reply, or the request would end before the limit or the cancel
    // could act.
    test::LoopbackHttpServer server("", true);
    kvx::UpdateRequest request = RequestTo(server);
    // Well below the 15-second connect timeout, so it is the overall limit that ends the request.
    request.overallTimeoutMs = 300;
    std::atomic<bool> cancel{false};
    const kvx::UpdateResult timedOut = kvx::RequestUpdateInfo(request, cancel);
    EXPECT_FALSE(timedOut.available);
    EXPECT_EQ(timedOut.failureMessage, 5019u);
    EXPECT_NE(timedOut.transferCode, 0);

    // Cancelled with no overall limit in reach: it ends, and says nothing.
    request.overallTimeoutMs = 3600 * 1000;
    // Set from the callback, which shows that the request is under way. Cancelling only after that
    // tests a stop in mid-transfer and not a request that never began.
    std::atomic<bool> started{false};
    kvx::UpdateResult cancelled;
    std::thread worker([&] { cancelled = kvx::RequestUpdateInfo(request, cancel, [&](int) { started = true; }); });
    while (!started) std::this_thread::yield();
    cancel = true;
    // The worker writes cancelled without a lock, so it may be read only after the join.
    worker.join();
    EXPECT_FALSE(cancelled.available);
    // No message number, so even a manual check, as decided below, stays quiet after the user's
    // own cancel.
    EXPECT_EQ(cancelled.failureMessage, 0u);
    EXPECT_EQ(kvx::DecideUpdateOutcome(cancelled, Installed(), false), kvx::UpdateOutcome::Nothing);
}

TEST(UpdateCheck, OnlyHttpsLeavesThisMachine)
{
    struct Case {
        const char* url;
        bool refused;
    };
    // The loopback ftp case shows that a local host doesn't excuse another scheme. The .invalid
    // domain is reserved and never resolves, so a request let through by mistake would reach no
    // real server.
    const Case cases[] = {
        {"http://update.invalid/update.php", true},
        {"ftp://127.0.0.1/update.php", true},
        {"file:///etc/passwd", true},
    };
    for (const Case& c : cases) {
        kvx::UpdateRequest request;
        request.url = c.url;
        request.product = Installed();
        std::atomic<bool> cancel{false};
        const kvx::UpdateResult result = kvx::RequestUpdateInfo(request, cancel);
        EXPECT_EQ(result.transferCode, 1 /* CURLE_UNSUPPORTED_PROTOCOL */) << c.url;
        EXPECT_EQ(result.failureMessage, 5019u) << c.url;
    }
    EXPECT_TRUE(kvx::IsSafeDownloadUrl("https://www.vantrel.com/korvex/download"));
    // Three have another scheme, one has a space in its host and the last has no host at all.
    for (const char* url : {"http://www.vantrel.com/", "file:///bin/sh", "javascript:x", "https://a b", "https://"})
        EXPECT_FALSE(kvx::IsSafeDownloadUrl(url)) << url;
}

TEST(UpdateCheck, UserAgentNamesTheProgramAndSystem)
{
    const std::string agent = kvx::UpdateUserAgent();
    EXPECT_TRUE(agent.starts_with("Korvex/")) << agent;
    EXPECT_TRUE(agent.ends_with(" (Linux)")) << agent;
}

TEST(UpdateSchedule, DueFollowsTheSettings)
{
    constexpr int64_t kNow = 4'000'000'000;  // past 2038: the stamp is 64 bits
    constexpr int64_t kDay = 86400;
    struct Case {
        const char* what;
        int autoCheck, interval;
        int64_t last;
        bool due;
    };
    // A check is due once the full interval has passed: six days are 518,400 seconds, short of the
    // 604,800 in seven. A stamp in the future counts as due, since otherwise a clock once set
    // ahead could hold checks back until that time came.
    const Case cases[] = {
        {"interval 0 is one day, one day old", 1, 0, kNow - kDay, true},
        {"interval 0, half a day old", 1, 0, kNow - kDay / 2, false},
        {"six days of seven", 1, 7, kNow - 6 * kDay, false},
        {"seven days of seven", 1, 7, kNow - 7 * kDay, true},
        {"last check in the future", 1, 7, kNow + kDay, true},
        {"auto check off", 0, 1, kNow - 30 * kDay, false},
    };
    for (const Case& c : cases) {
        kvx::ProfileStore profile;
        profile.SetInt("Check for Updates", "Auto check", c.autoCheck);
        profile.SetInt("Check for Updates", "Interval", c.interval);
        kvx::SetLastUpdateCheck(profile, c.last);
        EXPECT_EQ(kvx::IsUpdateCheckDue(profile, kNow), c.due) << c.what;
        // Asking whether a check is due must not move a stamp that is already stored.
        EXPECT_EQ(kvx::GetLastUpdateCheck(profile), c.last) << c.what;
    }
    kvx::ProfileStore never;
    EXPECT_TRUE(kvx::IsUpdateCheckDue(never, kNow));
    // GetLastUpdateCheck is given no time, so the kNow it returns was stored by the
    // IsUpdateCheckDue call above. The two lines can't be swapped.
    EXPECT_EQ(kvx::GetLastUpdateCheck(never), kNow);
}

TEST(UpdateSchedule, ConnectionSettingsAreReadWithinTheirRanges)
{
    struct Case {
        int stored, seconds;
    };
    // The timeout is held between 15 and 600 seconds: 5 rises to 15 and 3600 drops to 600. A
    // stored -1 goes to the upper end, not the lower.
    for (const Case c : {Case{5, 15}, Case{3600, 600}, Case{-1, 600}, Case{60, 60}}) {
        kvx::ProfileStore profile;
        profile.SetInt("Activation", "Connection timeout", c.stored);
        EXPECT_EQ(kvx::GetConnectionTimeout(profile), c.seconds) << c.stored;
    }
    kvx::ProfileStore profile;
    EXPECT_EQ(kvx::GetConnectionTimeout(profile), 60);
    profile.SetInt("Activation", "Use proxy", 1);
    // Spaces and tabs around the address are to be trimmed on loading.
    profile.SetString("Activation", "Proxy address", "  proxy.lan \t");
    profile.SetInt("Activation", "Proxy type", 7);
    kvx::ProxySettings proxy = kvx::LoadProxySettings(profile);
    EXPECT_EQ(proxy.address, "proxy.lan");
    EXPECT_EQ(proxy.type, kvx::ProxyType::Socks5);
    EXPECT_FALSE(proxy.Usable()) << "port 0 means a direct request";
    proxy.port = 3128;
    EXPECT_TRUE(proxy.Usable());
    // Ports end at 65535, so this is the first number past the range.
    proxy.port = 65536;
    EXPECT_FALSE(proxy.Usable());
}

TEST(UpdateSchedule, CountInstallationIdAndAddress)
{
    kvx::ProfileStore profile;
    // The count is kept in the profile and raised by each call, starting from 1.
    EXPECT_EQ(kvx::NextUpdateCheckCount(profile), 1);
    EXPECT_EQ(kvx::NextUpdateCheckCount(profile), 2);
    const std::string id = kvx::GetInstallationId(profile);
    EXPECT_EQ(id.size(), 32u);
    // The id is made on the first request and then read back from the profile; a second profile
    // gets a different one.
    EXPECT_EQ(kvx::GetInstallationId(profile), id);
    kvx::ProfileStore other;
    EXPECT_NE(kvx::GetInstallationId(other), id);
    EXPECT_EQ(kvx::GetUpdateAddress(profile), kvx::kDefaultUpdateAddress);
    profile.SetString("Check for Updates", "Update Address", "http://127.0.0.1:8080/updates");
    // A missing final slash is added, because the script name is joined directly to the address.
    EXPECT_EQ(kvx::GetUpdateAddress(profile), "http://127.0.0.1:8080/updates/");
}

TEST(UpdateVersions, CompareByNumberThenText)
{
    struct Case {
        const char *a, *b;
        int order;
    };
    // Parts are compared as numbers, so 10 beats 9 and 007 equals 7. Missing parts count as 0,
    // which makes 7.1 equal to 7.1.0 and an empty version equal to 0. Text after the digits
    // decides only between equal numbers. The twenty nines don't fit in 64 bits, so the comparison
    // must not overflow.
    const Case cases[] = {{"7.10", "7.9", 1}, {"7.1", "7.1.0", 0}, {"007", "7", 0}, {"7.1", "7.2", -1},
                          {"8", "7.99", 1},    {"7.1b", "7.1a", 1}, {"", "0", 0},     {"99999999999999999999", "1", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(kvx::CompareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
        // Swapping the two sides must flip the sign, and equal versions must give 0 both ways.
        EXPECT_EQ(kvx::CompareVersions(c.b, c.a), -c.order) << c.b << " " << c.a;
    }
}

} // namespace

} // namespace kvx
