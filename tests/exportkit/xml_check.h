// Reads the exporters' XML back with xmllint, an independent parser.
#pragma once

#include <string>

namespace kvx {

namespace test {

// Empty when xmllint accepts the text as a well-formed document; else its complaint.
std::string XmlWellFormedProblem(const std::string& text);
// What xmllint finds at the XPath expression (string(...) gives a text).
std::string XmlXPath(const std::string& text, const std::string& expression);

} // namespace test

} // namespace kvx
