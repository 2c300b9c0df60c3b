/*
 * Makes the library and media folders, then lets each item write its files in list order,
 * collecting failures instead of stopping at the first.
 */
#include "xfl/xfl_item_list.h"

#include "xfl/xfl_context.h"

namespace kvx {

bool XflItemList::WriteAll(const XflContext& context, std::vector<std::string>& failures) const
{
    // The list may already hold lines from the caller, so success means that this call added none.
    const size_t before = failures.size();
    for (const auto& folder : {context.libraryFolder, context.binFolder})
        if (!context.MakeDocumentFolder(folder)) failures.push_back("cannot make the folder " + folder.string());
    for (const auto& object : objects) {
        context.KeepAlive();
        std::string error;
        if (!object->WriteFiles(context, error)) failures.push_back(error);
    }
    return failures.size() == before;
}

} // namespace kvx
