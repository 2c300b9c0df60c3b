// The library item of a sprite or a button: a symbol with its linkage and
// its whole timeline, and the ActionScript 2 class file of a sprite whose
// init clip defines a class. The main timeline "Scene 1" is written the
// same way.
#pragma once

#include "xfl/xfl_object.h"

#include <string>

namespace kvx {

class zelMovieClip;

class XFLMovieClip : public XFLObject {
public:
    void Build(zelObj& object, XflContext& context) override;
    // LIBRARY/[Sprite/]name.xml (buttons too).
    bool WriteFiles(const XflContext& context, std::string& error) override;
    // Include under "symbols", itemIcon "0" for a button.
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;

    // The DOMSymbolItem's attributes and its timeline/DOMTimeline/layers;
    // returns "layers".
    XmlElement& BuildXflSymbolHeader(XmlElement& item, const XflContext& context) const;

    // ".\a\b\C" for the class a.b.C once its file is written; else empty.
    std::string classPath;

private:
    bool isButton_ = false;
};

// Appends the DOMTimeline "Scene 1" of the main timeline to "timelines".
void BuildXflMainTimeline(const zelMovieClip& timeline, XmlElement& timelines, const XflContext& context);
// Writes the ActionScript 2 class the timeline's init clip defines through
// the context's class files (which keep the reason of a failure); the
// class path, or "" when none was written.
std::string WriteXflClassSource(const zelMovieClip& timeline, const XflContext& context);

} // namespace kvx
