#include "xfl/xfl_context.h"

#include "exportkit/export_context.h"
#include "model/library/library.h"

namespace kvx {

namespace {

constexpr uint16_t kFirstId = 1;
constexpr uint16_t kLastId = 65533;

void FindNextFreeId(XflContext& context)
{
    for (uint32_t id = kFirstId; id <= kLastId; ++id) {
        if (!context.usedIds[id]) {
            context.nextFreeId = uint16_t(id);
            return;
        }
    }
}

} // namespace

void XflContext::SetDocumentFolder(const std::string& documentName)
{
    xflFolder = rootFolder / documentName;
    libraryFolder = xflFolder / "LIBRARY";
    binFolder = xflFolder / "bin";
}

void XflContext::KeepAlive() const
{
    if (exportContext) exportContext->KeepAlive();
}

void MarkUsedCharacterIds(XflContext& context, const zelLibrary& library)
{
    for (const auto& component : library.Components()) context.usedIds[component->characterId] = true;
    for (const zelObj* entry : library.userObjects)
        if (entry) context.usedIds[entry->characterId] = true;
    FindNextFreeId(context);
}

uint16_t AllocateXflCharacterId(XflContext& context)
{
    const uint16_t id = context.nextFreeId;
    context.usedIds[id] = true;
    FindNextFreeId(context);
    return id;
}

void XflContext::Report(std::string problem) const
{
    if (problems) problems->push_back(std::move(problem));
}

void XflContext::Warn(std::string warning) const
{
    if (warnings) warnings->push_back(std::move(warning));
}

} // namespace kvx
