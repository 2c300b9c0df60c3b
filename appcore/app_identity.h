// Who the program is: product name, version and the installed product values.
#pragma once

#include <string>

namespace kvx {

inline constexpr char kProductName[] = "Vantrel Korvex";
// The company folder of the settings, in place of the registry's company key.
inline constexpr char kCompanyName[] = "Bramwick";

struct AppVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string privateBuild;
};

// Compiled in when the build is configured, so it is never missing.
struct AppIdentity {
    AppVersion version;
    // The about box's component entries.
    std::string baseworkVersion;
    std::string vexanVersion;
    std::string vantrelCommonVersion;
};

const AppIdentity& GetAppIdentity();

// The values the installer writes to "product.ini" in the data folder; the
// update check sends them. Valid when all five are present and not empty.
struct ProductInfo {
    std::string productId;
    std::string templateId;
    std::string version;
    std::string build;
    std::string languageId;
    bool valid = false;
};

ProductInfo ReadProductInfo(const std::string& dataFolder);

} // namespace kvx

// "Vantrel Korvex 7.1", "Vantrel Korvex 7.1.3", plus "." and the private build
// text when there is one. It is also the profile name.
namespace kvx {

std::string BuildAppTitle(const kvx::AppVersion& version);
std::string BuildAppTitle();

// The product's web address followed by a full stop.
const char* GetProductUrlText();

} // namespace kvx
