// The colour buttons' one-time tip: the first press on a colour button
// explains how to pick a colour from anywhere on the screen, once per user.
#pragma once

// True when the tip was due and is shown at (x, y) on the screen; it is then
// not shown again. False with the program's context tips switched off.
namespace kvx {

bool ShowColorButtonTip(int x, int y);

// Whether the next call would show it.
bool IsColorButtonTipDue();

} // namespace kvx
