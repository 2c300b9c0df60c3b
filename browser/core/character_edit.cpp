#include "browser/core/character_edit.h"

#include "appcore/temp_names.h"
#include "browser/core/resource_tree.h"
#include "modify/engine/apply_replacements.h"
#include "modify/shapeedit/drawing_import.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <list>

namespace kvx {

namespace {

// The shape file holding the whole drawing as one shape; empty, with the
// reason in `error`, when it could not be made.
std::string ImportDrawing(const std::string& drawingPath, std::string& error)
{
    const std::string zls = MakeUniqueFileName({}, "~svg", "zls");
    std::vector<std::string> notes;
    if (zls.empty() || !ImportDrawingAsShape(drawingPath, zls, notes, &error)) return {};
    return zls;
}

// The one-character movie of an image frames the old picture's size: the
// replaced image shows whole in a movie of its own, which takes the
// preview's place. The preview stays when that movie cannot be made.
std::string FrameReplacedImage(const std::string& preview)
{
    CMySWFParse replaced;
    replaced.SetSourcePath(preview);
    replaced.SetSourceFileName(FileNamePart(preview));
    const CSWFTag* image = replaced.ParseFile(preview, false)
                               ? CResourceTree::FindCharacterOfKind(replaced, ResourceCategory::Image)
                               : nullptr;
    const std::string framed = image ? MakeUniqueFileName({}, kPreviewTempPrefix, "swf") : std::string();
    TwipsRect rect;
    if (framed.empty() || !replaced.ExportTagAsSwf(framed, *image, rect, true)) return preview;
    DeleteFileAnsi(preview);
    return framed;
}

} // namespace

CharacterEdit ApplyCharacterEdit(CMySWFParse& movie, const CSWFTag& character, CReplaceRecord edit)
{
    CharacterEdit result;
    if (edit.kind == ReplaceKindShape && IsWholeDrawing(edit.path)) {
        std::string why;
        const std::string zls = ImportDrawing(edit.path, why);
        if (zls.empty()) {
            result.status = CharacterEdit::Status::Failed;
            result.code = ApplyShapeUnusable;
            result.error = edit.path + ": cannot import the drawing into a shape file" + (why.empty() ? "" : ": " + why);
            return result;
        }
        edit.path = zls;
    }

    const std::string single = MakeUniqueFileName({}, "~tmp", "swf");
    TwipsRect rect;
    if (single.empty() || !movie.ExportTagAsSwf(single, character, rect, true)) return result;
    CMySWFParse alone;
    alone.SetSourcePath(single);
    alone.SetSourceFileName(FileNamePart(single));
    if (!alone.ParseFile(single, false)) {
        DeleteFileAnsi(single);
        return result;
    }
    const CSWFTag* copy = nullptr;
    for (const CSWFTag* record : alone.GetRoot()->Children())
        if (record->GetCategory() == character.GetCategory()) {
            copy = record;
            break;
        }

    result.status = CharacterEdit::Status::Failed;
    if (!copy) {
        // Nothing of the character came through: saying so beats queuing nothing.
        result.code = ApplySourceUnreadable;
        result.error = "the character could not be written alone";
        DeleteFileAnsi(single);
        return result;
    }
    edit.target = copy;
    const std::string preview = MakeUniqueFileName({}, kPreviewTempPrefix, "swf");
    std::list<CReplaceRecord> one{edit};
    ApplyReport report;
    result.code = preview.empty() ? ApplyOutputNotWritable : ApplyReplacements(alone, one, preview, &report);
    DeleteFileAnsi(single);
    result.previewPath = preview;
    if (result.code != ApplyOk) {
        result.error = report.error;
        return result;
    }
    if (edit.kind == ReplaceKindImage) result.previewPath = FrameReplacedImage(preview);
    result.status = CharacterEdit::Status::Applied;
    edit.target = &character;
    result.record = std::move(edit);
    return result;
}

} // namespace kvx
