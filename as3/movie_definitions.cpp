#include "as3/movie_definitions.h"

#include "as3/abc_file.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace kvx {

namespace {

// The player's interfaces: no block defines them, and a block that only
// implements one may name it through a set alone.
std::string_view PlayerInterfacePackage(const std::string& name)
{
    static const std::map<std::string_view, std::string_view, std::less<>> player = {
        {"IBitmapDrawable", "flash.display"},     {"IGraphicsData", "flash.display"},
        {"IGraphicsFill", "flash.display"},       {"IGraphicsPath", "flash.display"},
        {"IGraphicsStroke", "flash.display"},     {"IEventDispatcher", "flash.events"},
        {"IDataInput", "flash.utils"},            {"IDataOutput", "flash.utils"},
        {"IExternalizable", "flash.utils"},       {"IDynamicPropertyOutput", "flash.net"},
        {"IDynamicPropertyWriter", "flash.net"},  {"ISearchableText", "flash.accessibility"},
        {"ISimpleTextSelection", "flash.accessibility"}, {"IIMEClient", "flash.text.ime"},
    };
    const auto found = player.find(name);
    return found == player.end() ? std::string_view() : found->second;
}

} // namespace

void AS3MovieDefinitions::Join(AS3AbcFile& file)
{
    const std::lock_guard lock(filesMutex_);
    files_.push_back(&file);
}

void AS3MovieDefinitions::Leave(const AS3AbcFile& file)
{
    const std::lock_guard lock(filesMutex_);
    std::erase(files_, &file);
}

void AS3MovieDefinitions::Build()
{
    const std::lock_guard lock(filesMutex_);
    for (AS3AbcFile* file : files_) {
        file->Parse(false);
        // A package-level definition is named by the package's own namespace,
        // where it is defined and wherever another block names it by its package.
        const AS3ConstantPool& pool = file->GetConstantPool();
        for (const AS3Multiname& multiname : pool.multinames) {
            if (multiname.kind != AS3Multiname::QName) continue;
            const AS3Namespace ns = pool.GetNamespace(multiname.ns);
            if (ns.kind != AS3Namespace::PackageNamespace) continue;
            const std::string& name = pool.GetString(multiname.name);
            if (!name.empty()) packagesOfNames_[name].insert(pool.GetString(ns.name));
        }
    }
}

std::string AS3MovieDefinitions::FindPackage(const std::string& name, const AS3SetPackages& packages)
{
    BuildOnce();
    if (const auto found = packagesOfNames_.find(name); found != packagesOfNames_.end()) {
        // Whichever is smaller is walked: a crafted block may name a huge set,
        // or define one name in many packages.
        const std::unordered_set<std::string>& defining = found->second;
        if (defining.size() < packages.ordered.size()) {
            size_t first = packages.ordered.size();
            for (const std::string& package : defining)
                if (const auto at = packages.positions.find(package); at != packages.positions.end())
                    first = std::min(first, at->second);
            if (first < packages.ordered.size()) return packages.ordered[first];
        } else {
            for (const std::string& package : packages.ordered)
                if (defining.contains(package)) return package;
        }
    }
    const std::string_view player = PlayerInterfacePackage(name);
    return !player.empty() && packages.positions.contains(std::string(player)) ? std::string(player) : std::string();
}

bool AS3MovieDefinitions::NamesInPackage(const std::string& package, const std::string& name)
{
    BuildOnce();
    const auto found = packagesOfNames_.find(name);
    return found != packagesOfNames_.end() && found->second.contains(package);
}

} // namespace kvx
