// The driver's two passes over the library's components.
#include "exportkit/as2_class_scripts.h"
#include "exportkit/class_files.h"
#include "exportkit/export_context.h"
#include "fla/compound_file.h"
#include "fla/export_core.h"
#include "fla/stream_writers.h"
#include "model/action/zel_action.h"
#include "model/image/image.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"

namespace kvx {

namespace {

constexpr uint8_t kFontItemSize = 240;
// With kPassRange this spans 50 to 100, the part of the progress that Run leaves to the second
// pass.
constexpr int kPassStart = 50;
constexpr int kPassRange = 50;

// Flags are built for linked components only: 1 as the base, 2 for a class name, 4 for export in
// the first frame, so a linked component with both has 7. Export states other than linked and
// imported leave the kind at its default, which the font branch of WriteComponent relies on to
// skip a font.
CFlaLinkage LinkageOf(const zelObj& component, bool withImportUrl)
{
    CFlaLinkage linkage;
    if (component.exportState == ExportLinked || component.exportState == ExportImported)
        linkage.kind = component.exportState;
    if (linkage.kind == ExportLinked)
        linkage.flags = uint8_t(1 + (component.exportInFirstFrame ? 4 : 0) + (component.className.empty() ? 0 : 2));
    linkage.identifier = component.linkageName;
    linkage.className = component.className;
    if (withImportUrl) linkage.importUrl = component.importSource;
    return linkage;
}

// 0 JPEG; PNG data is 2 when it came from a JPEG with an alpha plane, else 1.
uint8_t BitmapKind(const zelImage& image)
{
    if (image.format != ImageFormatPng) return 0;
    return image.sourceFormat == ImageFormatJpeg ? 2 : 1;
}

// A bold italic Arial gives "Arial_Bold_Italic", so the styles of one font get separate folders.
std::string FontFolderName(const zelFont& font)
{
    return font.GetFontName() + (font.bold ? "_Bold" : "") + (font.italic ? "_Italic" : "");
}

// Null for components without a timeline; callers have to test for it.
const zelMovieClip* TimelineOf(const zelObj& component)
{
    if (component.IsType(GObjSprite)) return &static_cast<const zelSprite&>(component).Timeline();
    if (component.IsType(GObjButton)) return &static_cast<const zelButton&>(component).States();
    return nullptr;
}

// The parameters that the actions of the sprite's first placement assign:
// on the root timeline, else in the first later sprite or button placing it.
std::vector<std::unique_ptr<CFlaComponentParam>> SpriteComponentParams(const zelSprite& sprite, size_t index,
                                                                       const std::vector<zelObj*>& components,
                                                                       const zelSprite& root)
{
    std::vector<zelInstanceRecord> found;
    // A placement on the root settles the search even if it has no actions: the result is then
    // empty and the library is not looked at.
    if (root.Timeline().FindInstancesOf(&sprite, found)) {
        const zelAction* actions = found.front().key->clipActions.get();
        return actions ? CollectComponentParams(*actions) : std::vector<std::unique_ptr<CFlaComponentParam>>{};
    }
    // Here a placement without actions does not end the search; the next timeline is tried. Only
    // the first record found in each timeline counts, and the list is emptied before each lookup
    // so that no older record stays in front.
    for (size_t k = index + 1; k < components.size(); ++k) {
        const zelMovieClip* timeline = TimelineOf(*components[k]);
        found.clear();
        if (!timeline || !timeline->FindInstancesOf(&sprite, found)) continue;
        if (const zelAction* actions = found.front().key->clipActions.get()) return CollectComponentParams(*actions);
    }
    return {};
}

} // namespace

// Changes the components in place, ahead of all stream writing. A stop breaks off the loop and
// leaves the rest with their old numbers; Run's stop check keeps such a document from being saved.
void CFLAExportCore::FirstPass(const std::vector<zelObj*>& components, CFlaCompoundFile& document)
{
    uint16_t id = 1;
    for (zelObj* component : components) {
        context_.KeepAlive();
        if (context_.StopRequested()) break;
        if (component->IsType(GObjText)) {
            // Room for the authoring tool's wider text rendering.
            Rect& bounds = component->bounds;
            // Widens the box by a tenth of its width to the right: left 100 and right 2100 give
            // 2300. The 64-bit arithmetic keeps the width from overflowing when the edges lie far
            // apart.
            bounds.right = int32_t(int64_t(bounds.right) + (int64_t(bounds.right) - bounds.left) / 10);
        } else if (component->IsType(GObjSprite)) {
            static_cast<zelSprite&>(*component).Timeline().AnalyseFrameClips();
        } else if (component->IsType(GObjFont)) {
            const auto& font = static_cast<const zelFont&>(*component);
            // Fonts without a code table get no folder. The linkage is not asked here, so a font
            // that the second pass leaves out can still have one.
            if (options.createLibraryFolders && !font.CodeTable().empty())
                document.Contents().AddFolder(FontFolderName(font));
        }
        // Each component takes a number whether or not it ends up in the document, so the one at
        // index i has i + 1 and skipped components leave gaps.
        component->characterId = id++;
    }
}

// False means only that a component could not be written or added, with the reason in error_.
// After a stop or cancel it returns true, and the caller has to ask the context which of them
// happened.
bool CFLAExportCore::SecondPass(const std::vector<zelObj*>& components, zelSprite& root, CFlaCompoundFile& document,
                                ClassFileWriter& classes)
{
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        if (context_.StopRequested()) break;
        context_.KeepAlive();
        if (!WriteComponent(*components[i], i, components, root, document, classes)) return false;
        // Counts finished components: after the second of four, 50 * 2 / 4 = 25 is added to 50 and
        // 75 is reported. The division is never by zero, as the loop body needs at least one
        // component.
        context_.Progress(1, kPassStart + int(unsigned(kPassRange * (i + 1)) / unsigned(count)));
        if (context_.Cancelled()) break;
    }
    return true;
}

// Picks the writer by component type, then hands the bytes to the document under the number from
// FirstPass. True also covers components that are deliberately left out: ActionScript 2 class
// sprites, text that is not static, sounds without media, fonts without linkage and types with no
// branch here.
bool CFLAExportCore::WriteComponent(zelObj& component, size_t index, const std::vector<zelObj*>& components,
                                    zelSprite& root, CFlaCompoundFile& document, ClassFileWriter& classes)
{
    // A new buffer for each component keeps the bytes, errors and warnings of one from reaching
    // the next.
    CFlaStreamBuffer buffer;
    SetStreamScriptFolder(buffer, outputFolder_);
    auto stream = std::make_unique<CFlaStreamData>();
    const uint16_t id = component.characterId;
    // A stream its writer could not finish never goes into the document.
    const auto take = [&](bool written) {
        // Both signs of failure are tested, because a writer can return true although its stream
        // has failed. The stream's own error is appended only if there is one.
        if (!written || buffer.stream.Failed()) {
            error_ = "the " + ObjectTypeName(component.Type()) + " \"" + component.name + "\" (id " +
                     std::to_string(id) + ") cannot be written" +
                     (buffer.stream.Failed() ? ": " + buffer.stream.Error() : std::string());
            return false;
        }
        stream->data = buffer.stream.TakeBytes();
        warnings_.insert(warnings_.end(), buffer.warnings.begin(), buffer.warnings.end());
        return true;
    };
    // Turns a refusal by the document into this object's error, which Run passes on through its
    // result.
    const auto added = [&](bool ok) {
        if (!ok) error_ = document.Error();
        return ok;
    };

    if (component.IsType(GObjShape)) {
        if (!take(WriteShapeSymbolStream(buffer, static_cast<const zelShape&>(component)))) return false;
        return added(document.AddSymbol(std::move(stream), id, {}, SymbolGraphic, component.name,
                                        LinkageOf(component, true), {}));
    }
    if (component.IsType(GObjImage)) {
        const auto& image = static_cast<const zelImage&>(component);
        if (!take(WriteMediaBits(buffer, image))) return false;
        return added(document.AddBitmapMedia(std::move(stream), id, BitmapKind(image), component.name,
                                             LinkageOf(component, false)));
    }
    if (component.IsType(GObjSprite)) {
        const auto& sprite = static_cast<const zelSprite&>(component);
        // Such a sprite only carries class code: its script goes to a class file, and no symbol is
        // added for it.
        if (const zelAction* as2Class = As2ClassActionsOf(sprite)) {
            classes.WriteAs2Class(as2Class->GetClassName(), as2Class->scriptText);
            return true;
        }
        auto params = SpriteComponentParams(sprite, index, components, root);
        if (!take(WriteSymbolTimelineStream(buffer, sprite.Timeline()))) return false;
        return added(document.AddSymbol(std::move(stream), id, {}, SymbolMovieClip, component.name,
                                        LinkageOf(component, true), std::move(params)));
    }
    if (component.IsType(GObjButton)) {
        if (!take(WriteSymbolTimelineStream(buffer, static_cast<const zelButton&>(component).States()))) return false;
        return added(document.AddSymbol(std::move(stream), id, {}, SymbolButton, component.name,
                                        LinkageOf(component, true), {}));
    }
    if (component.IsType(GObjText)) {
        if (static_cast<const zelText&>(component).kind != zelText::kStatic) return true;
        // The text goes through a one-frame clip so that its text record is written.
        zelMovieClip clip;
        auto layer = std::make_unique<zelLayer>("Layer 1", 1);
        // The new layer has to bring a frame clip of its own, since front() is used without a
        // check. The key is given the component's address, and the clip lives only until this
        // branch returns.
        layer->FrameClips().front()->AddCharacterKey(&component, zelMatrix(), zelCxform(), 0, nullptr)->depth = 0;
        clip.AddLayer(std::move(layer));
        if (!take(WriteTimelineStream(buffer, clip, false))) return false;
        return added(document.AddSymbol(std::move(stream), id, {}, SymbolGraphic, component.name,
                                        LinkageOf(component, true), {}));
    }
    if (component.IsType(GObjSound)) {
        // A sound for which no media can be built is left out and does not fail the export.
        std::optional<FlaSoundMedia> media = BuildSoundMedia(static_cast<zelSound&>(component));
        if (!media) return true;
        // The bytes come ready made from the media, so the buffer and its checks are not used in
        // this branch.
        stream->data = std::move(media->data);
        CMediaSound* entry =
            document.AddSoundMedia(std::move(stream), id, media->soundFormat, media->sampleCount, media->mp3ByteCount,
                                   media->waveformByteCount, component.name, LinkageOf(component, false));
        // The entry is null when the document refuses the sound, so this check has to come before
        // the fields below are set.
        if (!added(entry != nullptr)) return false;
        // Only values that the media supplies replace those the new entry already holds.
        if (media->exportFormat) entry->exportFormat = *media->exportFormat;
        if (media->bitRateIndex) entry->bitRateIndex = *media->bitRateIndex;
        if (media->clearFlag) entry->flag = 0;
        return true;
    }
    if (component.IsType(GObjVideo)) {
        if (!take(WriteVideoMediaData(buffer, static_cast<const zelVideo&>(component)))) return false;
        return added(document.AddVideoMedia(std::move(stream), id, component.name, LinkageOf(component, false)));
    }
    if (component.IsType(GObjFont)) {
        const auto& font = static_cast<const zelFont&>(component);
        const CFlaLinkage linkage = LinkageOf(component, false);
        // A font becomes an item only when it is linked or imported; kind 0 means neither.
        if (linkage.kind == 0) return true;
        return added(document.AddFontItem(id, component.name, font.GetFontName(), kFontItemSize, font.bold ? 1 : 0,
                                          font.italic ? 1 : 0, 0, linkage));
    }
    return true;
}

} // namespace kvx
