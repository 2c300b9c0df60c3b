#include "appcore/app_identity.h"

#include "appcore/profile_store.h"
#include "app_build_config.h"

#include <cstdio>

namespace kvx {

const AppIdentity& GetAppIdentity()
{
    static const AppIdentity identity{
        {KORVEX_VERSION_MAJOR, KORVEX_VERSION_MINOR, KORVEX_VERSION_BUILD, KORVEX_PRIVATE_BUILD},
        KORVEX_BASEWORK_VERSION,
        KORVEX_VEXAN_VERSION,
        KORVEX_VANTREL_COMMON_VERSION,
    };
    return identity;
}

ProductInfo ReadProductInfo(const std::string& dataFolder)
{
    const ProfileStore file(dataFolder + "/product.ini");
    ProductInfo info;
    info.productId = file.GetString("", "Product ID");
    info.templateId = file.GetString("", "Template ID");
    info.version = file.GetString("", "Version");
    info.build = file.GetString("", "Build");
    info.languageId = file.GetString("", "Language ID");
    info.valid = !info.productId.empty() && !info.templateId.empty() && !info.version.empty() &&
                 !info.build.empty() && !info.languageId.empty();
    return info;
}

std::string BuildAppTitle(const kvx::AppVersion& version)
{
    char text[128];
    if (version.build != 0)
        std::snprintf(text, sizeof text, "%s %d.%d.%d", kvx::kProductName, version.major, version.minor, version.build);
    else
        std::snprintf(text, sizeof text, "%s %d.%d", kvx::kProductName, version.major, version.minor);
    std::string title = text;
    if (!version.privateBuild.empty()) title += "." + version.privateBuild;
    return title;
}

std::string BuildAppTitle() { return BuildAppTitle(kvx::GetAppIdentity().version); }

const char* GetProductUrlText() { return KORVEX_PRODUCT_URL "."; }

} // namespace kvx
