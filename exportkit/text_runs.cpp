#include "exportkit/text_runs.h"

#include "model/text/paragraph.h"
#include "model/text/text.h"

namespace kvx {

std::vector<TextRunPiece> CollectTextRuns(zelText& text)
{
    text.PrepareLayout();
    std::vector<TextRunPiece> pieces;
    const auto& lines = text.paragraphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CParagraph& line = *lines[i];
        // A line that a paragraph break ends is followed by a line that starts a paragraph.
        const bool endsWithBreak = i + 1 < lines.size() && lines[i + 1]->newParagraph;
        for (size_t r = 0; r < line.runs.size(); ++r) {
            TextRunPiece piece{&line.runs[r]->format, &line, line.runs[r]->text};
            if (endsWithBreak && r + 1 == line.runs.size()) piece.text += u'\r';
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

} // namespace kvx
