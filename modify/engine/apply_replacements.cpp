/*
 * Loads the pending records into payloads, then has a modifier read the movie's file again with
 * those payloads and writes the outcome to the output path. Loading finishes before the source is
 * opened, and writing comes last, so a record that fails ends the call before the output path is
 * used. One ApplyRun serves the loaders, the id assignment and the modifier, which is how they
 * agree on the ids in use.
 */
#include "modify/engine/apply_replacements.h"

#include "model/object/data_keeper.h"
#include "modify/engine/apply_run.h"
#include "modify/engine/image_payload.h"
#include "modify/engine/shape_payload.h"
#include "modify/engine/sound_payload.h"
#include "modify/engine/swf_modifier.h"
#include "modify/engine/text_payload.h"
#include "swf/parse/tag_table.h"
#include "util/temp_folder.h"

namespace kvx {

namespace {

// Hands the code back, so a caller can record the reason and return in one statement. The report
// is optional and the text is dropped without it.
int32_t Failed(ApplyReport* report, int32_t code, std::string text)
{
    if (report) report->error = std::move(text);
    return code;
}

// Payloads without a target become new definitions: each takes an id that is
// free in the opened movie in place of the one its encoder gave it.
void GiveNewIds(ReplacePayloadVector& payloads, size_t from, ApplyRun& run)
{
    for (size_t i = from; i < payloads.size(); ++i) {
        ReplacePayload& payload = payloads[i];
        // The first two bytes are an id only in a definition, so other tags must not be written
        // to. A payload with keepsId is referred to by others under its present id, and a new one
        // would break that link.
        if (payload.target || payload.keepsId || payload.body.size() < 2 ||
            !IsDefinitionTag(uint16_t(payload.tagCode)))
            continue;
        const uint16_t id = run.NewCharacterId();
        // Low byte first, as SWF stores 16-bit values: id 300 (0x012C) becomes 2C 01.
        payload.body[0] = uint8_t(id);
        payload.body[1] = uint8_t(id >> 8);
    }
}

// The record's payloads; the failure code and reason when its file cannot be used.
int32_t LoadRecord(const CSWFBaseParse& parse, const CReplaceRecord& record, ReplacePayloadVector& payloads,
                   ApplyRun& run, std::string& why)
{
    switch (record.kind) {
    case ReplaceKindImage:
        return LoadImageReplacement(payloads, record, parse.GetVersion(), &why) ? ApplyOk : ApplyImageUnusable;
    case ReplaceKindShape:
        return LoadShapeReplacement(record, parse, payloads, run, &why) ? ApplyOk : ApplyShapeUnusable;
    case ReplaceKindSound: return LoadSoundReplacement(record, payloads, &why) ? ApplyOk : ApplySoundUnusable;
    case ReplaceKindText: LoadTextReplacement(parse, record, payloads, run); return ApplyOk;
    // A record of no kind adds no payload and counts as applied.
    default: return ApplyOk;
    }
}

} // namespace

int32_t ApplyReplacements(const CSWFBaseParse& parse, const std::list<CReplaceRecord>& records,
                          const std::string& outputPath, ApplyReport* report)
{
    // Shape and text payloads build model objects of their own.
    ModelRun modelRun;
    ApplyRun run(parse);
    ReplacePayloadVector payloads;
    for (const CReplaceRecord& listed : records) {
        const CReplaceRecord record = listed;
        // One record may append several payloads, such as a shape and its images; this marks where
        // its own begin, so earlier ones are not numbered again.
        const size_t before = payloads.size();
        std::string why;
        if (const int32_t code = LoadRecord(parse, record, payloads, run, why); code != ApplyOk)
            return Failed(report, code, record.path + ": " + why);
        GiveNewIds(payloads, before, run);
    }
    // Copied before the movie is read, so the caller has the loaders' notes even when a later step
    // fails.
    if (report) report->notes = run.notes;

    const std::string& source = parse.GetSourcePath();
    if (source.empty()) return Failed(report, ApplySourceUnreadable, "the movie was not opened from a file");
    CSWFModifier modifier(payloads, run);
    modifier.SetSourceFileName(parse.GetSourceFileName());
    const bool read = modifier.ParseFile(source, false) && modifier.AllTargetsMet();
    if (!read) {
        // Without a fault of its own the modifier gives no FaultText, so the reason comes from the
        // load error.
        switch (modifier.GetFault()) {
        case CSWFModifier::Fault::SourceChanged:
            return Failed(report, ApplySourceChanged, source + ": " + modifier.FaultText());
        case CSWFModifier::Fault::SourceDamaged:
            return Failed(report, ApplySourceUnreadable, source + ": " + modifier.FaultText());
        case CSWFModifier::Fault::None:
            return Failed(report, ApplySourceUnreadable, source + ": " + modifier.GetLoadError());
        }
    }
    const kvx::TwipsRect& stage = modifier.GetStageRect();
    std::string why;
    if (!WriteModifiedSwf(outputPath, modifier, modifier.GetFrameRate(), modifier.GetVersion(), stage.xmin,
                          stage.xmax, stage.ymin, stage.ymax, &why))
        return Failed(report, ApplyOutputNotWritable, outputPath + ": " + why);
    return ApplyOk;
}

std::string MakeReplacementTempPath(bool preview)
{
    const std::string& folder = kvx::PrivateTempFolder();
    // No folder means no file is tried, and the empty path tells the caller so.
    if (folder.empty()) return {};
    return kvx::CreateTempFile(folder, preview ? kPreviewTempPrefix : kReplaceTempPrefix, ".swf");
}

} // namespace kvx
