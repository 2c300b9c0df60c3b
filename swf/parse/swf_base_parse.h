// The base of every object that reads a movie: the whole movie in one
// buffer, its header, the record-header reader and the list of character
// ids in use.
#pragma once

#include "swf/parse/movie_loader.h"
#include "swf/parse/record_span.h"
#include "swf/records/record_reader.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFCharacterVal;
class CSWFFilter;
class CSWFFrame;
class CSWFTag;
class FDTDefineBlockTag;
class FMovieWriter;
enum class ImageFileType : uint8_t;

class TagWalker;
class UniqueFileNames;
}

namespace kvx {

class CSWFBaseParse {
public:
    // Stage 0 announces the range, stage 1 the position of the next record.
    using ProgressCallback = std::function<void(int stage, int value)>;

    CSWFBaseParse();
    virtual ~CSWFBaseParse();
    CSWFBaseParse(const CSWFBaseParse&) = delete;
    CSWFBaseParse& operator=(const CSWFBaseParse&) = delete;

    // Parses, then frees the buffer: for callers that only want the records.
    virtual bool ParseAndRelease(const std::string& path);
    // Loads the movie; with headerOnly reads the header and the header
    // records, else walks every record. A used object starts afresh.
    virtual bool ParseFile(const std::string& path, bool headerOnly);
    // The same over a file's bytes in memory, which need not outlive the
    // call; the source file name set beforehand decides the projector search.
    bool ParseBytes(std::span<const uint8_t> bytes, bool headerOnly);
    virtual bool WalkTags(bool isSprite, int depth, uint32_t endOffset);
    virtual bool ScanHeaderTags();

    // Why the last ParseFile failed.
    const std::string& GetLoadError() const { return loadError_; }
    kvx::LoadFailure GetLoadFailure() const { return loadFailure_; }
    // What the last load found wrong without failing (a header whose length
    // is not the movie's); empty when nothing.
    const std::string& GetLoadWarning() const { return loadWarning_; }
    // "the movie is cut short: N of M bytes" when the file ends before the
    // movie its header declares; empty for a whole movie (or one whose end
    // has not been read yet). What was there is parsed.
    const std::string& GetCutShortWarning() const { return cutShortWarning_; }

    // The file name decides whether a projector executable is searched for
    // its movie; when not set, ParseFile takes it from the path.
    void SetSourcePath(const std::string& path) { sourcePath_ = path; }
    void SetSourceFileName(const std::string& name) { sourceFileName_ = name; }
    const std::string& GetSourcePath() const { return sourcePath_; }
    const std::string& GetSourceFileName() const { return sourceFileName_; }

    void SetProgressCallback(ProgressCallback callback) { progress_ = std::move(callback); }
    void SetDetail(bool detail) { detail_ = detail; }
    void SetDecompileWhileParsing(bool on) { decompileWhileParsing_ = on; }
    bool GetDecompileWhileParsing() const { return decompileWhileParsing_; }

    uint8_t GetVersion() const { return version_; }
    uint8_t GetRequiredVersion() const { return requiredVersion_; }
    uint8_t GetScriptVersion() const { return scriptVersion_; }
    bool IsCompressed() const { return compressed_; }
    bool IsProtected() const { return protected_; }
    bool HasProductInfoRecord() const { return hasProductInfo_; }
    uint32_t GetDeclaredSize() const { return declaredSize_; }
    // Bytes of the uncompressed movie, header included.
    uint32_t GetMovieSize() const { return movieSize_; }
    // Bytes held in memory; fewer than the movie size for a cut-off file.
    uint64_t GetBufferSize() const { return buffer_.size(); }
    const kvx::TwipsRect& GetStageRect() const { return stageRect_; }
    int32_t GetStageWidth() const { return stageWidth_; }
    int32_t GetStageHeight() const { return stageHeight_; }
    float GetFrameRate() const { return frameRate_; }
    uint32_t GetFrameCount() const { return frameCount_; }
    uint32_t GetBackgroundColor() const { return backgroundColor_; }
    // Whether a SetBackgroundColor record gave the colour; players show a
    // movie without one on white.
    bool HasBackgroundColor() const { return hasBackgroundColor_; }
    uint32_t GetFirstRecordPosition() const { return firstRecordPos_; }

    // The bytes of a record; empty once the buffer is released or when the
    // record does not lie in it. Decoders read records only through this.
    std::span<const uint8_t> GetRecordBytes(const kvx::RecordSpan& record) const;

    // The 4-bit SoundFormat of a DefineSound, the StreamSoundCompression of a
    // stream-sound head; -1 for any other record.
    int GetSoundFormat(const CSWFTag& record) const;
    // A DefineSound, or a stream-sound head with its blocks (its children),
    // as a file image: WAV for uncompressed and ADPCM sound, the MP3 stream
    // for MP3. True with `out` empty for a head without blocks; false for
    // formats without a decoder (Nellymoser, Speex, ...), other records and
    // sounds larger than the sound cap.
    bool DecodeSoundTag(std::vector<uint8_t>& out, const CSWFTag& record) const;
    // A DefineVideoStream record and its VideoFrame children as an FLV file
    // image. True with `out` empty for a stream of no frames and for
    // DefineVideo; false for any other record.
    bool BuildFlvFromVideoStream(std::vector<uint8_t>& out, const CSWFTag& record) const;

    // The body of a record, after its header; empty as GetRecordBytes.
    std::span<const uint8_t> GetRecordBody(const kvx::RecordSpan& record) const;
    // The part of [offset, offset + length) that the buffer holds: a movie
    // cut short holds fewer bytes than its records claim.
    std::span<const uint8_t> GetBufferBytes(uint64_t offset, uint64_t length) const;
    // The root of the record tree, when the subclass builds one.
    virtual CSWFTag* MovieRoot() const { return nullptr; }

    // The movie's last JPEGTables record, which DefineBits images need; null
    // when it has none.
    const CSWFTag* GetJpegTablesRecord() const { return jpegTables_; }
    // The image of an image record (codes 6, 20, 21, 35, 36, 90) as the
    // bytes of a standard file of `type`. False, with `out` empty and the
    // reason (record and offset first), for another record, a released
    // buffer or data that does not decode.
    bool DecodeBitmapTag(const CSWFTag& record, std::vector<uint8_t>& out, ImageFileType& type,
                         std::string* error = nullptr) const;
    // The pixel size of an image record, read from the record's fields or
    // its image data's headers without decoding pixels; 0 x 0 when unreadable.
    bool GetBitmapTagSize(const CSWFTag& record, uint32_t& width, uint32_t& height) const;

    // A raw copy of the record for `writer`, its body borrowed from the movie
    // buffer: the tag code and body as the record header gives them, the id
    // of a definition apart. A definition keeps its id with keepId and takes
    // the writer's next id otherwise. Null for a placeholder font and for a
    // record the buffer does not hold.
    std::unique_ptr<FDTDefineBlockTag> MakeBlockTag(FMovieWriter& writer, const CSWFTag& record, bool keepId) const;
    // A movie that shows the one record with what it needs, written to the
    // UTF-8 path after the overwrite prompt; `rect` receives its frame
    // rectangle in twips. Without includeScripts a sprite's scripts are left
    // out. False when the prompt declines, when a font's pages would need ids
    // past 65535, or when the movie cannot be written.
    bool ExportTagAsSwf(const std::string& path, const CSWFTag& record, kvx::TwipsRect& rect, bool includeScripts);
    // The same for a frame: the definitions before it, its placements (with
    // their clip actions when includeScripts is set), sounds and actions.
    bool ExportTagAsSwf(const std::string& path, const CSWFFrame& frame, kvx::TwipsRect& rect, bool includeScripts);

    // The media of a record written into `folder` as "<name>.<extension>",
    // the name made safe and defaulting to the record's label ("image 5"):
    // images as the file they decode to (jpg, bmp, png, gif), DefineSound and
    // stream-sound heads as mp3 for MP3 data and wav otherwise, video streams
    // as flv. The file is written only when there is something to write and
    // the overwrite prompt agrees; `outPath` then receives its path. False
    // for another kind of record, data that does not decode, nothing to
    // write, a declined prompt or a failed write, with the reason in `error`.
    // With `names`, the names a run has handed out, a name handed out before
    // takes a numbered suffix, so the run writes no file twice.
    bool ExportImage(const std::string& folder, const CSWFTag& record, const std::string& name = {},
                     std::string* outPath = nullptr, std::string* error = nullptr,
                     kvx::UniqueFileNames* names = nullptr) const;
    bool ExportSound(const std::string& folder, const CSWFTag& record, const std::string& name = {},
                     std::string* outPath = nullptr, std::string* error = nullptr,
                     kvx::UniqueFileNames* names = nullptr) const;
    bool ExportVideo(const std::string& folder, const CSWFTag& record, const std::string& name = {},
                     std::string* outPath = nullptr, std::string* error = nullptr,
                     kvx::UniqueFileNames* names = nullptr) const;

    // An uncompressed copy of the compressed movie file this parser was given
    // (source path and file name), written whole or not at all. False for an
    // uncompressed movie, a projector, an unreadable or damaged file and one
    // that inflates past the movie cap.
    bool SaveDecompressed(const std::string& target) const;
    // The payload of a DefineBinaryData record: its body after the id and
    // the reserved word, whichever header form the record has. False for any
    // other record or a failed write.
    bool ExportBinaryData(const std::string& path, const CSWFTag& record) const;
    // A placement's clip-action block as the movie buffer holds it.
    std::span<const uint8_t> GetClipActionBytes(const CSWFCharacterVal& value) const;

    // Reads a record header at the movie's read position and returns its
    // code; a record that does not end inside the movie reads as End.
    uint16_t GetTagHeader();
    uint32_t GetRecordStart() const { return header_.recordStart; }
    uint32_t GetRecordEnd() const { return header_.recordEnd; }
    uint32_t GetRecordBodyLength() const { return header_.bodyLength; }

    // A movie string as UTF-8: stored so from SWF 6 on, in the legacy code
    // page before.
    std::string SwfStringToUtf8(std::string_view bytes) const;

    bool RegisterCharacterId(uint16_t id, bool ifAbsent);
    uint16_t GetMaxCharacterId() const;
    void CollectCharacterIds();
    const std::vector<uint16_t>& GetCharacterIds() const { return characterIds_; }

protected:
    // What GetTagHeader leaves for the handler of the current record; a
    // nested sprite walk saves and restores it as one piece.
    struct TagHeaderState {
        uint32_t recordStart = 0;
        uint32_t longFormMark = 0;
        uint32_t recordEnd = 0;
        uint32_t bodyLength = 0;
        uint32_t pendingStart = 0;   // span of the record a handler creates,
        uint32_t pendingLength = 0;  // header included
    };

    // Forgets the previous movie; subclasses also drop what they built.
    virtual void ClearMovie();

    const uint8_t* GetBufferData() const { return buffer_.data(); }


    ProgressCallback progress_;
    TagHeaderState header_;
    std::string sourcePath_;
    std::string sourceFileName_;
    std::string loadError_;
    kvx::LoadFailure loadFailure_ = kvx::LoadFailure::None;
    std::string loadWarning_;
    std::string cutShortWarning_;
    std::vector<uint16_t> characterIds_;
    const CSWFTag* jpegTables_ = nullptr;  // the last JPEGTables record read
    kvx::TwipsRect stageRect_{0, 8000, 0, 8000};
    float frameRate_ = 12.0f;
    uint32_t frameCount_ = 1;
    uint32_t movieSize_ = 0;
    uint32_t declaredSize_ = 0;
    uint32_t backgroundColor_ = 0;
    uint32_t firstRecordPos_ = 0;
    int32_t stageWidth_ = 0;
    int32_t stageHeight_ = 0;
    uint8_t version_ = 0;
    uint8_t requiredVersion_ = 6;
    uint8_t scriptVersion_ = 1;
    bool decompileWhileParsing_ = false;
    bool compressed_ = false;
    bool protected_ = false;
    bool hasProductInfo_ = false;
    bool hasBackgroundColor_ = false;
    bool detail_ = true;

    // The movie's read position: record headers and the header fields.
    kvx::RecordReader movieIn_;

private:
    friend class kvx::TagWalker;

    bool LoadFailed(const kvx::MovieLoader& loader);
    // The load, header and walk of ParseFile and ParseBytes from an opened loader.
    bool ParseOpened(std::unique_ptr<kvx::MovieLoader> loader, bool headerOnly);
    void ReadHeaderFields();
    // The reader keeps its position: a header-only load grows the buffer under it.
    void AttachBuffer();
    // Header-only loads read the movie only as far as the scan gets.
    bool EnsureLoaded(uint64_t end);

    kvx::MovieBuffer buffer_;
    std::unique_ptr<kvx::MovieLoader> pendingLoader_;
};

} // namespace kvx
