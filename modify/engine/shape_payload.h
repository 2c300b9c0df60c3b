// Replacement records of ".zls" shape files.
#pragma once

#include "modify/engine/replace_payload.h"

#include <string>

class CSWFBaseParse;
struct CReplaceRecord;

// Appends the payloads of the record's shape file; false, with the reason,
// when the file cannot be used.
bool LoadShapeReplacement(const CReplaceRecord& record, const CSWFBaseParse& parse, ReplacePayloadVector& payloads,
                          std::string* error);
