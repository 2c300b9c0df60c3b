// The root of a text's rich-text model: it works on the lines and the box
// of the text that owns it, measures characters with the installed fonts,
// keeps a caret and a selection on the characters they point at while
// wrapping moves them, and changes the box through undoable commands.
#pragma once

#include "model/text/invoker.h"
#include "model/text/text_format.h"
#include "model/value/rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kvx {

class CParagraph;
class CTextRun;
class zelFont;
class zelText;

// Told when the text or its box changed. This program registers none.
class CTextEditObserver {
public:
    virtual void OnChanged(int32_t what) = 0;
    virtual void OnRegionChanged() = 0;

protected:
    ~CTextEditObserver() = default;
};

// Told where the caret stands. This program registers none.
class CTextCaretObserver {
public:
    virtual void PlaceCaret(int32_t x, int32_t y, int32_t height, int32_t width, int32_t flag) = 0;

protected:
    ~CTextCaretObserver() = default;
};

// A line's alignment, spacing, margins and indent.
struct ParagraphSettings {
    int32_t alignment = 0;
    int32_t spacing = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t indent = 0;
};

class CTextEditBase : public CTEInvoker {
public:
    explicit CTextEditBase(zelText* owner);
    ~CTextEditBase() override;
    CTextEditBase(const CTextEditBase&) = delete;
    CTextEditBase& operator=(const CTextEditBase&) = delete;

    zelText* Owner() const { return owner_; }
    // The owner text's box; empty without an owner.
    Rect GetBounds() const;
    void SetBounds(const Rect& box);
    // The owner text's lines; empty without an owner.
    size_t LineCount() const;
    CParagraph* LineAt(size_t index) const;
    // The line's index among the text's lines; -1 when it is not one of them.
    int32_t IndexOfLine(const CParagraph* line) const;
    // The first line of the hard paragraph that holds the line.
    int32_t FirstLineOf(int32_t index) const;

    // The installed font's advance of the code (with the kerning of next,
    // when not 0) at the run's size, truncated; half of it for a shifted
    // baseline.
    int32_t GetCharAdvance(uint16_t code, uint16_t next, const CTextRun& run);
    // The line height and ascent of the run's font at its size.
    void GetLineMetrics(const CTextRun& run, int32_t& height, int32_t& ascent);
    // The library font of a format's face and style.
    zelFont* FontOf(const CTextFormat& format);
    // GetCharAdvance with the format's font already found.
    static int32_t MeasureWith(zelFont* font, uint16_t code, uint16_t next, const CTextFormat& format);
    // The widest single character of any line, plus 1.
    int32_t GetMinWidth() const;
    // The right edge the box needs so that the widest character of every
    // line fits its line.
    int32_t GetNeededRight() const;

    void Lock() { ++lockCount_; }
    void Unlock() { --lockCount_; }
    int32_t LockCount() const { return lockCount_; }

    // Wraps every line in order, those that wrapping creates included.
    void WrapAllLines();
    // True when the lines fit the box's height; else records a command
    // that lengthens the box to them and returns false.
    bool CheckHeight();
    // Puts the caret at the offset of the line (the index kept within the
    // lines, the offset within the line) and takes the format there.
    void SetCaret(int32_t offset, int32_t lineIndex, int32_t flag);
    void RefreshCaret(int32_t flag) { SetCaret(caret.position.offset, caret.position.line, flag); }
    // x of the offset, the line's top, x plus the advance there (none at
    // the line's end), the line's bottom; relative to the box.
    Rect GetCaretRect(int32_t offset, int32_t lineIndex) const;
    // Drops the history and puts the caret back at the start.
    void ClearHistory();

    void NotifyChanged(int32_t what);
    void NotifyRegionChanged();
    void AddObserver(CTextEditObserver* observer) { observers_.push_back(observer); }
    void SetCaretObserver(CTextCaretObserver* observer) { caretObserver_ = observer; }

    // What wrapping uses to move lines and positions. While a layout step
    // runs (a Busy scope is open), removed lines are kept until the
    // outermost step ends, so that a step still working on one finds it
    // marked as retired instead of freed.
    class BusyScope {
    public:
        explicit BusyScope(CTextEditBase& base) : base_(base) { ++base_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CTextEditBase& base_;
    };
    BusyScope Busy() { return BusyScope(*this); }
    // Inserts a line; positions on it and after it move down by one.
    void InsertLine(size_t index, std::unique_ptr<CParagraph> line);
    // Removes a line; positions after it move up by one.
    void RemoveLine(size_t index);
    // Positions on the line with an offset in [begin, end) go to the
    // other line, their offsets moved by delta.
    void MovePositions(int32_t line, int32_t begin, int32_t end, int32_t toLine, int32_t delta);
    // Counts every change of lines or runs, so that a layout step can
    // tell a wrap that changed nothing.
    void MarkChanged() { ++changes_; }
    uint64_t ChangeCount() const { return changes_; }

    struct Caret {
        TextEditPosition position;  // offset in the line, line index
        int32_t runOffset = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t height = 0;
        int32_t width = 0;
    };

    Caret caret;
    // The format at the caret.
    CTextFormat currentFormat;
    // The settings of the caret's line.
    ParagraphSettings paragraphSettings;
    CTextFormat defaultFormat{u"Times New Roman", 480, 0, 0, 0, 0, 0, {}, {}};
    ParagraphSettings defaultParagraphSettings;
    TextEditPosition selectionStart;
    TextEditPosition selectionEnd;
    int32_t caretWidthMode = 1;

private:
    zelText* owner_;
    int32_t lockCount_ = 0;
    std::vector<CTextEditObserver*> observers_;
    CTextCaretObserver* caretObserver_ = nullptr;
    int busy_ = 0;
    std::vector<std::unique_ptr<CParagraph>> retiredLines_;
    // Fonts found while busy: the library only grows meanwhile.
    std::map<std::tuple<std::u16string, bool, bool>, zelFont*> fonts_;
    const std::pair<const std::tuple<std::u16string, bool, bool>, zelFont*>* lastFont_ = nullptr;
    uint64_t changes_ = 0;
};

} // namespace kvx
