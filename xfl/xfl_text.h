// Texts: a static text becomes a graphic symbol of the library holding one
// DOMStaticText; the frame writer puts dynamic and input texts on the stage
// with the same element writer.
#pragma once

#include "xfl/xfl_object.h"

#include <string_view>

namespace kvx {

class zelMatrix;
class zelText;

class XFLText : public XFLObject {
public:
    void Build(zelObj& object, XflContext& context) override;
    // LIBRARY/text N.xml, in "Text" when the library is sorted into folders.
    bool WriteFiles(const XflContext& context, std::string& error) override;
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;
};

// The one-layer timeline of a text symbol; returns its elements.
XmlElement& BuildXflTextTimeline(XmlElement& symbolItem, std::string_view name);
// The text's DOMStaticText, DOMDynamicText (read-only) or DOMInputText. The
// name and matrix are those of a placed dynamic or input text; the text's
// own matrix serves when none is given. A text without lines is laid out first.
void BuildXflTextElement(zelText& text, XmlElement& parent, std::string_view instanceName,
                         const zelMatrix* matrix);
// One DOMTextRun per run of every line: tabs are kept, other control
// characters left out of the run's characters (XML cannot hold them).
void BuildXflTextRuns(XmlElement& textRuns, zelText& text);

} // namespace kvx
