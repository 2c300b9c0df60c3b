// The text rewrites of the MXML document writer: HTML text escapes, the
// XMLList declarations, and the binding markers turned into MXML binding
// syntax ('{expression}').
#pragma once

#include "web/flex/flex_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Every occurrence, left to right, without overlaps; an empty search text changes nothing.
std::string ReplaceAllText(std::string_view text, std::string_view search, std::string_view replacement);
// \t, \n, \" and \' as the characters they stand for; any other backslash stays.
std::string UnescapeHtmlText(std::string_view text);
// "<" and ">" between each pair of binding markers as "&lt;" and "&gt;".
std::string EscapeBindingText(std::string_view text);
// Each pair of markers with the character before the first and the one
// after the second becomes '{ and }' (a value "@d@x@d@" in double quotes
// becomes '{x}'); an unpaired marker with the character before it becomes '{.
std::string QuoteBindings(std::string_view text);
// Every CR not followed by LF becomes CR LF.
std::string NormalizeLineEnds(std::string_view text);

// The binding markers of every attribute value of a document the XML
// writer wrote (double-quoted values, no other text touched: element text,
// CDATA and the declaration keep any marker they hold). A value that is one
// binding becomes '{expression}' with its double quotes written plainly; a
// value with a binding among other text keeps its double quotes and gets
// braces for the markers.
std::string RewriteBindingAttributes(std::string_view document);

// The declarations as "mx:XMLList" elements on lines of their own right
// after the line of the first "<mx:" start tag; the document unchanged when
// it has none. An id is escaped as an attribute value; an XML text that is
// not a well-formed fragment is written as escaped text, so that the
// document stays well-formed.
std::string InsertXmlLists(std::string_view document, const std::vector<XmlListDecl>& lists);

} // namespace kvx
