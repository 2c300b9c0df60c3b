/*
 * Builds the Flex context of the current movie on request and caches one at a time. A cached
 * context is reused while its path matches the movie's and the file still exists; otherwise it is
 * freed and the finder runs again, so a pointer from an earlier call may be dead after the next.
 */
#include "browser/core/flex_export_context.h"

#include "browser/core/current_movie.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <filesystem>
#include <memory>

namespace kvx {

namespace {

kvx::ApplicationClassFinder& Finder()
{
    static kvx::ApplicationClassFinder finder;
    return finder;
}

std::unique_ptr<kvx::FlexExportContext>& Cached()
{
    static std::unique_ptr<kvx::FlexExportContext> context;
    return context;
}

bool FileExists(const std::string& path)
{
    const auto native = NativeUtf8(path);
    std::error_code ec;
    return native && std::filesystem::is_regular_file(*native, ec);
}

} // namespace

void SetApplicationClassFinder(ApplicationClassFinder finder)
{
    Finder() = std::move(finder);
    // The cached classes came from the previous finder, so the next request must search again.
    FreeFlexExportContext();
}

const kvx::FlexExportContext* GetFlexExportContext()
{
    CMySWFParse* movie = GetSwfParser();
    if (!movie->HasProductInfo(1)) return nullptr;
    auto& cached = Cached();
    if (cached && FileExists(cached->path) && cached->path == movie->GetSourcePath()) return cached.get();

    FreeFlexExportContext();
    // Without a finder, or when it finds nothing, the cache stays empty and the next request tries
    // again.
    std::optional<kvx::FlexClasses> classes = Finder() ? Finder()(*movie) : std::nullopt;
    if (!classes) return nullptr;
    cached = std::make_unique<kvx::FlexExportContext>();
    cached->path = movie->GetSourcePath();
    cached->classes = std::move(*classes);
    return cached.get();
}

void FreeFlexExportContext() { Cached().reset(); }

} // namespace kvx
