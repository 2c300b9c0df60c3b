// What a check message box shows for the message-box style bits its callers
// pass: the buttons (bits 0-3), the icon (bits 4-7) and the default button
// (bits 8-11).
#pragma once

#include <cstddef>
#include <vector>

namespace kvx {

enum MessageBoxStyle : unsigned {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbAbortRetryIgnore = 0x2,
    kMbYesNoCancel = 0x3,
    kMbYesNo = 0x4,
    kMbRetryCancel = 0x5,
    kMbIconHand = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconExclamation = 0x30,
    kMbIconAsterisk = 0x40,
    kMbDefButton1 = 0x000,
    kMbDefButton2 = 0x100,
    kMbDefButton3 = 0x200,
};

// The commands a box answers with, numbered as the style bits count them.
enum class BoxCommand { Ok = 1, Cancel, Abort, Retry, Ignore, Yes, No };

struct BoxButton {
    BoxCommand command;
    int windowId;       // wxID_OK, wxID_CANCEL, ...
    unsigned captionId; // string table
};

// The button of a command, or null for a number outside 1 to 7.
const BoxButton* FindBoxButton(int command);

enum class BoxIcon { None, Hand, Question, Exclamation, Asterisk };

// OK-Cancel, Yes-No-Cancel and Yes-No; any other value gives OK alone.
std::vector<BoxButton> BoxButtonsOf(unsigned style);
BoxIcon BoxIconOf(unsigned style);
// The index of the default button; a number beyond the buttons gives the first.
size_t DefaultBoxButtonOf(unsigned style, size_t buttonCount);
// What closing the box answers: Cancel when it has a Cancel or a No button, else OK.
int CloseAnswerOf(const std::vector<BoxButton>& buttons);

} // namespace kvx
