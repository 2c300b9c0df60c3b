/*
 * Keeps class texts in two levels, first by the block's bytes, then by class number and mode. Open
 * memos form a stack per thread through outer_, so they must close in reverse order on the thread
 * that opened them.
 */
#include "exportkit/class_text_memo.h"

#include "as3/abc_file.h"

#include <string_view>

namespace kvx {

namespace {

thread_local ClassTextMemo* tCurrent = nullptr;

std::string_view BytesOf(const AS3AbcFile& block)
{
    return {reinterpret_cast<const char*>(block.GetData()), block.GetSize()};
}

} // namespace

ClassTextMemo::ClassTextMemo(size_t maxBytes) : maxBytes_(maxBytes), outer_(tCurrent) { tCurrent = this; }

ClassTextMemo::~ClassTextMemo() { tCurrent = outer_; }

ClassTextMemo* ClassTextMemo::Current() { return tCurrent; }

ClassTextMemo::BlockTexts* ClassTextMemo::TextsOf(const AS3AbcFile& block)
{
    if (block.GetSerial() == lastSerial_) return lastTexts_;
    const auto texts = blocks_.find(BytesOf(block));
    if (texts == blocks_.end()) return nullptr;
    // Only hits are remembered. The pointer stays good because map nodes do not move and nothing
    // is erased.
    lastSerial_ = block.GetSerial();
    lastTexts_ = &texts->second;
    return lastTexts_;
}

const MemoClassText* ClassTextMemo::Find(const AS3AbcFile& block, size_t classNumber, int mode)
{
    BlockTexts* texts = TextsOf(block);
    if (!texts) return nullptr;
    const auto text = texts->find({classNumber, mode});
    return text == texts->end() ? nullptr : &text->second;
}

void ClassTextMemo::Keep(const AS3AbcFile& block, size_t classNumber, int mode, MemoClassText text)
{
    BlockTexts* texts = TextsOf(block);
    // A block's bytes are charged once, with its first text. With a limit of 100, a block of 60
    // and a text of 30 leave 10, so a text of 20 is refused.
    const size_t cost = text.text.size() + (texts ? 0 : block.GetSize());
    if (cost > maxBytes_ - bytes_) return;
    if (!texts) {
        texts = &blocks_.emplace(std::string(BytesOf(block)), BlockTexts{}).first->second;
        lastSerial_ = block.GetSerial();
        lastTexts_ = texts;
    }
    if (texts->try_emplace({classNumber, mode}, std::move(text)).second) bytes_ += cost;
}

} // namespace kvx
