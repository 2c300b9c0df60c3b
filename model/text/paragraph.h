// The lines of a text's rich-text model: a CParagraph is one line of runs,
// the first line of a hard paragraph or a continuation that wrapping split
// off it; a CTextRun is a stretch of characters in one format.
#pragma once

#include "model/text/text_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CParagraph;
class CTextEditBase;
class iBinStream;
class oBinStream;

class CTextRun {
public:
    CTextRun() = default;
    CTextRun(const CTextFormat& format, std::u16string text) : format(format), text(std::move(text)) {}

    size_t GetLength() const { return text.size(); }
    // The advance of a character; 0 outside the run.
    int32_t GetAdvance(size_t index) const { return index < advances.size() ? advances[index] : 0; }
    void SetLine(CParagraph* owner) { line = owner; }

    // The format; the text narrow when it is all 7-bit, else wide.
    void WriteToBinStream(oBinStream& out) const;
    bool ReadFromBinStream(iBinStream& in);

    CTextFormat format;
    std::u16string text;
    int32_t width = 0;  // the sum of the advances
    int32_t ascent = 0;
    int32_t height = 0;
    std::vector<int32_t> advances;  // one per character
    CParagraph* line = nullptr;
};

class CParagraph {
public:
    // A continuation line (newParagraph 0) has no indent of its own.
    CParagraph(CTextEditBase* owner, int32_t newParagraph, int32_t alignment, int32_t spacing, int32_t leftMargin,
               int32_t rightMargin, int32_t indent);
    virtual ~CParagraph() = default;
    CParagraph(const CParagraph&) = delete;
    CParagraph& operator=(const CParagraph&) = delete;

    // Appends the run and attaches it to this line.
    void AddRun(std::unique_ptr<CTextRun> run);
    CTextRun* GetLastRun() const { return runs.empty() ? nullptr : runs.back().get(); }
    size_t GetTextLength() const;
    // The run texts, one after another.
    std::u16string GetText() const;

    // int32 new-paragraph flag, height, ascent, top, alignment, spacing,
    // left and right margin, indent; int32 run count and the runs.
    void WriteToBinStream(oBinStream& out) const;
    // Appends the runs read.
    bool ReadFromBinStream(iBinStream& in);

    CTextEditBase* owner = nullptr;
    int32_t newParagraph = 1;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t top = 0;
    int32_t alignment = 0;  // 0 left, 1 center, 2 right
    int32_t spacing = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t indent = 0;
    std::vector<std::unique_ptr<CTextRun>> runs;
};
