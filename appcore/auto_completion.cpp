#include "appcore/auto_completion.h"

namespace kvx {

void AutoCompletion::KeepText(const std::string& text, long from, long to)
{
    box_.SetEditText(text);
    box_.SetEditSelection(from, to);
}

void AutoCompletion::OnTextChanged()
{
    if (!enabled_ || box_.EntryCount() == 0) return;
    const std::string text = box_.EditText();
    long from = 0, to = 0;
    box_.GetEditSelection(from, to);
    int match = box_.FindExact(text);
    if (match < 0) match = box_.FindPrefix(text);
    box_.HoldDrawing(true);
    if (!box_.IsDropped()) box_.ShowDropDown(true);
    if (box_.CurrentEntry() != match) box_.SetCurrentEntry(match);
    KeepText(text, from, to);
    box_.HoldDrawing(false);
}

void AutoCompletion::OnDropDown()
{
    if (enabled_) {
        restore_ = false;
        savedText_.clear();
    }
    if (box_.EntryCount() == 0) box_.CloseDropDownLater();
}

void AutoCompletion::OnSelectionCancelled()
{
    if (!enabled_) return;
    restore_ = true;
    savedText_ = box_.EditText();
}

void AutoCompletion::OnCloseUp()
{
    // The flag stays: a later close-up without a new drop-down puts the same text back.
    if (!enabled_ || !restore_) return;
    box_.SetCurrentEntry(-1);
    box_.SetEditText(savedText_);
    box_.SetEditSelection(0, -1);
}

bool AutoCompletion::OnEnter()
{
    if (!box_.IsDropped()) return false;
    const std::string text = box_.EditText();
    long from = 0, to = 0;
    box_.GetEditSelection(from, to);
    box_.HoldDrawing(true);
    box_.ShowDropDown(false);
    KeepText(text, from, to);
    box_.HoldDrawing(false);
    return true;
}

bool AutoCompletion::OnUpOrDown()
{
    if (!box_.IsDropped() || box_.EntryCount() != 1 || box_.CurrentEntry() != 0) return false;
    const std::string text = box_.EntryText(0);
    box_.SetEditText(text);
    box_.SetEditSelection(0, -1);
    return true;
}

} // namespace kvx
