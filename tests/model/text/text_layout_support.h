// Texts for the layout tests: plain dynamic texts in DejaVu Sans Mono at a
// size of 1020 twips, where every character's advance is the font's own
// advance in 1/1020 units and boxes are given in columns of characters.
#pragma once

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace test {

class MonoTexts : public ::testing::Test {
protected:
    static constexpr int32_t kSize = 1020;
    // The box's inner margins: wrap width = right - left - 79.
    static constexpr int32_t kMargins = 79;

    void SetUp() override
    {
        mono_ = zelDataKeeper::Instance().Library().GetOrCreateFont("DejaVu Sans Mono", false, false);
        advance_ = mono_->GetAdvance('a', 0);
        ASSERT_GT(advance_, 0);
        ASSERT_EQ(mono_->GetAdvance('a', 'b'), advance_) << "the wrapping cases count on no kerning";
    }

    // A plain dynamic text whose box holds `columns` characters a line and
    // is tall enough for many lines.
    zelText& Text(std::u16string initialText, int32_t columns)
    {
        zelText& text = *texts_.emplace_back(std::make_unique<zelText>());
        text.kind = zelText::kDynamic;
        text.dynaInfo.SetHasFont(true);
        text.dynaInfo.font = mono_;
        text.dynaInfo.fontHeight = kSize;
        text.dynaInfo.initialText = std::move(initialText);
        text.bounds.Set(0, 0, Right(columns), 1000000);
        return text;
    }
    int32_t Right(int32_t columns) const { return kMargins + columns * advance_; }

public:
    static std::vector<std::u16string> Lines(const zelText& text)
    {
        std::vector<std::u16string> lines;
        for (const auto& line : text.paragraphs) lines.push_back(line->GetText());
        return lines;
    }
    static std::vector<int32_t> FirstLineFlags(const zelText& text)
    {
        std::vector<int32_t> flags;
        for (const auto& line : text.paragraphs) flags.push_back(line->newParagraph);
        return flags;
    }

protected:
    // Records a box change of the text's right edge (as wrapping does).
    static void ChangeRight(zelText& text, int32_t right)
    {
        const Rect box = text.textBounds;
        text.editBase.Record(
            std::make_unique<CTECommand_ChangeRegion>(text.editBase, box.left, box.top, right, box.bottom));
    }

    ModelRun run_;
    zelFont* mono_ = nullptr;
    int32_t advance_ = 0;
    std::vector<std::unique_ptr<zelText>> texts_;
};

} // namespace test

} // namespace kvx
