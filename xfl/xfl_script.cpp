/*
 * Joins up to two action scripts and adds them to the parent as one script element. Shorter text
 * is embedded; text of kXflIncludeScriptBytes or more goes to a separate file that the element
 * includes.
 */
#include "xfl/xfl_script.h"

#include "exportkit/script_file_names.h"
#include "exportkit/xml_element.h"
#include "model/action/zel_action.h"
#include "xfl/xfl_context.h"

#include <string>

namespace kvx {

void BuildXflFrameScript(const zelAction* first, const zelAction* second, XmlElement& parent,
                         const XflContext& context)
{
    std::string text;
    // The second script goes before the first, with nothing put between them.
    if (second) text += second->scriptText;
    if (first) text += first->scriptText;
    if (text.empty()) return;
    if (text.size() < kXflIncludeScriptBytes) {
        parent.AddElement("Actionscript").AddElement("script").AddCData(text);
        return;
    }
    std::string error;
    const std::string name = WriteScriptIncludeFile(context.rootFolder.string(), "xfl", text, error);
    // Checked before any element is added, so a failed write leaves the parent unchanged.
    if (name.empty()) {
        context.Report("a script of " + std::to_string(text.size()) + " bytes is left out: " + error);
        return;
    }
    parent.AddElement("Actionscript").AddElement("script").AddCData("#include \"" + name + "\"\r\n");
}

} // namespace kvx
