// The MP3 encoder's about box: which LAME the program encodes with and where
// it comes from.
#pragma once

class wxWindow;

void ShowAboutLame(wxWindow* parent);
