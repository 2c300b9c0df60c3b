// A command's text in the string table is its description, a line feed and
// its tooltip: the status bar shows the first part, a tooltip the second.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

struct CommandText {
    std::u16string description;
    std::u16string tooltip;
};

// Split at the first line feed. A text without one is both: the element
// still says what it does when the table gives no separate tooltip.
CommandText SplitCommandText(std::u16string_view text);

// A panel's name is the label before its first "(" (the bracket and what
// follows name the keys), the blank before the bracket kept.
std::u16string TextBeforeBracket(std::u16string_view text);

// The label without its mnemonic marks ("&&" stays one "&").
std::u16string WithoutMnemonics(std::u16string_view text);

} // namespace kvx
