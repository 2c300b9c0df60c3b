// One pending replacement of a resource of the opened movie: what replaces
// it (an image, shape or sound file, or a new text) and which record it
// replaces. Nothing changes in place: the apply driver turns a list of
// these into a new movie.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

class CSWFTag;

enum ReplaceKind : int32_t {
    ReplaceKindImage = 0,
    ReplaceKindShape = 1,  // a ".zls" shape file
    ReplaceKindSound = 2,
    ReplaceKindText = 3,
    ReplaceKindNone = 4,  // a fresh record: nothing to apply
};

// The new text of a text record and the options it is drawn with.
struct CReplaceText {
    uint8_t editable = 0;    // 1: the edit text accepts input
    uint8_t selectable = 0;
    uint8_t border = 0;
    int32_t lineType = 0;    // 0 single line, 1 multiline, 2 with word wrap, 3 password
    std::string text;        // UTF-8
    std::string fontName;    // legacy code page
    int32_t height = -1;     // pixels; twips are 20 times as many
    int32_t color = -1;      // 0xAARRGGBB
    uint8_t bold = 0;
    uint8_t italic = 0;
    int32_t alignment = 0;   // 0 left, 1 right, 2 centre, 3 justify
    int32_t textKind = 0;    // 1 static text, 2 plain edit text, 3 HTML edit text

    void CopyFrom(const CReplaceText& other) { *this = other; }
    // Empties the two strings.
    void Clear();
};

struct CReplaceRecord {
    // The record of the opened movie to replace; none adds the payload as a
    // new definition.
    const CSWFTag* target = nullptr;
    std::string path;  // the replacement file, UTF-8
    int32_t kind = ReplaceKindNone;
    CReplaceText text;
    // A shape file drawn in the character's own place (the shape edit
    // window's): not moved onto the centre of the shape it replaces.
    bool keepsPlace = false;

    // Empties the strings.
    void Clear();
};

} // namespace kvx
