#include "modify/engine/replace_record.h"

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
