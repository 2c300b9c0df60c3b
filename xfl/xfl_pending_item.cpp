/*
 * Gives an item its default library name, leaves xml empty and reports success without writing.
 */
#include "xfl/xfl_pending_item.h"

#include "xfl/xfl_names.h"

namespace kvx {

void XflPendingItem::Build(zelObj& object, XflContext&)
{
    modelObject = &object;
    name = MakeXflItemName(object);
}

bool XflPendingItem::WriteFiles(const XflContext&, std::string&) { return true; }

} // namespace kvx
