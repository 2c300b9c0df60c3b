/*
 * Decodes message-box style bits into buttons, an icon, a default button and the answer for
 * closing. For 0x124 the lowest digit gives Yes and No, the next the question icon, and the third
 * picks index 1, the No button.
 */
#include "controls/check_message_box_style.h"

#include <algorithm>
#include <wx/defs.h>

namespace kvx {

namespace {

// Must stay in the order of BoxCommand, whose values start at 1: Button and FindBoxButton index it
// with the command minus 1.
constexpr BoxButton kButtons[] = {
    {BoxCommand::Ok, wxID_OK, 165},
    {BoxCommand::Cancel, wxID_CANCEL, 162},
    {BoxCommand::Abort, wxID_ABORT, 161},
    {BoxCommand::Retry, wxID_RETRY, 166},
    {BoxCommand::Ignore, wxID_IGNORE, 163},
    {BoxCommand::Yes, wxID_YES, 167},
    {BoxCommand::No, wxID_NO, 164},
};

const BoxButton& Button(BoxCommand command) { return kButtons[static_cast<int>(command) - 1]; }

} // namespace

const BoxButton* FindBoxButton(int command)
{
    if (command < 1 || command > static_cast<int>(std::size(kButtons))) return nullptr;
    return &kButtons[command - 1];
}

std::vector<BoxButton> BoxButtonsOf(unsigned style)
{
    switch (style & 0xF) {
    case kMbOkCancel: return {Button(BoxCommand::Ok), Button(BoxCommand::Cancel)};
    case kMbYesNoCancel: return {Button(BoxCommand::Yes), Button(BoxCommand::No), Button(BoxCommand::Cancel)};
    case kMbYesNo: return {Button(BoxCommand::Yes), Button(BoxCommand::No)};
    default: return {Button(BoxCommand::Ok)};
    }
}

BoxIcon BoxIconOf(unsigned style)
{
    switch (style & 0xF0) {
    case kMbIconHand: return BoxIcon::Hand;
    case kMbIconQuestion: return BoxIcon::Question;
    case kMbIconExclamation: return BoxIcon::Exclamation;
    case kMbIconAsterisk: return BoxIcon::Asterisk;
    default: return BoxIcon::None;
    }
}

size_t DefaultBoxButtonOf(unsigned style, size_t buttonCount)
{
    // 0x200 asks for the third button; with two buttons that falls back to index 0.
    const size_t number = (style >> 8) & 0xF;
    return number < buttonCount ? number : 0;
}

int CloseAnswerOf(const std::vector<BoxButton>& buttons)
{
    // A Yes-No box therefore answers wxID_CANCEL on closing, though neither of its buttons does,
    // and callers must expect that value.
    const bool refusable = std::any_of(buttons.begin(), buttons.end(), [](const BoxButton& b) {
        return b.command == BoxCommand::Cancel || b.command == BoxCommand::No;
    });
    return refusable ? wxID_CANCEL : wxID_OK;
}

} // namespace kvx
