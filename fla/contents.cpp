/*
 * Lays out the document's table of contents in one fixed sequence, from the version header through
 * pages, symbols, media, properties, swatches and folders to fonts and settings. Write passes two
 * values down to its helpers: the id offset of the current pass, and a running class reference
 * that must count the objects exactly as they are written. The entries, counters and folders have
 * to be complete before the first write, since the measured length holds only while they stay the
 * same. An entry's folder is worked out during writing and not stored in the entry.
 */
#include "fla/contents.h"

#include "fla/color_swatches.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"

namespace kvx {

namespace {

// The order is shared by the folder names, the start of the folders vector and the holds table in
// WrittenFolders; it also fixes the ids, since ImageFolder at index 3 gets 3 + 2 * 3 = 9. Change
// them together.
enum DefaultFolder : size_t { GraphicFolder, ButtonFolder, MovieClipFolder, ImageFolder, SoundFolder, VideoFolder,
                              FontFolder, DefaultFolderCount };
constexpr const char* kDefaultFolderNames[DefaultFolderCount] = {"Graphic", "Button", "MovieClip", "Image",
                                                                 "Sound",   "Video",  "Font"};
constexpr int32_t kFirstDefaultFolderId = 3;
// The next step of two after the last default folder, whose id is 3 + 2 * 6 = 15.
constexpr int32_t kFirstUserFolderId = 17;

constexpr uint32_t kNewClassSchema1 = 0x0001FFFF;
// Refers back to the first class named in the stream. Classes and objects draw on the same running
// number, so later classes have higher references.
constexpr uint16_t kFirstClassReference = 0x8001;
constexpr uint8_t kEndOfPages[8] = {0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00};
// Its first nine bytes end the last gradient swatch.
constexpr uint8_t kAfterSwatches[58] = {
    0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
constexpr uint8_t kPublishBytes1[5] = {0x80, 0x4B, 0x40, 0x7C, 0x15};
constexpr uint8_t kPublishBytes2[2] = {0xA0, 0x0F};
// Only the final pass fills up to this size; the length Write returns leaves the filling out.
constexpr size_t kContentsSectorSize = 512;

// Each step from version 6 to 10 adds four zero bytes, from 13 to 29. Versions below 6 use the
// form of 6, and those above 10 the form of 10.
void WriteVersionHeader(FlaStream& out, int version)
{
    const auto header = [&out](uint16_t word, size_t zeros) {
        out.WriteUInt16(word);
        for (size_t i = 0; i < zeros; ++i) out.WriteByte(0);
    };
    if (version <= 6)
        header(0x0129, 13);
    else if (version == 7)
        header(0x0138, 17);
    else if (version == 8)
        header(0x013F, 21);
    else if (version == 9)
        header(0x0143, 25);
    else
        header(0x0147, 29);
}

void WriteInt32s(FlaStream& out, std::initializer_list<int32_t> values)
{
    for (const int32_t value : values) out.WriteInt32(value);
}

// The version blocks add up: version 9 writes the common part and the blocks of 7, 8 and 9, in
// that order. The fields carry no names, so their position is all that identifies them.
void WriteDocumentSettings(FlaStream& out, int version)
{
    out.WriteText("").WriteUInt16(256);
    WriteInt32s(out, {1, 1});
    out.WriteUInt16(0).WriteUInt16(360).WriteText("").WriteText("");
    WriteInt32s(out, {0, 0, 0, 0, 0});
    if (version >= 7) {
        WriteInt32s(out, {1, 0, 0, 18});
        out.WriteUInt16(1);
        WriteInt32s(out, {1, 0, 1, -1});
        out.WriteText("").WriteInt32(1).WriteText("");
        WriteInt32s(out, {0, 0});
    }
    if (version >= 8) {
        out.WriteText("").WriteText("");
        WriteInt32s(out, {0, 0, -1, -1});
    }
    if (version >= 9) {
        out.WriteByte(0);
        WriteInt32s(out, {0, 9, 494});
        out.WriteText("");
    }
    if (version >= 10) {
        out.WriteByte(0).WriteInt32(0).WriteBytes(kPublishBytes1).WriteUInt16(0);
        out.WriteBytes(kPublishBytes2).WriteUInt16(0).WriteInt32(1);
    }
}

} // namespace

// The clock is read once, so all default folders share one creation time. It must be callable, as
// an empty std::function throws here. The defaults go in first because the other methods use
// DefaultFolder values as indexes into folders.
CFlaContents::CFlaContents(FlaClock clock) : clock_(std::move(clock))
{
    const int32_t now = clock_();
    for (size_t i = 0; i < DefaultFolderCount; ++i)
        folders.push_back({kDefaultFolderNames[i], now, kFirstDefaultFolderId + 2 * int32_t(i)});
}

void CFlaContents::AddFolder(std::string name)
{
    // Derived from the vector's size: with nine folders present the new one gets 17 + 2 * 2 = 21.
    // Removing a folder would let an id be given out twice.
    const int32_t id = kFirstUserFolderId + 2 * int32_t(folders.size() - DefaultFolderCount);
    folders.push_back({std::move(name), clock_(), id});
}

size_t CFlaContents::Write(FlaStream& out, bool finalPass) const
{
    const size_t start = out.Size();
    const int version = FlaTargetVersion();
    // With a highest symbol id of 12 the Graphic folder goes from id 3 to 15 in the final pass.
    // Ids are written as int32, so the length is the same in both passes.
    const int32_t idOffset = finalPass ? highestSymbolId : 0;
    WriteVersionHeader(out, version);
    WritePagesAndSymbols(out, idOffset);
    out.WriteUInt16(0).WriteUInt16(uint16_t(highestSymbolId + 1));

    uint16_t classReference = kFirstClassReference;
    // Pages and symbols share one class, which takes one number, and each object takes another.
    // One page and two symbols move the reference from 0x8001 to 0x8005, the number the next class
    // will have.
    if (!pages.empty() || !symbols.empty()) classReference += uint16_t(pages.size() + symbols.size() + 1);
    // The three calls must keep the order of the stream, since each starts from the reference the
    // one before returned.
    classReference = WriteMedia(out, bitmaps, "CMediaBits", ImageFolder, idOffset, classReference);
    classReference = WriteMedia(out, sounds, "CMediaSound", SoundFolder, idOffset, classReference);
    classReference = WriteMedia(out, videos, "CMediaVideoStream", VideoFolder, idOffset, classReference);
    out.WriteUInt16(0).WriteUInt16(uint16_t(highestSymbolId + 1));

    // The record ends with the number of solid swatches, so the swatches must follow directly.
    docProps.Write(out, stage);
    WriteColorSwatches(out, version, classReference);
    out.WriteBytes(kAfterSwatches);
    WriteFolders(out, finalPass, idOffset);
    out.WriteUInt16(0);
    if (version >= 7) out.WriteUInt16(1).WriteText("").WriteUInt32(kNewClassSchema1).WriteClassName("CQTAudioSettings").WriteInt32(0);
    out.WriteByte(1).WriteUInt16(version == 10 ? 0x5800 : 0).WriteUInt16(version == 10 ? 0xFFFF : 0x00FF);
    out.WriteUInt16(511).WriteUInt16(256).WriteInt32(0);

    out.WriteInt32(int32_t(fonts.size()));
    for (const auto& font : fonts) font->Write(out, FolderOf(FontFolder, idOffset));
    WriteDocumentSettings(out, version);
    // Taken before the padding, and relative to start, so bytes already in the stream do not
    // count.
    const size_t written = out.Size() - start;
    if (finalPass) out.PadTo(0, kContentsSectorSize);
    return written;
}

// The pointers lead into folders and are good only until that vector changes. User folders are
// listed even when nothing is filed in them.
std::vector<const CFlaFolder*> CFlaContents::WrittenFolders() const
{
    std::vector<const CFlaFolder*> written;
    if (!libraryFolders) return written;
    // In the order of DefaultFolder. Symbols are counted by type alone, so the Graphic folder is
    // written even if every graphic is filed in a user folder.
    const bool holds[DefaultFolderCount] = {graphicSymbols > 0, buttonSymbols > 0, movieClipSymbols > 0,
                                            !bitmaps.empty(),   !sounds.empty(),   !videos.empty(),
                                            !fonts.empty()};
    for (size_t i = 0; i < folders.size(); ++i)
        if (i >= DefaultFolderCount || holds[i]) written.push_back(&folders[i]);
    return written;
}

// Adds the same offset as CFlaFolder::Write, so an entry's reference matches the id written in the
// folder list.
CFlaFolderRef CFlaContents::FolderOf(size_t index, int32_t idOffset) const
{
    if (!libraryFolders) return {};
    return {folders[index].creationTime, folders[index].id + idOffset};
}

CFlaFolderRef CFlaContents::SymbolFolder(const CDocumentPage& symbol, int32_t idOffset) const
{
    if (!libraryFolders) return {};
    const std::string& name = symbol.displayName;
    // Zero stands for "no match", which works because the search starts behind the default
    // folders.
    size_t best = 0;
    for (size_t i = DefaultFolderCount; i < folders.size(); ++i) {
        const std::string& folder = folders[i].name;
        // A folder holds the names below it: "Butt" is no folder of "Buttons/Play".
        const bool leads = !folder.empty() && name.size() > folder.size() && name.starts_with(folder) &&
                           name[folder.size()] == '/';
        // With folders "UI" and "UI/Icons", the symbol "UI/Icons/Play" goes to the second. Of two
        // folders with equal names the first is kept.
        if (leads && (best == 0 || folder.size() > folders[best].name.size())) best = i;
    }
    if (best != 0) return FolderOf(best, idOffset);
    const size_t byType[] = {GraphicFolder, ButtonFolder, MovieClipFolder};
    return FolderOf(symbol.symbolType < 3 ? byType[symbol.symbolType] : GraphicFolder, idOffset);
}

void CFlaContents::WritePagesAndSymbols(FlaStream& out, int32_t idOffset) const
{
    // Write leaves the class reference alone under the same condition; the two tests must stay in
    // step.
    if (pages.empty() && symbols.empty()) return;
    out.WriteUInt32(kNewClassSchema1).WriteClassName("CDocumentPage");
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) out.WriteUInt16(kFirstClassReference);
        // Pages are not filed in the library, so they get an empty folder reference.
        pages[i]->Write(out, {});
    }
    out.WriteBytes(kEndOfPages);
    if (!symbols.empty()) out.WriteUInt16(kFirstClassReference);
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (i > 0) out.WriteUInt16(kFirstClassReference);
        symbols[i]->Write(out, SymbolFolder(*symbols[i], idOffset));
    }
}

// An empty kind writes nothing and uses no number. Three bitmaps starting at 0x8005 name the class
// once, refer back to it twice and return 0x8009: one number for the class and three for the
// objects.
template <typename Entry>
uint16_t CFlaContents::WriteMedia(FlaStream& out, const std::vector<std::unique_ptr<Entry>>& entries,
                                  const char* className, size_t folderIndex, int32_t idOffset,
                                  uint16_t classReference) const
{
    if (entries.empty()) return classReference;
    out.WriteUInt32(kNewClassSchema1).WriteClassName(className);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.WriteUInt16(classReference);
        entries[i]->Write(out, FolderOf(folderIndex, idOffset));
    }
    return uint16_t(classReference + entries.size() + 1);
}

void CFlaContents::WriteFolders(FlaStream& out, bool finalPass, int32_t idOffset) const
{
    const std::vector<const CFlaFolder*> written = WrittenFolders();
    out.WriteInt32(int32_t(written.size()));
    // Both forms are a pair of int32 values, so the choice does not alter the measured length.
    const CFlaFolderRef userParent = finalPass ? FolderOf(GraphicFolder, idOffset) : CFlaFolderRef{};
    for (const CFlaFolder* folder : written) {
        // The position in folders is recovered from the pointer, because the written list may skip
        // defaults and its own index would not tell the two sorts apart.
        const bool user = size_t(folder - folders.data()) >= DefaultFolderCount;
        folder->Write(out, user ? userParent : CFlaFolderRef{}, idOffset);
    }
}

} // namespace kvx
