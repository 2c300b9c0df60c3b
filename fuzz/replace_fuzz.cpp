// Any bytes taken as a movie file, opened as the program opens it and written
// again by the replacement engine: as it stands, then with every definition
// given a short new body (the first one under another code), a new tag
// without a target and two rewritten fonts before the first replaced text.
// Every static text is read as lines and given more characters and a line.
// Each movie written is read back before it replaces the output. Seed it
// with the real movies and the test movies (see README.md).
#include "scratch_movie.h"

#include "modify/engine/apply_replacements.h"
#include "modify/engine/apply_run.h"
#include "modify/engine/static_text_edit.h"
#include "modify/engine/swf_modifier.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::WriteScratchMovie(data, size);
    CMySWFParse parse;
    parse.SetSourcePath(path);
    if (!parse.ParseFile(path, false)) return 0;
    const std::string& out = fuzz::ScratchOutput();
    ApplyReplacements(parse, {}, out);

    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->tagCode != TagCode::DefineText && record->tagCode != TagCode::DefineText2) continue;
        const kvx::StaticTextLayout layout = kvx::ReadStaticTextLayout(parse, *record);
        kvx::EditStaticText(layout, layout.Text() + u"x\r\nnew");
    }

    ReplacePayloadVector payloads;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (!IsDefinitionTag(record->tagCode)) continue;
        const int32_t code = payloads.empty() ? TagCode::DefineBitsJpeg2 : ReplacePayload::kKeepTagCode;
        payloads.PushBack({record, {1, 0, uint8_t(record->tagCode)}, code});
    }
    payloads.PushBack({nullptr, {7, 0, 1, 2}, TagCode::DefineBitsJpeg2});
    ApplyRun run(parse);
    run.rewrittenFonts = {{TagCode::DefineFont2, 9, {0, 0, 1}}, {TagCode::DefineFontName, 9, {9, 0, 0, 0}}};
    CSWFModifier modifier(payloads, run);
    if (modifier.ParseFile(path, false) && modifier.AllTargetsMet()) {
        const kvx::TwipsRect& stage = modifier.GetStageRect();
        WriteModifiedSwf(out, modifier, modifier.GetFrameRate(), modifier.GetVersion(), stage.xmin, stage.xmax,
                         stage.ymin, stage.ymax, nullptr);
    }
    return 0;
}
