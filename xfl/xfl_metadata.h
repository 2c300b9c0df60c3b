// "META-INF/metadata.xml": the XMP packet of the document with its dates,
// the product's web statement and its subjects.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace kvx {

struct ExportContext;

// The ISO 8601 date of a local time with its offset from UTC:
// 2010-03-05T09:07:03+08:00.
std::string XmpDate(const std::tm& localTime);

// The file text into `out`: byte-order mark and the one-line packet, its
// dates the context's current local time, its web statement the first field
// of the context's product text and its subjects the others. Empty when the
// product text gives no field.
void BuildXmpMetadata(const ExportContext& context, std::string& out);

} // namespace kvx
