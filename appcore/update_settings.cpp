/*
 * Reads and writes the update check's schedule, counters, server address and connection settings
 * in the profile. Values are mostly repaired when read rather than when saved, so code should go
 * through these getters instead of reading the entries directly. IsUpdateCheckDue,
 * NextUpdateCheckCount and GetInstallationId also write to the profile.
 */
#include "appcore/update_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <random>

namespace kvx {
namespace {

constexpr char kLastCheck[] = "Last check";

std::string Trimmed(std::string text)
{
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

} // namespace

bool GetAutoCheckUpdates(const ProfileStore& profile) { return profile.GetInt(kUpdateSection, "Auto check", 1) != 0; }

int GetUpdateInterval(const ProfileStore& profile)
{
    const int days = profile.GetInt(kUpdateSection, "Interval", 7);
    return days == 0 ? 1 : days;
}

void SaveUpdateSchedule(ProfileStore& profile, bool autoCheck, int intervalDays)
{
    profile.SetInt(kUpdateSection, "Auto check", autoCheck ? 1 : 0);
    profile.SetInt(kUpdateSection, "Interval", intervalDays);
}

int64_t GetLastUpdateCheck(const ProfileStore& profile)
{
    // Kept as text: the profile's integers are 32 bits, which end in 2038.
    const std::string text = profile.GetString(kUpdateSection, kLastCheck);
    int64_t when = 0;
    // Text that does not start with a number, or one too large for 64 bits, falls through to the
    // entry read as an integer.
    if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), when).ec == std::errc()) return when;
    return profile.GetInt(kUpdateSection, kLastCheck, 0);
}

void SetLastUpdateCheck(ProfileStore& profile, int64_t when)
{
    profile.SetString(kUpdateSection, kLastCheck, std::to_string(when));
}

bool IsUpdateCheckDue(ProfileStore& profile, int64_t now)
{
    if (!GetAutoCheckUpdates(profile)) return false;
    const int64_t last = GetLastUpdateCheck(profile);
    // Only this first case stamps the time. After a later true answer the caller must call
    // SetLastUpdateCheck, or the check stays due.
    if (last == 0) {
        SetLastUpdateCheck(profile, now);
        return true;
    }
    const double days = double(now - last) / 86400.0;
    // With an interval of 7, a difference of 604800 s is exactly 7 days and due, while 604799 s is
    // not. A last check in the future gives negative days and is due.
    return !(days >= 0 && days < GetUpdateInterval(profile));
}

int NextUpdateCheckCount(ProfileStore& profile)
{
    const int32_t count = profile.GetInt(kUpdateSection, "Check count", 0);
    // Starts again at 1 after a negative count or at the largest value, where adding one would
    // overflow.
    const int32_t next = count < 0 || count == INT32_MAX ? 1 : count + 1;
    profile.SetInt(kUpdateSection, "Check count", next);
    return next;
}

std::string GetUpdateAddress(const ProfileStore& profile)
{
    std::string address = Trimmed(profile.GetString(kUpdateSection, "Update Address", kDefaultUpdateAddress));
    // An entry holding only blanks is empty after trimming. The default put in here also makes the
    // back() call below valid.
    if (address.empty()) address = kDefaultUpdateAddress;
    if (address.back() != '/') address += '/';
    return address;
}

std::string GetInstallationId(ProfileStore& profile)
{
    constexpr char kName[] = "Installation ID";
    std::string id = profile.GetString(kUpdateSection, kName);
    // Anything but exactly 32 hexadecimal digits is replaced by a new id, which is then saved so
    // that later calls return the same one.
    if (id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit((unsigned char)c); }))
        return id;
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    id.clear();
    // Each digit takes four random bits, 128 in all.
    for (int i = 0; i < 32; ++i) id += kHex[random() & 15];
    profile.SetString(kUpdateSection, kName, id);
    return id;
}

int GetConnectionTimeout(const ProfileStore& profile)
{
    // The cast turns a negative number into a very large one, so -1 clamps to 600, while 5 becomes
    // 15.
    const auto seconds = uint32_t(profile.GetInt(kActivationSection, "Connection timeout", 60));
    return int(std::clamp<uint32_t>(seconds, 15, 600));
}

ProxySettings LoadProxySettings(const ProfileStore& profile)
{
    ProxySettings proxy;
    proxy.useProxy = profile.GetInt(kActivationSection, "Use proxy", 0) != 0;
    // The same cast sends a negative type to 2, Socks5, so the value stays within the enum.
    proxy.type = ProxyType(std::min<uint32_t>(uint32_t(profile.GetInt(kActivationSection, "Proxy type", 0)), 2));
    proxy.address = Trimmed(profile.GetString(kActivationSection, "Proxy address"));
    proxy.port = profile.GetInt(kActivationSection, "Proxy port", 0);
    return proxy;
}

void SaveProxySettings(ProfileStore& profile, const ProxySettings& proxy)
{
    profile.SetInt(kActivationSection, "Use proxy", proxy.useProxy ? 1 : 0);
    profile.SetInt(kActivationSection, "Proxy type", int(proxy.type));
    profile.SetString(kActivationSection, "Proxy address", proxy.address);
    profile.SetInt(kActivationSection, "Proxy port", proxy.port);
}

void SaveConnectionTimeout(ProfileStore& profile, int seconds)
{
    // Stored as given; GetConnectionTimeout applies the limits.
    profile.SetInt(kActivationSection, "Connection timeout", seconds);
}

} // namespace kvx
