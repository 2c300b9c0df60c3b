// Passes over the finished record tree of a parsed movie.
#pragma once

namespace kvx {

class CSWFTag;

// Makes every record directly under the root a parent of the root records
// whose ids it refers to, unless it already has a child with that id.
void LinkReferencedRecords(CSWFTag& root);

// An export whose character is placed on no timeline is loaded with the
// first frame: its "Export in first frame" becomes "true".
void MarkFirstFrameExports(CSWFTag& root);

} // namespace kvx
