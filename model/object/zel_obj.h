// The base of every object of the movie model: shapes, texts, buttons,
// morph shapes and sprites directly, the library components through
// zelComponent. It holds what they share (type, character id, the SWF tag
// the object came from, names, placement, bounds, export state) and the
// SWF reader over the kept tag bytes with which subclasses parse their tags.
#pragma once

#include "model/object/kept_tag_reader.h"
#include "model/object/object_type.h"
#include "model/value/color.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "model/value/rect.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;

// What places an object on a timeline (a character key): told when the
// object goes, so that it never points at a deleted object.
class zelObjPlacement {
public:
    virtual void ForgetObject() = 0;

protected:
    ~zelObjPlacement() = default;
};

enum zelExportState : uint8_t {
    ExportNone = 0,
    ExportLinked = 1,    // the symbol has a linkage name
    ExportImported = 2,  // imported from another movie
};

class zelObj {
public:
    zelObj();
    virtual ~zelObj();
    zelObj(const zelObj&) = delete;
    zelObj& operator=(const zelObj&) = delete;

    // The zelObj part of every object's stream, in the current layout.
    virtual void WriteToBinStream(oBinStream& out) const;
    // The zelObj part in the layout the keeper's version picks. False, the
    // stream failed with the reason, when the stream is damaged.
    virtual bool ReadFromBinStream(iBinStream& in);
    // A deep copy of every field but the placements: kept bytes, strings,
    // matrix, colour transform, bounds, flags, stamps and the reader's
    // position. -1 for a null target, else 1.
    virtual int Copy(zelObj* target) const;
    // A new object of the same class filled by Copy; null when that fails.
    virtual std::unique_ptr<zelObj> Clone() const;
    // Appends the library components this object uses, each once.
    virtual void GetUsedComponents(std::vector<zelObj*>& components) const;
    // A decimal byte count, then that many raw bytes as the kept tag bytes;
    // returns the count. The bytes are read as they come, so a count larger
    // than the data allocates no more than the data: such a stream, or a
    // count of 0 or less, returns 0 and keeps the bytes unchanged.
    virtual int32_t LoadDataFromStream(std::istream& in);
    // 0 when the file (a UTF-8 path) cannot be opened, else as above.
    virtual int32_t LoadDataFromFile(const std::string& utf8Path);

    // A type with a non-zero kind matches that type only; a category (kind
    // 0: 0x0100, 0x0200, 0x0600) matches every type in it.
    bool IsType(uint32_t asked) const { return TypeMatches(type, asked); }
    GObjType Type() const { return type; }

    // The SWF tag the object came from, header included.
    const std::vector<uint8_t>& TagBytes() const { return tagBytes_; }
    // Keeps the bytes and reads them from their start.
    void SetTagBytes(std::vector<uint8_t> bytes);
    // Frees the kept bytes (the owning library does so before the
    // object goes).
    void ReleaseTagBytes() { SetTagBytes({}); }

    // Placements that refer to this object; each is told when it goes.
    void AddPlacement(zelObjPlacement* placement);
    void RemovePlacement(zelObjPlacement* placement);

    // SWF reading over the kept tag bytes (little-endian, bounded by them).
    uint8_t ReadU8() { return reader_.Bytes().U8(); }
    uint16_t ReadU16() { return reader_.Bytes().U16(); }
    uint32_t ReadU32() { return reader_.Bytes().U32(); }
    void ResetBits() { reader_.ResetBits(); }
    uint32_t ReadUBits(unsigned count) { return reader_.UBits(count); }
    int32_t ReadSBits(unsigned count) { return reader_.SBits(count); }
    // Red, green, blue, and alpha only when asked (else left as it was).
    void ReadColor(zelColor& color, bool withAlpha);
    // The bytes up to the next NUL; the position moves past it.
    std::string ReadString();
    // See KeptTagReader::ReadTagHeaderAt.
    uint32_t ReadTagHeaderAt(uint64_t position) { return reader_.ReadTagHeaderAt(position); }
    // RECT into left, right, top, bottom, normalised.
    void ReadRect(Rect& rect);
    // MATRIX with its 16.16 terms divided by 65536.
    void ReadMatrix(zelMatrix& matrix);
    // CXFORM (or CXFORMWITHALPHA): multipliers divided by 256; the alpha
    // terms are 1.0 and 0 unless read.
    void ReadCxform(zelCxform& cxform, bool withAlpha);
    uint64_t ReadPosition() const { return reader_.Bytes().Position(); }
    void SeekTo(uint64_t position) { reader_.Bytes().Seek(position); }
    uint64_t TagBodyLength() const { return reader_.BodyLength(); }
    uint64_t TagBodyEnd() const { return reader_.BodyEnd(); }
    // True once a read went past the kept bytes: the tag is damaged.
    bool ReadOverran() const { return reader_.Bytes().Overran(); }

    uint16_t characterId = 0;
    std::string name;  // the library's symbol name
    zelCxform cxform;
    zelMatrix matrix;
    Rect bounds;
    // The library's delete notification is sent for a discarded object only
    // when this is non-zero.
    int32_t marker = 0;
    uint8_t exportState = ExportNone;
    // The SWF tag the object came from (39 for sprites the importer makes,
    // 57 for import placeholders).
    uint16_t tagCode = 0;
    bool exportInFirstFrame = true;
    std::string linkageName;   // the export name
    std::string importSource;  // the URL of the movie an imported symbol comes from
    std::string className;     // the ActionScript class bound to the symbol
    uint8_t hasEdgeBounds = 0;
    Rect edgeBounds;  // as DefineShape4 carries them
    uint32_t creatorStamp[2] = {0, 0};
    uint32_t flagWord = 0;  // the library's sequence number

protected:
    // Subclasses set their type in their constructors.
    GObjType type = GObjNone;

private:
    enum class Layout { Current, V1_0, UpTo2_0, UpTo2_2 };
    static Layout ChooseLayout();

    std::vector<uint8_t> tagBytes_;
    KeptTagReader reader_;
    // A set: a symbol may be placed on every frame of a long movie.
    std::unordered_set<zelObjPlacement*> placements_;
};

} // namespace kvx
