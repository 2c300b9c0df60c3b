// A text's runs as the authoring documents (FLA and XFL) store them: every
// run of every line in order, with its format and its line.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class CParagraph;
class CTextFormat;
class zelText;

struct TextRunPiece {
    const CTextFormat* format;
    const CParagraph* line;
    // The run's characters; a paragraph's last run carries the CR that ends it.
    std::u16string text;
};

// Lays the text out first when it has no lines yet (a text read from a
// movie has none until then).
std::vector<TextRunPiece> CollectTextRuns(zelText& text);

} // namespace kvx
