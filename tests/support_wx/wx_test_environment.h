// What every test of this program finds: wxWidgets started on the display,
// HOME and the XDG folders in a scratch folder, and French as the language,
// from a catalogue in a scratch data folder.
#pragma once

namespace kvx {

namespace test {

// The texts of the French test file.
inline constexpr char16_t kFrenchFile[] =
    u"\"Save &As...\"=\"Enregistrer &sous...\"\r\n"
    u"\"Korvex\"=\"Korvex FR\"\r\n"
    u"\"General\"=\"Général\"\r\n"
    u"\"Advanced\"=\"Avancé\"\r\n"
    u"\"Options\"=\"Choix\"\r\n"
    u"\"Cancel\"=\"Annuler\"\r\n"
    u"\"&File\"=\"&Fichier\"\r\n"
    u"\"Recent\"=\"Récents\"\r\n"
    u"\"&Copy\"=\"&Copier\"\r\n"
    u"\"Failed to open \\\"%s\\\"\\nThe file does not exist or is not accessible.\"=\"Echec: %d\"\r\n";

} // namespace test

} // namespace kvx
