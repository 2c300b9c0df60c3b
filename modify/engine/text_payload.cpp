#include "modify/engine/text_payload.h"

#include "modify/engine/apply_run.h"
#include "modify/engine/replace_record.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

namespace {

constexpr int32_t kStaticText = 1;
constexpr int32_t kPlainEditText = 2;
constexpr int32_t kHtmlEditText = 3;

} // namespace

void LoadTextReplacement(const CSWFBaseParse&, const CReplaceRecord& record, ReplacePayloadVector&, ApplyRun& run)
{
    const CSWFTag* target = record.target;
    if (!target) return;
    const int32_t kind = record.text.textKind;
    const uint16_t code = target->tagCode;
    const bool staticText = kind == kStaticText && (code == TagCode::DefineText || code == TagCode::DefineText2);
    const bool editText = (kind == kPlainEditText || kind == kHtmlEditText) && code == TagCode::DefineEditText;
    if (!staticText && !editText) return;
    // The text rewriters come with the text and font work, and are given the
    // run's text provider; until then the record is named, never dropped
    // unseen.
    run.notes.push_back(target->FormatLabel(true, false) +
                        ": the new text was not applied: texts cannot be rewritten yet");
}
