// The records of a page or symbol stream down to the frame level: the page
// ("CPicPage") of one timeline, its layers ("CPicLayer") with mask groups
// and generated motion guides, and their frames ("CPicFrame") with tweens,
// sounds, labels and scripts. Each record writes the picture-object part
// and then its own fields; a page's layers are written in the reverse of
// the model's order, children before the parent layer they name.
#pragma once

#include "fla/class_tag_table.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelAction;
class zelCharacterKey;
class zelFrameClip;
class zelLayer;
class zelMovieClip;

enum class FlaLayerKind : uint8_t { Normal = 0, Guide = 1, Mask = 2, Guided = 3, Masked = 4 };
enum class FlaTweenKind : uint8_t { None = 0, Motion = 1, Shape = 2 };

class CFLAFrame : public CFLAEntry {
public:
    // The clip's span as it is; label, script and sound from `marks` (the clip itself when null).
    CFLAFrame(const zelFrameClip& clip, FlaTweenKind tween, const zelAction* extraAction,
              const zelFrameClip* marks = nullptr);
    // A span made for the record (the frames of a shape tween), owned by it.
    CFLAFrame(std::unique_ptr<zelFrameClip> clip, FlaTweenKind tween, const zelAction* extraAction,
              const zelFrameClip* marks = nullptr);
    std::string ClassName() const override { return "CPicFrame"; }
    int32_t Write(CFlaClassTagTable& table) override;

    FlaTweenKind Tween() const { return tween_; }
    const zelFrameClip& Clip() const { return clip_; }

private:
    std::unique_ptr<zelFrameClip> owned_;
    const zelFrameClip& clip_;
    const zelFrameClip& marks_;
    FlaTweenKind tween_;
    const zelAction* extraAction_;
};

class CFLALayer : public CFLAEntry {
public:
    CFLALayer(const zelLayer& layer, FlaLayerKind kind, uint16_t groupCount);
    // A layer made for the page (a motion guide), owned by the record.
    CFLALayer(std::unique_ptr<zelLayer> layer, FlaLayerKind kind, uint16_t groupCount);
    std::string ClassName() const override { return "CPicLayer"; }
    int32_t Write(CFlaClassTagTable& table) override;

    // The frame records of the layer's spans; a span placing a morph shape
    // becomes a shape tween (and a closing key frame when longer than one frame).
    std::vector<std::unique_ptr<CFLAFrame>> BuildFrames() const;

    const zelLayer& Layer() const { return layer_; }
    FlaLayerKind kind;
    uint16_t groupCount;
    bool current = false;
    // The timeline's own script, carried by the current layer's first frame.
    const zelAction* extraAction = nullptr;

private:
    std::unique_ptr<zelLayer> owned_;
    const zelLayer& layer_;
};

class CFLAPage : public CFLAEntry {
public:
    explicit CFLAPage(const zelMovieClip& timeline) : timeline_(timeline) {}
    std::string ClassName() const override { return "CPicPage"; }
    int32_t Write(CFlaClassTagTable& table) override;

    // The layer records in the model's order: mask groups with the mask
    // right before the last masked layer, guides before the layer they guide.
    std::vector<std::unique_ptr<CFLALayer>> BuildLayers() const;
    // The records last to first, each child layer followed by its parent.
    static void WriteLayers(CFlaClassTagTable& table, std::vector<std::unique_ptr<CFLALayer>>& layers);

private:
    const zelMovieClip& timeline_;
};

// The frame's script field: the script header and the text of the action
// and the extra action, inline or, when too long for a record, as an
// include line naming a file made in the table's script folder. 0, or -1
// when no include file could be made (an empty script is written and a
// warning kept in the table).
int32_t WriteFrameScript(CFlaClassTagTable& table, const zelAction* action, const zelAction* extraAction);

// The record of a placed instance, by the type of what it places; -1 and
// nothing written for a type without one.
int32_t WriteInstanceRecord(const zelCharacterKey& key, CFlaClassTagTable& table);

} // namespace kvx
