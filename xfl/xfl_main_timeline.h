// The main timeline "Scene 1" of the document.
//
// Stand-in until the movie clip, layer and frame writers land: each model
// layer becomes a DOMLayer (its name and the next layer colour) holding one
// empty DOMFrame per frame span; a timeline without layers gets the one
// empty "Layer 1" the authoring tool gives a new document. Replace the body
// with the movie clip writer's BuildXflMainTimeline.
#pragma once

class zelMovieClip;

namespace kvx {

class XmlElement;

// Appends the DOMTimeline named "Scene 1" to `timelines`.
void BuildXflMainTimeline(const zelMovieClip& timeline, XmlElement& timelines);

} // namespace kvx
