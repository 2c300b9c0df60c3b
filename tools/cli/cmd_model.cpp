// korvex-cli model FILE [--glyph-outlines] [--default-names]: the movie
// model the importer builds, as a tree. Lines are tab-separated; leading
// tabs give the nesting, the first field names the line:
//
//   component  KIND  ID  NAME  LEFT,TOP,RIGHT,BOTTOM  TAG   (library order)
//   timeline   root|sprite|button  ID  NAME  FRAMES  CLASS
//   <TAB>init  BLOCKS                          (init clip actions)
//   <TAB>layer  NAME  mask|masked|-
//   <TAB><TAB>clip  START  LENGTH  FLAGS  LABEL  SOUND  ACTIONS
//   <TAB><TAB><TAB>key  KIND  ID  DEPTH  NAME  ENTRIES  shared|per-frame  ACTIONS
//
// The root timeline comes first, then the timeline of each sprite and button
// in library order. SOUND is "-", "event ID" or "stream ID"; ACTIONS the
// number of action blocks with their event flags ("2:0x1,0x4"), "-" for none;
// a missing name or label is "-". Control characters print as "?".
#include "commands.h"

#include "model/action/zel_action.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"

#include <cstdio>
#include <string>

namespace kvx {

namespace cli {

namespace {

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string ActionsText(const zelAction* action)
{
    if (!action || action->blocks.empty()) return "-";
    std::string text = std::to_string(action->blocks.size()) + ":";
    for (size_t i = 0; i < action->blocks.size(); ++i) text += (i ? "," : "") + Hex(action->blocks[i].eventFlags);
    return text;
}

std::string SoundText(const zelSoundInstance* sound)
{
    if (!sound || sound->kind == SoundKindNone || !sound->sound) return "-";
    return std::string(sound->kind == SoundKindStream ? "stream " : "event ") + ListingField(sound->sound->name);
}

void PrintModelTimeline(const zelMovieClip& timeline)
{
    if (timeline.initClipActions) std::printf("\tinit\t%zu\n", timeline.initClipActions->blocks.size());
    for (const auto& layer : timeline.Layers()) {
        std::printf("\tlayer\t%s\t%s\n", ListingField(layer->name).c_str(),
                    layer->IsMask() ? "mask" : layer->IsMasked() ? "masked" : "-");
        for (const auto& clip : layer->FrameClips()) {
            std::printf("\t\tclip\t%u\t%u\t%s\t%s\t%s\t%s\n", clip->start, clip->length, Hex(uint32_t(clip->flags)).c_str(),
                        ListingField(clip->label).c_str(), SoundText(clip->soundStart.get()).c_str(),
                        ActionsText(clip->actions.get()).c_str());
            for (const auto& key : clip->Keys()) {
                const zelObj* placed = key->GetPlacedObject();
                std::printf("\t\t\tkey\t%s\t%d\t%d\t%s\t%zu\t%s\t%s\n",
                            placed ? ObjectTypeName(placed->Type()).c_str() : "-", placed ? placed->characterId : 0,
                            key->depth, ListingField(key->instanceName).c_str(), key->GetCount(),
                            key->IsPerFrame() ? "per-frame" : "shared", ActionsText(key->clipActions.get()).c_str());
            }
        }
    }
}

} // namespace

int RunModel(const Args& args)
{
    constexpr const char* kUsageLine = "model FILE [--glyph-outlines] [--default-names]";
    kvx::SwfImportOptions options;
    std::string file;
    for (const std::string& arg : args) {
        if (arg == "--glyph-outlines")
            options.glyphOutlines = true;
        else if (arg == "--default-names")
            options.keepDefaultNames = true;
        else if (arg.starts_with("--") || !file.empty())
            return FailUsage(kUsageLine);
        else
            file = arg;
    }
    if (file.empty()) return FailUsage(kUsageLine);
    CMySWFParse movie;
    if (!LoadMovie(movie, file)) return kBadInput;

    const ModelRun run;
    const kvx::ImportedMovie imported = kvx::ImportSWF(movie, options);
    for (const auto& component : imported.library->Components()) {
        const Rect& b = component->bounds;
        std::printf("component\t%s\t%d\t%s\t%d,%d,%d,%d\t%d\n", ObjectTypeName(component->Type()).c_str(),
                    component->characterId, ListingField(component->name).c_str(), b.left, b.top, b.right, b.bottom,
                    component->tagCode);
    }
    std::printf("timeline\troot\t0\t-\t%u\t%s\n", imported.root->Timeline().GetFrameCount(),
                ListingField(imported.documentClass).c_str());
    PrintModelTimeline(imported.root->Timeline());
    for (const auto& component : imported.library->Components()) {
        const zelMovieClip* timeline = nullptr;
        const char* kind = "sprite";
        if (component->IsType(GObjSprite)) {
            timeline = &static_cast<const zelSprite&>(*component).Timeline();
        } else if (component->IsType(GObjButton)) {
            timeline = &static_cast<const zelButton&>(*component).States();
            kind = "button";
        }
        if (!timeline) continue;
        std::printf("timeline\t%s\t%d\t%s\t%u\t%s\n", kind, component->characterId, ListingField(component->name).c_str(),
                    timeline->GetFrameCount(), ListingField(component->className).c_str());
        PrintModelTimeline(*timeline);
    }
    if (!imported.complete) return FailInput(file, "the import stopped before its end");
    return kOk;
}

} // namespace cli

} // namespace kvx
