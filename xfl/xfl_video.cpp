/*
 * Packs the frames of a video stream into one ".dat" file and lists the video in the document.
 * Build only keeps the model object and its name; the bytes are put together in WriteFiles,
 * straight from the model, so the video must still exist then. The index is written ahead of the
 * frame data, and both follow the same frame order.
 */
#include "xfl/xfl_video.h"

#include "exportkit/xml_element.h"
#include "model/video/video.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"

namespace kvx {

namespace {

constexpr uint8_t kVideoKind = 3;
constexpr uint8_t kHeaderBlock[27] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0};
constexpr uint8_t kSizeBlock[38] = {0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0x4B,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x18, 0, 0, 0, 0, 0, 0, 0};
constexpr uint32_t kTrailer[6] = {1, 0, 0, 0, 0xFFFEFF00, 0};

// Lowest byte first, whatever the byte order of the machine: 0x12345678 goes out as 78 56 34 12.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// The two VP6 codecs keep how far the picture overhangs its 16-pixel blocks.
bool IsVp6(int32_t codecId) { return codecId == 4 || codecId == 5; }

} // namespace

std::vector<uint8_t> BuildXflVideoDat(const zelVideo& video)
{
    std::vector<uint8_t> out;
    out.push_back(kVideoKind);
    out.push_back(uint8_t(video.codecId));
    out.insert(out.end(), std::begin(kHeaderBlock), std::end(kHeaderBlock));
    PutU32(out, video.width);
    PutU32(out, video.height);
    out.insert(out.end(), std::begin(kSizeBlock), std::end(kSizeBlock));
    out.push_back(video.codecId != 0 ? 1 : 0);
    PutU32(out, 0);
    uint32_t offset = 0;
    // Each index entry takes 17 bytes. The running offset is raised before it is written, so it
    // marks the end of a frame: lengths 100 and 50 give offsets 100 and 150.
    for (size_t i = 0; i < video.frames.size(); ++i) {
        const auto length = uint32_t(video.frames[i].size());
        offset += length;
        PutU32(out, length);
        PutU32(out, 1);
        PutU32(out, i == 0 ? 5 : 4);
        // The byte is 1 while more frames follow and 0 at the last, so a single frame gets 0.
        out.push_back(i + 1 == video.frames.size() ? 0 : 1);
        PutU32(out, offset);
    }
    // The width's remainder fills the high four bits, the height's the low four: 330 by 244 gives
    // 10 * 16 + 4 = 164. For other codecs the byte is absent and the frames directly follow the
    // index.
    if (IsVp6(video.codecId)) out.push_back(uint8_t((video.width % 16) * 16 + video.height % 16));
    for (const auto& frame : video.frames) out.insert(out.end(), frame.begin(), frame.end());
    for (const uint32_t value : kTrailer) PutU32(out, value);
    return out;
}

bool WriteXflVideoDat(const zelVideo* video, const XflContext& context, std::string& error)
{
    if (!video) {
        error = "a video item without its video";
        return false;
    }
    const std::vector<uint8_t> data = BuildXflVideoDat(*video);
    // The name is made afresh from the video and must match the one AddToDocument writes into
    // videoDataHRef.
    const std::filesystem::path file = XflItemFilePath(context.binFolder, MakeXflItemName(*video), "dat");
    if (context.WriteDocumentFile(file, data)) return true;
    error = "cannot write " + file.string();
    return false;
}

void XFLVideo::Build(zelObj& object, XflContext&)
{
    modelObject = &object;
    name = MakeXflItemName(object);
}

bool XFLVideo::WriteFiles(const XflContext& context, std::string& error)
{
    if (!MakeXflMediaFolders(context, XflVideoFolderName, error)) return false;
    return WriteXflVideoDat(static_cast<const zelVideo*>(modelObject), context, error);
}

void XFLVideo::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    const std::string path = XflLibraryPath(XflVideoFolderName, name, context.createLibraryFolder);
    XflDocumentContainer(domDocument, "media")
        .AddElement("DOMVideoItem")
        .SetAttribute("name", path)
        .SetAttribute("href", path)
        .SetAttribute("videoDataHRef", name + ".dat");
}

} // namespace kvx
