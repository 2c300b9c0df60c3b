// The SVG import into a shape file (".zls"): the reader's definitions as
// complete SWF tags behind the shape file's header.
#include "modify/svg/svg_reader.h"

#include "swf/records/bit_stream.h"
#include "util/file_io.h"
#include "util/utf.h"

namespace {

constexpr size_t kHeaderSize = 10;
constexpr size_t kMaxTags = 65535;

} // namespace

bool CSvgReader::BuildShapeFile(std::vector<uint8_t>& out)
{
    out.clear();
    if (definitions_.size() > kMaxTags) {
        diagnostics_.push_back("more tags than a shape file can hold");
        return false;
    }
    FBitStream body;
    for (const auto& definition : definitions_) definition->Write(body);
    if (!body.Error().empty()) {
        diagnostics_.push_back(body.Error());
        return false;
    }
    const uint64_t total = kHeaderSize + body.GetSize();
    if (total > UINT32_MAX) {
        diagnostics_.push_back("the shape file would pass 4 GiB");
        return false;
    }
    FBitStream header;
    // The shape file's readers take only "ZLS2": the version as its digit.
    for (char c : {'Z', 'L', 'S', '2'}) header.WriteByte(uint8_t(c));
    header.WriteDWord(uint32_t(total));
    header.WriteWord(uint16_t(definitions_.size()));
    out = header.TakeBytes();
    out.resize(total);
    body.CopyTo(out.data() + kHeaderSize);
    return true;
}

bool CSvgReader::LoadFile(const std::string& svgPath, const std::string& outPath)
{
    const bool read = ReadDocument(svgPath);
    std::vector<uint8_t> bytes;
    const bool built = read && !ranOutOfIds_ && BuildShapeFile(bytes);
    topPlacements_.clear();
    namedDefinitions_.clear();
    definitions_.clear();
    if (!built) return false;
    if (!WriteBufferToFile(outPath, bytes.data(), bytes.size(), false)) {
        diagnostics_.push_back("cannot write " + outPath);
        return false;
    }
    return true;
}

bool ConvertSvgToZls(const std::u16string& svgPath, const std::u16string& outPath)
{
    CSvgReader reader;
    return reader.LoadFile(WideToUtf8String(svgPath), WideToUtf8String(outPath));
}
