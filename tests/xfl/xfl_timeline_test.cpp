// Movie clips, buttons and the main timeline: layer entries, frames,
// instances, sounds, motion guides and ActionScript 2 class files.
#include "xfl/xfl_frames.h"
#include "xfl/xfl_layers.h"
#include "xfl/xfl_movie_clip.h"

#include "exportkit/class_files.h"
#include "exportkit/export_context.h"
#include "exportkit/flash_project_writer.h"
#include "exportkit/motion_guide.h"
#include "exportkit/xml_element.h"
#include "model/action/zel_action.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_export.h"
#include "xfl_query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// The timeline takes the layer over, and the reference returned is to the layer it hands back, so
// it must not be used once the timeline is gone. The last argument is an index into the layer's
// flags, not a value or a bit mask; 0 stands for no flag, so this helper cannot set the flag at
// index 0.
zelLayer& AddLayer(zelMovieClip& timeline, const std::string& name, uint16_t frames, uint8_t flag = 0)
{
    zelLayer& layer = *timeline.AddLayer(std::make_unique<zelLayer>(name, frames));
    if (flag) layer.flags[flag] = 1;
    return layer;
}

// Looks at direct children alone and keeps their order, which lets the tests compare by position.
// Nodes that hold no element are skipped. The pointers still belong to the element, so it must
// outlive the result.
std::vector<XmlElement*> Children(const XmlElement& element, const std::string& name)
{
    std::vector<XmlElement*> found;
    for (const auto& node : element.Children())
        if (node.element && node.element->Name() == name) found.push_back(node.element.get());
    return found;
}

// A missing attribute comes back as "(none)" and not as an empty string, so the tables below can
// expect absence with a plain text comparison and still tell it from an attribute written as "".
std::string Attribute(const XmlElement& element, const std::string& name)
{
    const std::string* value = element.FindAttribute(name);
    return value ? *value : "(none)";
}

// Parent indexes count the layers that are written, not those of the timeline. Once "empty" is
// dropped, M has index 0, so X and Y name "0" as parent; counting the dropped layer would make it
// 1.
TEST(XflLayers, MasksAndMaskedLayersAreNumberedAndEmptyLayersLeftOut)
{
    const ModelRun run;
    zelMovieClip timeline;
    AddLayer(timeline, "empty", 0);
    AddLayer(timeline, "M", 1, LayerFlagMask);
    AddLayer(timeline, "X", 1, LayerFlagMasked);
    AddLayer(timeline, "Y", 1, LayerFlagMasked);
    // Carries no flag, so it ends the group under the mask and must come out without a parent.
    AddLayer(timeline, "Z", 10);
    std::vector<kvx::XflLayerEntry> entries = kvx::BuildXflLayerEntries(timeline);
    XmlElement layers("layers");
    kvx::BuildXflLayerList(entries, layers, kvx::XflContext());

    const std::vector<XmlElement*> written = Children(layers, "DOMLayer");
    // Stops the test here on a wrong count, because the lines below index written[0] to written[3]
    // directly.
    ASSERT_EQ(written.size(), 4u);
    const char* names[] = {"M", "X", "Y", "Z"};
    const char* parents[] = {"(none)", "0", "0", "(none)"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Attribute(*written[i], "name"), names[i]);
        EXPECT_EQ(Attribute(*written[i], "parentLayerIndex"), parents[i]) << names[i];
    }
    EXPECT_EQ(Attribute(*written[0], "layerType"), "mask");
    // The first layer with frames carries the timeline's script.
    EXPECT_EQ(Attribute(*written[0], "current"), "true");
    EXPECT_EQ(Attribute(*written[1], "current"), "(none)");
    const XmlElement& frame = *written[3]->FindElement("frames")->FindElement("DOMFrame");
    // The pairs are compared as a list, so the order of the attributes counts as well as their
    // values. The outer parentheses are needed because the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(frame.Attributes(),
              (Attributes{{"index", "0"}, {"duration", "10"}, {"motionTweenSnap", "false"}}));

    // A timeline whose layers all lack frames must leave the list element without children, not
    // with an empty layer in it.
    zelMovieClip spanless;
    AddLayer(spanless, "a", 0);
    std::vector<kvx::XflLayerEntry> none = kvx::BuildXflLayerEntries(spanless);
    XmlElement emptyLayers("layers");
    kvx::BuildXflLayerList(none, emptyLayers, kvx::XflContext());
    EXPECT_TRUE(emptyLayers.Children().empty());
}

TEST(XflLayers, TheTimelineScriptGoesOnTheFirstFrameOfTheCurrentLayerOnly)
{
    const ModelRun run;
    zelMovieClip timeline;
    timeline.initClipActions = std::make_unique<zelAction>();
    timeline.initClipActions->scriptText = "stop();";
    zelLayer& layer = AddLayer(timeline, "a", 2);
    // Cuts the two frames of "a" into two spans of one frame, while "b" keeps a single span of
    // two. That gives 2 + 1 = 3 frame elements in all.
    layer.InsertKeyFrame(1);
    AddLayer(timeline, "b", 2);
    std::vector<kvx::XflLayerEntry> entries = kvx::BuildXflLayerEntries(timeline);
    XmlElement layers("layers");
    kvx::BuildXflLayerList(entries, layers, kvx::XflContext());
    // Gathers the frames layer by layer, so positions 0 and 1 belong to "a" and position 2 to "b".
    // The script must be on position 0: position 1 shows that it is not repeated within the layer,
    // position 2 that it is not repeated on the next layer.
    std::vector<XmlElement*> frames;
    for (const XmlElement* written : Children(layers, "DOMLayer"))
        for (XmlElement* frame : Children(*written->FindElement("frames"), "DOMFrame")) frames.push_back(frame);
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_NE(frames[0]->FindElement("Actionscript"), nullptr);
    EXPECT_EQ(frames[1]->FindElement("Actionscript"), nullptr);
    EXPECT_EQ(frames[2]->FindElement("Actionscript"), nullptr);
}

// A morph over several frames is written as a shape tween that is one frame short of the span,
// then a keyframe of one frame that holds the end shape. A span of 4 from frame 5 gives a tween of
// 3 frames at 5 and a keyframe at 5 + 3 = 8.
TEST(XflFrames, MorphSpansSplitIntoATweenAndAClosingKeyframe)
{
    const ModelRun run;
    zelMorphShape morph;
    struct Case {
        uint16_t length;
        std::vector<Attributes> frames;
    };
    // The expected frames leave out the empty span before frame 5. A morph of length 1 has no room
    // for both parts and stays one plain frame without a tween type.
    const Case cases[] = {
        {1, {{{"index", "5"}, {"duration", "1"}, {"motionTweenSnap", "false"}}}},
        {4,
         {{{"index", "5"}, {"duration", "3"}, {"tweenType", "shape"}, {"motionTweenSnap", "false"}},
          {{"index", "8"}, {"duration", "1"}, {"motionTweenSnap", "false"}}}},
    };
    for (const Case& c : cases) {
        zelLayer layer("m");
        auto clip = std::make_unique<zelFrameClip>(5, c.length);
        zelCharacterKey& key = *clip->AddCharacterKey(&morph, zelMatrix(), zelCxform(), 0, nullptr);
        // Fewer entries than the span has frames: the closing keyframe takes the last.
        key.SetEntries(nullptr, 2, true);
        // The key has to be filled in before this call: the move leaves clip empty, and the layer
        // is then in charge of the span.
        layer.SplitFrameClip(std::move(clip), 5, false);
        kvx::XflLayerEntry entry(layer, kvx::XflLayerNormal);
        XmlElement layers("layers");
        entry.BuildXflDomLayer(layers, kvx::XflContext());
        const std::vector<XmlElement*> frames =
            Children(*layers.FindElement("DOMLayer")->FindElement("frames"), "DOMFrame");
        // Frames before 5 are an empty span of their own.
        ASSERT_EQ(frames.size(), c.frames.size() + 1) << c.length;
        // The offset of one steps over the empty span that covers frames 0 to 4. Both the tween
        // and its closing keyframe must carry a shape of their own.
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(frames[i + 1]->Attributes(), c.frames[i]) << c.length;
            EXPECT_NE(frames[i + 1]->FindElement("elements")->FindElement("DOMShape"), nullptr) << c.length;
        }
    }
}

TEST(XflFrames, InstancesSoundsAndBlendModes)
{
    const ModelRun run;
    zelSprite sprite;
    sprite.characterId = 3;
    zelVideo video;
    video.characterId = 4;
    video.width = 320;
    video.height = 240;
    zelSound sound;
    sound.characterId = 5;

    struct BlendCase {
        uint8_t mode;
        const char* name;
    };
    // Modes 1 and 15 must write no attribute at all. In SWF, 14 is the last defined blend mode, so
    // 15 checks a value past the end. The first entry spells out BlendCase because the loop takes
    // the list's element type from it; bare braces alone would not compile.
    for (const BlendCase& c : {BlendCase{1, "(none)"}, {8, "add"}, {14, "hardlight"}, {15, "(none)"}}) {
        zelFrameClip clip(0, 1);
        clip.AddCharacterKey(&sprite, zelMatrix(), zelCxform(), 0, nullptr)->blendMode = c.mode;
        kvx::XflFrameContext frame;
        // The context holds a plain pointer, so the clip must stay alive until the frame has been
        // built.
        frame.clip = &clip;
        XmlElement frames("frames");
        frame.BuildXflDomFrame(frames, kvx::XflContext());
        const XmlElement& instance = *frames.FindElement("DOMFrame")->FindElement("elements")->FindElement(
            "DOMSymbolInstance");
        EXPECT_EQ(Attribute(instance, "blendMode"), c.name) << int(c.mode);
    }

    // The attributes here are those the sound adds after the frame's own, and envelope tells
    // whether a SoundEnvelope element is expected.
    struct SoundCase {
        int32_t kind, loops;
        Attributes attributes;
        bool envelope;
    };
    // An event sound with loop count 0 writes no soundLoop, while a count of 3 is written as it
    // is. The stream case expects a sync mode and a zoom level instead, with neither a loop count
    // nor an envelope.
    const SoundCase sounds[] = {
        {SoundKindEvent, 0, {{"soundName", "Sound/sound 5"}}, true},
        {SoundKindEvent, 3, {{"soundName", "Sound/sound 5"}, {"soundLoop", "3"}}, true},
        {SoundKindStream, 1, {{"soundName", "Sound/sound 5"}, {"soundSync", "stream"}, {"soundZoomLevel", "65535"}},
         false},
    };
    kvx::XflContext folders;
    // With library folders on, item names are expected with the folder of their kind in front, as
    // in "Sound/sound 5" and "Video/streamvideo 4".
    folders.createLibraryFolder = true;
    for (const SoundCase& c : sounds) {
        zelFrameClip clip(0, 1);
        clip.AddCharacterKey(&video, zelMatrix(), zelCxform(), 0, nullptr);
        clip.soundStart = std::make_unique<zelSoundInstance>(&sound);
        clip.soundStart->kind = c.kind;
        clip.soundStart->loopCount = c.loops;
        kvx::XflFrameContext frame;
        frame.clip = &clip;
        XmlElement frames("frames");
        frame.BuildXflDomFrame(frames, folders);
        const XmlElement& written = *frames.FindElement("DOMFrame");
        // Skips the three attributes that a plain frame has too: index, duration and
        // motionTweenSnap. The sound's attributes must therefore follow them and not be mixed in.
        Attributes soundAttributes(written.Attributes().begin() + 3, written.Attributes().end());
        EXPECT_EQ(soundAttributes, c.attributes) << c.loops;
        const XmlElement* envelope = written.FindElement("SoundEnvelope");
        ASSERT_EQ(envelope != nullptr, c.envelope);
        if (envelope) {
            EXPECT_EQ(envelope->FindElement("SoundEnvelopePoint")->Attributes(),
                      (Attributes{{"level0", "32768"}, {"level1", "32768"}}));
        }
        const XmlElement& instance = *written.FindElement("elements")->FindElement("DOMVideoInstance");
        // Sizes are written in twips, 20 to a pixel: 320 * 20 = 6400 and 240 * 20 = 4800. The name
        // is expected as an empty attribute, not left out.
        EXPECT_EQ((Attributes(instance.Attributes().begin(), instance.Attributes().end())),
                  (Attributes{{"name", ""},
                              {"frameRight", "6400"},
                              {"frameBottom", "4800"},
                              {"libraryItemName", "Video/streamvideo 4"}}));
    }
}

// The first half runs a whole movie through the exporter and queries the XML it wrote; the second
// half asks the path search directly about two spans built by hand.
TEST(XflMotionGuide, ACurvedTweenGetsAGuideLayerAboveItAndAShortMoveNone)
{
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::CurvedMotion(), false)) << movie.GetLoadError();
    kvx::ExportContext context;
    test::ScratchDir dir;
    kvx::XFLExport exporter(context);
    // Without library folders the sprite files lie directly in LIBRARY, where the loop below,
    // which does not enter subfolders, can find them.
    exporter.createLibraryFolder = false;
    ASSERT_TRUE(exporter.Export(movie, (dir / "m.xfl").string())) << exporter.Problems().front();
    std::string guided;
    for (const auto& entry : fs::directory_iterator(dir / "m/LIBRARY"))
        if (entry.path().filename().string().starts_with("sprite")) guided = test::ReadText(entry.path());
    // With no sprite file, the tween is looked for on the main timeline, which is written to the
    // document itself.
    if (guided.empty()) guided = test::ReadText(dir / "m/DOMDocument.xml");
    const std::string guide = test::XflQuery(guided, "//DOMLayer[@layerType='guide']/@name");
    ASSERT_FALSE(guide.empty()) << guided;
    EXPECT_TRUE(guide.ends_with(" Guid")) << guide;
    EXPECT_EQ(test::XflQuery(guided, "//DOMLayer[@layerType='guide']/@autoNamed"), "false");
    EXPECT_EQ(test::XflQuery(guided, "//DOMLayer[@layerType='guide']/@visible"), "false");
    // The guided layer follows it and names it as its parent.
    EXPECT_EQ(test::XflQuery(guided, "//DOMLayer[@layerType='guide']/following-sibling::*[1]/@name") + " Guid",
              guide);
    // The number of elements before the guide is its index counted from 0. With two layers above
    // it the guide has index 2, and the next layer must name "2" as its parent.
    EXPECT_EQ(test::XflQuery(guided, "count(//DOMLayer[@layerType='guide']/preceding-sibling::*)"),
              test::XflQuery(guided, "//DOMLayer[@layerType='guide']/following-sibling::*[1]/@parentLayerIndex"));
    EXPECT_EQ(test::XflQuery(guided, "//DOMLayer[@layerType='guide']//SolidStroke/@weight"), "1.00");

    // The same character moved 21 twips: no guide.
    const ModelRun run;
    zelShape shape;
    zelLayer layer("Car");
    layer.AddGuide(std::make_unique<CEdgeList>());
    // This span covers frames 0 to 4 and is the tween; the next one starts at frame 5, right where
    // it ends, and supplies the end position.
    auto first = std::make_unique<zelFrameClip>(0, 5);
    first->AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr);
    first->MakeMotionTween();
    auto second = std::make_unique<zelFrameClip>(5, 1);
    // 21 twips on each axis is 21 / 20 = 1.05 pixels. An empty path is how the search reports that
    // no guide is needed.
    second->AddCharacterKey(&shape, zelMatrix(1, 1, 0, 0, 21, 21), zelCxform(), 0, nullptr);
    EXPECT_TRUE(kvx::FindGuidePath(*first, *second).empty());
}

// Each sprite goes through Build with a class name and script, then the class path, the class file
// and the symbol's header are checked. A button follows for the parts in which its header differs.
TEST(XflMovieClip, SymbolHeaderLinkageAndClassFiles)
{
    const ModelRun run;
    test::ScratchDir dir;
    kvx::ExportContext exportContext;
    CFlashProjectWriter project;
    kvx::ClassFileWriter classes(exportContext, dir.path(), project);
    kvx::XflContext context;
    // The context keeps a plain pointer, so the writer, and the folder and project it was made
    // with, are declared first and outlive its use.
    context.classFiles = &classes;
    context.createLibraryFolder = true;

    struct Case {
        const char* className;
        const char* script;
        const char* classPath;
        fs::path file;
    };
    // In the first case the #initclip and #endinitclip lines and the final line break are not part
    // of the class file. In the second, cutting "../../x" at its four dots leaves empty, empty,
    // "/", empty and "/x"; with "_" for each empty part and each slash, that matches the expected
    // path. An empty file name skips the content check.
    const Case cases[] = {
        {"Ball", "#initclip 1\r\nclass Ball {}\r\n#endinitclip\r\n", ".\\Ball", "Ball.as"},
        {"../../x", "#endinitclip", ".\\_\\_\\_\\_\\_x", ""},
    };
    for (const Case& c : cases) {
        zelSprite sprite;
        sprite.characterId = 9;
        sprite.Timeline().initClipActions = std::make_unique<zelAction>();
        sprite.Timeline().initClipActions->as2ClassFlag = 1;
        sprite.Timeline().initClipActions->as2ClassName = c.className;
        sprite.Timeline().initClipActions->scriptText = c.script;
        kvx::XFLMovieClip item;
        // Set before Build, which writes the header. The linkage checks below expect the export
        // flag but no identifier.
        item.linkageKind = 1;
        item.Build(sprite, context);
        EXPECT_EQ(item.classPath, c.classPath) << c.className;
        if (!c.file.empty()) {
            // The file starts with the UTF-8 byte order mark. The literal is split in two because
            // the "c" of "class" is a hexadecimal digit and would otherwise be read as part of the
            // last escape.
            EXPECT_EQ(test::ReadText(dir / c.file), "\xEF\xBB\xBF" "class Ball {}");
        }
        EXPECT_EQ(test::XflQuery(item.xml, "/DOMSymbolItem/@name"), "Sprite/sprite 9");
        EXPECT_EQ(test::XflQuery(item.xml, "/DOMSymbolItem/@linkageExportForAS"), "true");
        // Counting tells a missing attribute from an empty one, which a query for its value might
        // not. A movie clip is expected without symbolType, whereas the button below must have it.
        EXPECT_EQ(test::XflQuery(item.xml, "count(/DOMSymbolItem/@linkageIdentifier)"), "0");
        EXPECT_EQ(test::XflQuery(item.xml, "count(/DOMSymbolItem/@symbolType)"), "0");
    }
    // Nothing was written outside the folder.
    EXPECT_FALSE(fs::exists(dir.path().parent_path().parent_path() / "x.as"));
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().string().starts_with(dir.path().string()));

    zelButton button;
    button.characterId = 2;
    kvx::XFLMovieClip buttonItem;
    buttonItem.Build(button, context);
    EXPECT_EQ(test::XflQuery(buttonItem.xml, "/DOMSymbolItem/@symbolType"), "button");
    EXPECT_EQ(test::XflQuery(buttonItem.xml, "/DOMSymbolItem/@name"), "Sprite/button 2");
    XmlElement document("DOMDocument");
    // Comes after Build, since the entry refers to the item that was built. The test never adds a
    // "symbols" element, so this call has to create it.
    buttonItem.AddToDocument(document, context);
    // The link is the item's name, folder included, with ".xml" added: "Sprite/button 2" becomes
    // "Sprite/button 2.xml".
    EXPECT_EQ(document.FindElement("symbols")->FindElement("Include")->Attributes(),
              (Attributes{{"href", "Sprite/button 2.xml"}, {"itemIcon", "0"}, {"loadImmediate", "false"}}));
}

} // namespace

} // namespace kvx
