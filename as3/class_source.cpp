#include "as3/class_source.h"

#include "as3/abc_file.h"

namespace {

template <typename Compute>
std::string Cached(std::string& cache, Compute compute)
{
    if (cache.empty()) cache = compute();
    return cache;
}

} // namespace

std::string AS3ClassSource::GetName() const
{
    if (!abcFile_) return {};
    return Cached(shortName_, [&] { return abcFile_->GetConstantPool().GetMultinameName(name); });
}

std::string AS3ClassSource::GetFullName() const
{
    if (!abcFile_) return {};
    return Cached(fullName_, [&] { return abcFile_->GetConstantPool().GetMultinameText(name); });
}

std::string AS3ClassSource::GetPackageName() const
{
    if (!abcFile_) return {};
    return Cached(packageName_, [&] { return abcFile_->GetConstantPool().GetMultinameNamespace(name); });
}
