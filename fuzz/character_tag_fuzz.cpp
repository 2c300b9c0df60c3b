// The model's button and morph-shape parsers over kept tag bytes (seeds:
// the definition_seeds files). The first byte picks a code of
// definition_codes.h and the SWF version; the rest is that record's body.
// A button keeps the body under a header of its code (another code parses
// nothing), a morph shape keeps the body after its id, as the importer
// keeps them. The library holds a shape (id 1), a button with actions
// (id 2) and an image (id 3) to be placed and filled with. What parses is
// used (states analysed, copies, streams) and streamed back to the same bytes.
#include "definition_codes.h"
#include "model_stream_io.h"

#include "model/action/zel_action.h"
#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/support/library_objects.h"
#include "model/timeline/button.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

namespace {

using fuzz::Check;

using test::AddToLibrary;

// The characters the records may place or fill with.
void FillLibrary()
{
    AddToLibrary<zelShape>(1);
    AddToLibrary<zelButton>(2);
    AddToLibrary<zelImage>(3);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint16_t code = fuzz::kDefinitionCodes[data[0] % fuzz::kDefinitionCodeCount];
    const int version = int(fuzz::kFirstVersion + data[0] / fuzz::kDefinitionCodeCount % fuzz::kVersionCount);
    const std::span<const uint8_t> body(data + 1, size - 1);

    ModelRun run;
    FillLibrary();
    zelButton& withActions = static_cast<zelButton&>(*zelDataKeeper::Instance().Library().FindComponent(2));
    withActions.actions = std::make_unique<zelAction>();
    withActions.actions->blocks.push_back({{0x07, 0x00}, 8, 0, 0});

    if (code == TagCode::DefineMorphShape || code == TagCode::DefineMorphShape2) {
        zelMorphShape morph;
        morph.form = code == TagCode::DefineMorphShape2 ? 2 : 1;
        morph.SetTagBytes({body.begin() + std::ptrdiff_t(std::min<size_t>(2, body.size())), body.end()});
        morph.ParseFromSwf();
        Check(morph.StartShape().fillStyles.size() == morph.EndShape().fillStyles.size());
        Check(morph.StartShape().lineStyles.size() == morph.EndShape().lineStyles.size());
        std::vector<zelObj*> used;
        morph.GetUsedComponents(used);
        Check(morph.Clone() != nullptr);
        fuzz::CheckRoundTrip(morph, FillLibrary);
        return 0;
    }
    FBitStream tag;
    tag.WriteTagHeader(code, body.size());
    for (const uint8_t byte : body) tag.WriteByte(byte);
    zelButton button;
    button.SetTagBytes(tag.TakeBytes());
    Check(button.ParseFromSwf(version) == code);
    if (code != TagCode::DefineButton && code != TagCode::DefineButton2) return 0;
    std::vector<zelObj*> used;
    button.GetUsedComponents(used);
    // States may place the shape, the button and the image (as a bitmap
    // instance): each of the three at most once.
    std::sort(used.begin(), used.end());
    Check(used.size() <= 3 && std::adjacent_find(used.begin(), used.end()) == used.end());
    Check(button.Clone() != nullptr);
    button.States().AnalyseFrameClips();
    fuzz::CheckRoundTrip(button, FillLibrary);
    return 0;
}
