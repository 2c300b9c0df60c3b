// Replacement records of ".zls" shape files: the file's images become new
// definitions with fresh ids, and its shape, rebuilt so that its centre
// falls on the centre of the shape it replaces, becomes the target's body.
#pragma once

#include "modify/engine/replace_payload.h"

#include <span>
#include <string>

namespace kvx {

class ApplyRun;
class CSWFBaseParse;
class zelShapeParser;
struct CReplaceRecord;

// Appends one payload per tag of the record's shape file; false, with the
// reason, when the file cannot be used (not a ".zls" path, unreadable or
// damaged, no shape in it, or no ids left for its images).
bool LoadShapeReplacement(const CReplaceRecord& record, const CSWFBaseParse& parse, ReplacePayloadVector& payloads,
                          ApplyRun& run, std::string* error);

// The payload of the new shape tag (header included), parsed with the
// image-aware parser and, when `centre`, moved onto the centre of the
// payload's target; a payload without a target keeps the shape where it is.
// False when the tag is no shape the engine can write.
bool FitShapeToTarget(const CSWFBaseParse& parse, std::span<const uint8_t> shapeTag, zelShapeParser& parser,
                      ReplacePayload& payload, bool centre = true);

} // namespace kvx
