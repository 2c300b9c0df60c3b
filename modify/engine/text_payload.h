// Replacement records of new texts: a static text becomes a DefineText2, an
// edit text a DefineEditText, each at most one payload. A text that does not
// fit its target adds nothing.
#pragma once

#include "modify/engine/replace_payload.h"

namespace kvx {

class ApplyRun;
class CSWFBaseParse;
struct CReplaceRecord;

void LoadTextReplacement(const CSWFBaseParse& parse, const CReplaceRecord& record, ReplacePayloadVector& payloads,
                         ApplyRun& run);

} // namespace kvx
