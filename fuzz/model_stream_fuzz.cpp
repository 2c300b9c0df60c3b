// Reads the input as a model stream (a library, a shape, an image, or a
// fill style and a line style) at the version its first byte picks. What
// reads is used as the exporters use it (images decoded and made into
// DefineBitsJPEG3 data, shapes cloned, texts cloned and laid out), then
// written, read and written again: the two writes must be the same bytes.
#include "model_stream_input.h"
#include "model_stream_io.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/text.h"
#include "util/limits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <type_traits>
#include <vector>

namespace kvx {

namespace {

using fuzz::Check;
using fuzz::ModelStreamKind;
using Bytes = std::vector<uint8_t>;

struct Styles {
    zelFillStyle fill;
    zelLineStyle line;
    void WriteToBinStream(oBinStream& out) const
    {
        fill.WriteToBinStream(out);
        line.WriteToBinStream(out);
    }
    bool ReadFromBinStream(iBinStream& in) { return fill.ReadFromBinStream(in) && line.ReadFromBinStream(in); }
};

void Use(zelObj& object)
{
    if (auto* image = dynamic_cast<zelImage*>(&object)) {
        image->CreateBitmap(true);
        Bytes color, alpha;
        image->GetRGBAndAlpha(color, alpha);
    } else if (auto* shape = dynamic_cast<zelShape*>(&object)) {
        std::vector<zelObj*> used;
        shape->GetUsedComponents(used);
        shape->GetDefineShapeVersion();
        Check(shape->Clone() != nullptr);
    } else if (auto* text = dynamic_cast<zelText*>(&object)) {
        std::set<zelFont*> fonts;
        text->CollectFonts(fonts);
        // A copy is laid out: layout may point the text's glyphs at fonts it
        // adds to the library after the text, which a library stream would
        // then make again when it reads the text, before their own entries.
        std::unique_ptr<zelObj> clone = text->Clone();
        Check(clone != nullptr);
        auto& laidOut = static_cast<zelText&>(*clone);
        laidOut.Layout();
        laidOut.RefreshGlyphRecords();
        Check(laidOut.Clone() != nullptr);
    }
}


bool ReadLibrary(std::span<const uint8_t> bytes)
{
    iBinStream in(bytes);
    zelLibrary& library = zelDataKeeper::Instance().Library();
    const bool read = library.ReadFromBinStream(in);
    Check(read == !in.Failed());
    Check(read || !in.Error().empty());
    for (const auto& component : library.Components()) Use(*component);
    // The counter moves with every component read; only the rest must round-trip.
    library.sequenceCounter = 0;
    return read;
}

Bytes WriteLibrary()
{
    return fuzz::Written(zelDataKeeper::Instance().Library());
}

// Read in the input's run (at its version), then written, read in a fresh
// run at the current version and written again.
void FuzzLibrary(std::span<const uint8_t> stream)
{
    if (!ReadLibrary(stream)) return;
    const Bytes first = WriteLibrary();
    ModelRun run;
    Check(ReadLibrary(first));
    Check(WriteLibrary() == first);
}

template <typename T>
void FuzzObject(std::span<const uint8_t> stream)
{
    std::unique_ptr<T> object = fuzz::ReadChecked<T>(stream);
    if (!object) return;
    if constexpr (std::is_base_of_v<zelObj, T>) Use(*object);
    fuzz::CheckRoundTrip(*object);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keeps each decoded image small enough for many runs a second.
    kvx::GetLimits().imagePixels = 1u << 16;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const auto kind = ModelStreamKind(data[0] & 3);
    const fuzz::StreamVersion version = fuzz::kStreamVersions[(data[0] >> 2) & 3];
    const std::span<const uint8_t> stream(data + 1, size - 1);
    ModelRun run;
    zelDataKeeper::Instance().SetVersion(version.major, version.minor);
    switch (kind) {
    case ModelStreamKind::Library: FuzzLibrary(stream); break;
    case ModelStreamKind::Shape: FuzzObject<zelShape>(stream); break;
    case ModelStreamKind::Image: FuzzObject<zelImage>(stream); break;
    case ModelStreamKind::Styles: FuzzObject<Styles>(stream); break;
    }
    return 0;
}
