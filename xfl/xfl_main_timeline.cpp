/*
 * Writes the "Scene 1" timeline as a bare structure: layers with names and colours, and frame
 * spans with positions and lengths but no content. Each layer written takes the next colour from
 * the shared counter, including the single layer made for an empty timeline.
 */
#include "xfl/xfl_main_timeline.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/timeline/movie_clip.h"
#include "xfl/xfl_layer_colors.h"

namespace kvx {

namespace {

XmlElement& AddLayer(XmlElement& layers, const std::string& name)
{
    return layers.AddElement("DOMLayer").SetAttribute("name", name).SetAttribute("color", XflNextLayerColor());
}

void AddEmptyFrame(XmlElement& frames, int index, int duration)
{
    XmlElement& frame = frames.AddElement("DOMFrame");
    frame.SetAttribute("index", FormatXflInt(index));
    // A span of one frame gets no duration attribute; a span of 5 gets "5".
    if (duration > 1) frame.SetAttribute("duration", FormatXflInt(duration));
    frame.AddElement("elements");
}

} // namespace

void BuildXflMainTimeline(const zelMovieClip& timeline, XmlElement& timelines)
{
    XmlElement& layers = timelines.AddElement("DOMTimeline").SetAttribute("name", "Scene 1").AddElement("layers");
    if (timeline.Layers().empty()) {
        // The one frame sits at index 0 with length 1, so it too has no duration.
        AddEmptyFrame(AddLayer(layers, "Layer 1").AddElement("frames"), 0, 1);
        return;
    }
    for (const auto& layer : timeline.Layers()) {
        XmlElement& frames = AddLayer(layers, layer->name).AddElement("frames");
        for (const auto& clip : layer->FrameClips()) AddEmptyFrame(frames, clip->start, clip->length);
    }
}

} // namespace kvx
