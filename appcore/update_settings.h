// The update check's settings in the profile: section "Check for Updates"
// (how often) and "Activation" (how the program reaches the server).
#pragma once

#include "appcore/profile_store.h"

#include <cstdint>
#include <string>

namespace kvx {

inline constexpr char kUpdateSection[] = "Check for Updates";
inline constexpr char kActivationSection[] = "Activation";
// The maker's update service; "update.php" and the query are appended.
inline constexpr char kDefaultUpdateAddress[] = "https://korvex.example.org/updates/";

bool GetAutoCheckUpdates(const ProfileStore& profile);
// Days between automatic checks; a stored 0 reads as 1.
int GetUpdateInterval(const ProfileStore& profile);
void SaveUpdateSchedule(ProfileStore& profile, bool autoCheck, int intervalDays);

// Seconds since 1970 (UTC) of the last check; 0 for never. Kept in 64 bits.
int64_t GetLastUpdateCheck(const ProfileStore& profile);
void SetLastUpdateCheck(ProfileStore& profile, int64_t when);

// True when an automatic check should run at `now`. A first test finding no
// last check stamps `now`; a clock set back also gives true.
bool IsUpdateCheckDue(ProfileStore& profile, int64_t now);

// Reads "Check count", writes it back plus one and answers the new count.
int NextUpdateCheckCount(ProfileStore& profile);

// The server part of the request address ("Update Address"); the default
// is the maker's service.
std::string GetUpdateAddress(const ProfileStore& profile);

// A random id of this installation, made on first use and kept in the
// profile; sent instead of anything that would identify the machine.
std::string GetInstallationId(ProfileStore& profile);

// Connection time-out in seconds, read clamped to 15..600.
int GetConnectionTimeout(const ProfileStore& profile);

enum class ProxyType { Http = 0, Socks4 = 1, Socks5 = 2 };

struct ProxySettings {
    bool useProxy = false;
    ProxyType type = ProxyType::Http;
    std::string address;  // trimmed when read
    int port = 0;
    // Honoured only with an address and a port in 1..65535.
    bool Usable() const { return useProxy && !address.empty() && port >= 1 && port <= 65535; }
};

ProxySettings LoadProxySettings(const ProfileStore& profile);
void SaveProxySettings(ProfileStore& profile, const ProxySettings& proxy);
void SaveConnectionTimeout(ProfileStore& profile, int seconds);

} // namespace kvx
