/*
 * Empties a replacement's strings, leaving its options, kind and target alone.
 */
#include "modify/engine/replace_record.h"

namespace kvx {

void CReplaceText::Clear()
{
    text.clear();
    fontName.clear();
}

void CReplaceRecord::Clear()
{
    path.clear();
    text.Clear();
}

} // namespace kvx
