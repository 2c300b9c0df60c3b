#include "exportkit/class_text_memo.h"

#include <string_view>

namespace kvx {

namespace {

thread_local ClassTextMemo* tCurrent = nullptr;

std::string_view BytesOf(std::span<const uint8_t> block)
{
    return {reinterpret_cast<const char*>(block.data()), block.size()};
}

} // namespace

ClassTextMemo::ClassTextMemo(size_t maxBytes) : maxBytes_(maxBytes), outer_(tCurrent) { tCurrent = this; }

ClassTextMemo::~ClassTextMemo() { tCurrent = outer_; }

ClassTextMemo* ClassTextMemo::Current() { return tCurrent; }

const MemoClassText* ClassTextMemo::Find(std::span<const uint8_t> block, size_t classNumber, int mode) const
{
    const auto texts = blocks_.find(BytesOf(block));
    if (texts == blocks_.end()) return nullptr;
    const auto text = texts->second.find({classNumber, mode});
    return text == texts->second.end() ? nullptr : &text->second;
}

void ClassTextMemo::Keep(std::span<const uint8_t> block, size_t classNumber, int mode, MemoClassText text)
{
    auto texts = blocks_.find(BytesOf(block));
    const size_t cost = text.text.size() + (texts == blocks_.end() ? block.size() : 0);
    if (cost > maxBytes_ - bytes_) return;
    if (texts == blocks_.end()) texts = blocks_.emplace(std::string(BytesOf(block)), std::map<ClassKey, MemoClassText>{}).first;
    if (texts->second.try_emplace({classNumber, mode}, std::move(text)).second) bytes_ += cost;
}

} // namespace kvx
