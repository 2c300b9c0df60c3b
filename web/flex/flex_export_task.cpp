#include "web/flex/flex_export_task.h"

#include "as3/abc_file.h"
#include "as3/class_imports.h"
#include "as3/movie_abc_files.h"
#include "script/code_formatter.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

namespace {

constexpr std::string_view kApplicationBase = "Application";

std::string ResolveNameOfClass(const AS3ClassSource& classSource, uint32_t multiname)
{
    // The result is compared with a fixed base class name and stored as a name, so it has to be
    // bare text without formatting.
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    AS3ClassImports imports(classSource);
    return imports.ResolveTypeName(multiname);
}

} // namespace

CFlexExportTask::CFlexExportTask(std::shared_ptr<MethodStatementsProvider> provider) : provider_(std::move(provider))
{
    if (!provider_) provider_ = std::make_shared<As3MethodStatements>();
    strategy_ = std::make_unique<CBananaParse>(provider_);
    // Points at the member itself, so it stays valid when the search later replaces the vector's
    // contents, but the task must not change its address.
    strategy_->abcBlocks = &abcFiles_;
}

CFlexExportTask::~CFlexExportTask() = default;

bool CFlexExportTask::FindApplicationClass(CSWFParse& parsedMovie)
{
    return FindApplicationClass(parsedMovie, kvx::MakeAbcFiles(parsedMovie));
}

// Goes through the blocks in order and stops after the first one that holds an application class,
// leaving later blocks unparsed. cancel may be null, which means the search cannot be stopped.
bool CFlexExportTask::FindApplicationClass(CSWFParse& parsedMovie, std::vector<std::unique_ptr<AS3AbcFile>> blocks,
                                           const std::atomic<bool>* cancel)
{
    movie = &parsedMovie;
    // The blocks are kept here because applicationClass and otherClasses hold plain pointers to
    // class sources inside them.
    abcFiles_ = std::move(blocks);
    const auto stopped = [cancel] { return cancel && cancel->load(); };
    for (const auto& block : abcFiles_) {
        block->Parse(false);
        if (!block->IsFlexApplication()) continue;
        bool holdsApplication = false;
        for (const AS3ClassSource& classSource : block->GetClassSources()) {
            if (stopped()) {
                applicationClass = nullptr;
                return false;
            }
            if (!IsMxmlComponentClass(classSource)) continue;
            if (GetBaseClassName(classSource) == kApplicationBase) {
                // A later application class of the block replaces an earlier one.
                applicationClass = &classSource;
                applicationName = GetClassName(classSource);
                strategy_->applicationName = applicationName;
                holdsApplication = true;
            } else {
                otherClasses.emplace_back(&classSource, GetClassName(classSource));
            }
        }
        if (holdsApplication) break;
    }
    if (!applicationClass) parsedMovie.SetProductInfoOverride(0);
    return applicationClass != nullptr;
}

bool FindFlexApplication(CFlexExportTask& task, CSWFParse& movie)
{
    // The product info test comes first, so a movie without it is not parsed at all.
    return movie.HasProductInfo(1) && task.FindApplicationClass(movie);
}

bool CFlexExportTask::IsMxmlComponentClass(const AS3ClassSource& classSource)
{
    const AS3AbcFile* block = classSource.GetAbcFile();
    const AS3MethodInfo* constructor = block ? block->GetMethodInfo(classSource.instanceInit) : nullptr;
    if (!constructor) return false;
    const std::unique_ptr<DecompiledMethod> decompiled =
        provider_->Decompile(classSource, *constructor, GetClassName(classSource));
    return decompiled && decompiled->HasComponentDescriptor();
}

bool CFlexExportTask::ParseClass(const AS3ClassSource& classSource)
{
    return IsMxmlComponentClass(classSource) && strategy_->ParseClass(classSource);
}

bool CFlexExportTask::ScanSymbols()
{
    // False means that no movie has been set yet, not that the movie has no assets.
    if (!movie) return false;
    strategy_->ScanSymbols(*movie);
    return true;
}

std::string CFlexExportTask::GetClassName(const AS3ClassSource& classSource) const
{
    return ResolveNameOfClass(classSource, classSource.name);
}

std::string CFlexExportTask::GetBaseClassName(const AS3ClassSource& classSource) const
{
    return ResolveNameOfClass(classSource, classSource.superName);
}

void CFlexExportTask::ExportEmbeddedAssets(const std::string& folder)
{
    if (movie) strategy_->ExportEmbeddedAssets(*movie, folder);
}

} // namespace kvx
