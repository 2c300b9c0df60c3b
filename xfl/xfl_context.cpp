/*
 * Routes the output of one XFL export and hands out its character ids. Paths inside the document
 * folder go to the held entries when there are any, else to disk; SetDocumentFolder must come
 * first, because that test compares with xflFolder. MarkUsedCharacterIds must run before the first
 * AllocateXflCharacterId, since nextFreeId starts at 0, which is outside the range handed out.
 */
#include "xfl/xfl_context.h"

#include "exportkit/export_context.h"
#include "model/library/library.h"
#include "util/file_io.h"
#include "xfl/xfl_document_entries.h"

#include <optional>

namespace kvx {

namespace {

constexpr uint16_t kFirstId = 1;
constexpr uint16_t kLastId = 65533;

void FindNextFreeId(XflContext& context)
{
    // The search starts at 1 each time: with ids 1, 2 and 4 taken it picks 3.
    for (uint32_t id = kFirstId; id <= kLastId; ++id) {
        if (!context.usedIds[id]) {
            context.nextFreeId = uint16_t(id);
            return;
        }
    }
}

// The path inside the document folder, when held files go there.
std::optional<std::filesystem::path> HeldPath(const XflContext& context, const std::filesystem::path& path)
{
    if (!context.heldEntries) return std::nullopt;
    // Compares the path texts only, without touching the disk: with xflFolder "out/doc",
    // "out/doc/bin/a" gives "bin/a", while "out/b" gives "../b" and is turned away.
    std::filesystem::path inside = path.lexically_relative(context.xflFolder);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    // The document folder itself compares as "."; as an empty path it makes AddFolder add no
    // entry.
    if (inside == ".") inside.clear();
    return inside;
}

} // namespace

bool XflContext::WriteDocumentFile(const std::filesystem::path& file, std::string_view bytes) const
{
    if (const auto inside = HeldPath(*this, file); inside && !inside->empty()) {
        heldEntries->AddFile(*inside, bytes);
        return true;
    }
    return WriteStringToFile(file.string(), bytes, false);
}

bool XflContext::MakeDocumentFolder(const std::filesystem::path& folder) const
{
    if (const auto inside = HeldPath(*this, folder)) {
        heldEntries->AddFolder(*inside);
        return true;
    }
    return EnsureFolderUtf8(folder.string());
}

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
