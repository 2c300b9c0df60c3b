// The Add operations: each names a stream by its kind's running number,
// gives it a directory entry and a Contents entry and files it by size.
#include "fla/compound_file.h"

#include "fla/component_param.h"

namespace kvx {

namespace {

// Register compares this with the directory's size, so two entries must already be in place when
// the page is added.
constexpr int32_t kPageDirectoryIndex = 2;

std::string CountError(const char* what)
{
    return std::string("more than 65,535 ") + what + ": the document cannot number them";
}

} // namespace

// The first half of each Add that brings a stream. Both checks come before any change, so a false
// return sets error_ and leaves counters, directory and stream as they were. After a true return
// the number is used up, and the caller still has to build the Contents entry and hand the stream
// to Keep.
bool CFlaCompoundFile::Register(CFlaStreamData& stream, CFlaStreamKind kind, std::string& streamName)
{
    // Bitmaps, sounds and videos share one counter: a bitmap, a sound and a video added in that
    // order take three consecutive Media numbers.
    int* count = kind == StreamPage ? &pageCount_ : kind == StreamSymbol ? &symbolCount_ : &mediaCount_;
    if (*count >= kMaxCount) {
        error_ = CountError(kind == StreamPage ? "pages" : kind == StreamSymbol ? "symbols" : "media items");
        return false;
    }
    // The page sits at directory index 2, right after the Contents.
    if (kind == StreamPage && directory_.size() != size_t(kPageDirectoryIndex)) {
        // Adding any other stream first, or a second page, makes the directory's size differ from
        // 2 and ends here.
        error_ = "the page must be the first stream added";
        return false;
    }
    // The counter is raised first, so the number equals the new count; AddPage relies on that when
    // it reads pageCount_ for the scene name.
    const int number = ++*count;
    // Only the chosen branch is evaluated, so nextDirectoryIndex_ moves on by one for a symbol or
    // media item and stays put for the page.
    std::unique_ptr<CFlaDirEntry> entry = kind == StreamPage   ? MakePageEntry(number, kPageDirectoryIndex)
                                          : kind == StreamSymbol ? MakeSymbolEntry(number, nextDirectoryIndex_++)
                                                                 : MakeMediaEntry(number, nextDirectoryIndex_++);
    // Limited before the cast, because a cast alone would wrap: 4,294,967,301 bytes would be
    // recorded as 5.
    entry->size = uint32_t(std::min<size_t>(stream.data.size(), UINT32_MAX));
    stream.kind = kind;
    // A borrowed pointer: directory_ takes over the entry below, and moving the unique_ptr does
    // not move the entry itself.
    stream.dirEntry = entry.get();
    streamName = std::string(kind == StreamPage ? "Page " : kind == StreamSymbol ? "Symbol " : "Media ") +
                 std::to_string(number);
    directory_.push_back(std::move(entry));
    return true;
}

// The last step of an Add: takes over the stream and links it to its Contents entry. The caller's
// pointer is empty afterwards, so anything read from the stream's data must be read before. A
// stream of exactly kMiniStreamCutoff bytes counts as big.
void CFlaCompoundFile::Keep(std::unique_ptr<CFlaStreamData> stream, CFlaContentsEntry& entry)
{
    stream->contentsEntry = &entry;
    (stream->data.size() < kMiniStreamCutoff ? smallStreams_ : bigStreams_).push_back(std::move(stream));
}

void CFlaCompoundFile::FillEntry(CFlaContentsEntry& entry, std::string streamName, std::string name,
                                 uint16_t symbolId, CFlaLinkage linkage)
{
    // Must run before streamName is moved from below. An item without a name shows its stream's
    // name, such as "Symbol 4".
    entry.displayName = name.empty() ? streamName : std::move(name);
    entry.streamName = std::move(streamName);
    entry.symbolId = symbolId;
    entry.secondId = symbolId;
    entry.linkage = std::move(linkage);
    entry.creationTime = contents_->Now();
}

// Called ahead of Register in the Add methods, so a refused id uses up no stream number and no
// directory entry.
bool CFlaCompoundFile::CheckSymbolId(uint16_t symbolId)
{
    if (symbolId <= kMaxSymbolId) return true;
    error_ = "the symbol id " + std::to_string(symbolId) + " is too large for the document";
    return false;
}

// Only ever raises the value, so ids may come in any order: 7 and then 3 leaves 7. The Contents
// adds this value to its folder ids in the final pass.
void CFlaCompoundFile::NoteSymbolId(uint16_t symbolId)
{
    if (symbolId > contents_->highestSymbolId) contents_->highestSymbolId = symbolId;
}

// The stream must not be null, as Register dereferences it. The last argument is ignored: the page
// is named from its number, "Scene 1" for number 1. The returned pointer is owned by contents_,
// and null means error_ holds the reason.
CDocumentPage* CFlaCompoundFile::AddPage(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, std::string)
{
    std::string streamName;
    if (!CheckSymbolId(symbolId) || !Register(*stream, StreamPage, streamName)) return nullptr;
    auto page = std::make_unique<CDocumentPage>();
    FillEntry(*page, streamName, "Scene " + std::to_string(pageCount_), symbolId, {});
    // Taken before the move, which leaves page empty. The entry lives on the heap, so the pointer
    // stays good when the vector grows.
    CDocumentPage* kept = page.get();
    contents_->pages.push_back(std::move(page));
    Keep(std::move(stream), *kept);
    return kept;
}

// Takes over the stream, the linkage and the component parameters. On false nothing was added to
// the Contents, but the stream passed in is destroyed with the argument.
bool CFlaCompoundFile::AddSymbol(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId,
                                 const CFlaScalingGrid& grid, uint8_t symbolType, std::string name,
                                 CFlaLinkage linkage, std::vector<std::unique_ptr<CFlaComponentParam>> componentParams)
{
    std::string streamName;
    if (!CheckSymbolId(symbolId) || !Register(*stream, StreamSymbol, streamName)) return false;
    auto symbol = std::make_unique<CDocumentPage>();
    FillEntry(*symbol, streamName, std::move(name), symbolId, std::move(linkage));
    symbol->symbolType = symbolType;
    symbol->componentParams = std::move(componentParams);
    symbol->scalingGrid = grid.flag;
    symbol->gridLeft = grid.left;
    symbol->gridTop = grid.top;
    symbol->gridRight = grid.right;
    symbol->gridBottom = grid.bottom;
    // Copied after FillEntry, so an unnamed symbol gets the stream name here too.
    symbol->libraryItemName = symbol->displayName;
    CFlaContents& contents = *contents_;
    // Any other type counts as a graphic, the same fallback SymbolFolder uses. The two must agree,
    // or a symbol could be filed in a default folder that WrittenFolders leaves out.
    if (symbolType == SymbolButton)
        ++contents.buttonSymbols;
    else if (symbolType == SymbolMovieClip)
        ++contents.movieClipSymbols;
    else
        ++contents.graphicSymbols;
    CDocumentPage* kept = symbol.get();
    contents.symbols.push_back(std::move(symbol));
    Keep(std::move(stream), *kept);
    NoteSymbolId(symbolId);
    return true;
}

bool CFlaCompoundFile::AddBitmapMedia(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, uint8_t bitmapKind,
                                      std::string name, CFlaLinkage linkage)
{
    std::string streamName;
    if (!CheckSymbolId(symbolId) || !Register(*stream, StreamBitmap, streamName)) return false;
    auto bits = std::make_unique<CMediaBits>();
    FillEntry(*bits, streamName, std::move(name), symbolId, std::move(linkage));
    bits->bitmapKind = bitmapKind;
    // A JPEG stream is the JPEG bytes followed by four int32 bounds.
    constexpr size_t kBoundsBytes = 16;
    // A stream of 1,016 bytes gives a length of 1,000. The size test keeps the unsigned
    // subtraction from wrapping; shorter streams and other kinds keep the default 0. This has to
    // happen before Keep takes the stream.
    if (bitmapKind == 0 && stream->data.size() >= kBoundsBytes)
        bits->jpegDataLength = int32_t(std::min<size_t>(stream->data.size() - kBoundsBytes, INT32_MAX));
    CMediaBits* kept = bits.get();
    contents_->bitmaps.push_back(std::move(bits));
    Keep(std::move(stream), *kept);
    NoteSymbolId(symbolId);
    return true;
}

// Returns the entry, still owned by contents_, or null with error_ set. The export format, bit
// rate index and flag keep the defaults of CMediaSound.
CMediaSound* CFlaCompoundFile::AddSoundMedia(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId,
                                             uint16_t soundFormat, int32_t sampleCount, int32_t mp3ByteCount,
                                             int32_t waveformByteCount, std::string name, CFlaLinkage linkage)
{
    std::string streamName;
    if (!CheckSymbolId(symbolId) || !Register(*stream, StreamSoundOrVideo, streamName)) return nullptr;
    auto sound = std::make_unique<CMediaSound>();
    FillEntry(*sound, streamName, std::move(name), symbolId, std::move(linkage));
    sound->soundFormat = soundFormat;
    sound->sampleCount = sampleCount;
    sound->mp3ByteCount = mp3ByteCount;
    sound->waveformByteCount = waveformByteCount;
    CMediaSound* kept = sound.get();
    contents_->sounds.push_back(std::move(sound));
    Keep(std::move(stream), *kept);
    NoteSymbolId(symbolId);
    return kept;
}

// Registers under the same kind as a sound; only the entry's class and the list it joins tell the
// two apart.
bool CFlaCompoundFile::AddVideoMedia(std::unique_ptr<CFlaStreamData> stream, uint16_t symbolId, std::string name,
                                     CFlaLinkage linkage)
{
    std::string streamName;
    if (!CheckSymbolId(symbolId) || !Register(*stream, StreamSoundOrVideo, streamName)) return false;
    auto video = std::make_unique<CMediaVideoStream>();
    FillEntry(*video, streamName, std::move(name), symbolId, std::move(linkage));
    CMediaVideoStream* kept = video.get();
    contents_->videos.push_back(std::move(video));
    Keep(std::move(stream), *kept);
    NoteSymbolId(symbolId);
    return true;
}

// A font has no stream, so it skips Register and Keep and takes no directory entry. Its limit is
// therefore checked against the list itself, before anything is added.
bool CFlaCompoundFile::AddFontItem(uint16_t symbolId, std::string name, std::string faceName, uint8_t size,
                                   uint8_t bold, uint8_t italic, uint8_t furtherByte, CFlaLinkage linkage)
{
    if (!CheckSymbolId(symbolId)) return false;
    if (contents_->fonts.size() >= size_t(kMaxCount)) {
        error_ = CountError("fonts");
        return false;
    }
    auto font = std::make_unique<CFlaFontItem>();
    font->name = std::move(name);
    font->faceName = std::move(faceName);
    font->symbolId = symbolId;
    font->secondId = symbolId;
    font->size = size;
    font->bold = bold;
    font->italic = italic;
    font->furtherByte = furtherByte;
    font->linkage = std::move(linkage);
    font->creationTime = contents_->Now();
    contents_->fonts.push_back(std::move(font));
    return true;
}

} // namespace kvx
