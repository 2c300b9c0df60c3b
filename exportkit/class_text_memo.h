// Class file texts kept between exports of one movie. A run that exports a
// movie several times in a row (FLA, XFL, zipped XFL, class files) opens a
// memo around them, and each class is decompiled once instead of once per
// export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace kvx {

class AS3AbcFile;

// A class's text in one output mode and the method bodies it holds.
struct MemoClassText {
    std::string text;
    uint64_t bodies = 0;
};

// While one is open on a thread, As3ClassFileText on that thread keeps what
// it makes and gives the same text again for the class of the same number
// in a block of the same bytes, in the same mode. Memos nest; the innermost
// keeps the texts, until it closes. It keeps no more texts once they and
// their blocks' bytes would pass maxBytes.
class ClassTextMemo {
public:
    static constexpr size_t kMaxBytes = size_t(256) << 20;

    explicit ClassTextMemo(size_t maxBytes = kMaxBytes);
    ~ClassTextMemo();
    ClassTextMemo(const ClassTextMemo&) = delete;
    ClassTextMemo& operator=(const ClassTextMemo&) = delete;

    // The memo open on this thread, or null.
    static ClassTextMemo* Current();

    // The text kept for the class of the block, or null.
    const MemoClassText* Find(const AS3AbcFile& block, size_t classNumber, int mode);
    // Keeps the text unless the memo is full.
    void Keep(const AS3AbcFile& block, size_t classNumber, int mode, MemoClassText text);

private:
    using ClassKey = std::pair<size_t, int>;  // class number, mode
    using BlockTexts = std::map<ClassKey, MemoClassText>;

    // The texts of a block of the same bytes, or null. The last block asked
    // for is known by its serial, without comparing its bytes again: a
    // block of a megabyte has hundreds of classes.
    BlockTexts* TextsOf(const AS3AbcFile& block);

    std::map<std::string, BlockTexts, std::less<>> blocks_;
    uint64_t lastSerial_ = 0;
    BlockTexts* lastTexts_ = nullptr;
    size_t maxBytes_;
    size_t bytes_ = 0;
    ClassTextMemo* outer_;
};

} // namespace kvx
