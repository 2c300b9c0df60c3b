/*
 * Checks what the base object offers its subclasses: its stream in the current and older layouts,
 * the bit and byte readers over its kept tag bytes, copying, and the notice it gives to its
 * placements. FillObject and ExpectStreamedFieldsEqual work as a pair for the round trip and clone
 * tests. The stream tests run inside a ModelRun, because the layout read depends on the version
 * held by the current keeper; the keeper tests in the middle show that this state belongs to one
 * run on one thread.
 */
#include "model/support/allocation_probe.h"
#include "model/support/model_streams.h"
#include "support/bit_writer.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/component.h"
#include "model/object/data_keeper.h"
#include "model/object/zel_obj.h"
#include "model/shape/shape.h"
#include "model/text/font.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace kvx {

namespace {

using test::ByteVector;

// Sets the same fields that ExpectStreamedFieldsEqual compares. A field added to the stream
// belongs in both, and its value here should differ from the default, as a default value would
// survive a read that skipped it.
void FillObject(zelObj& o)
{
    o.characterId = 0x1234;
    o.SetTagBytes({0xBF, 0x00, 1, 2, 3});
    o.name = "Symbol 7";
    o.matrix = zelMatrix(2.0f, 0.5f, 0.25f, -1.0f, 100, -200);
    o.cxform.redMul = 0.5f;
    o.cxform.alphaAdd = -40;
    o.bounds.Set(-10, -20, 30, 40);
    o.exportState = ExportLinked;
    o.tagCode = 39;
    o.exportInFirstFrame = false;
    o.linkageName = "Linked";
    o.importSource = "lib.swf";
    o.className = "com.example.Thing";
}

void ExpectStreamedFieldsEqual(const zelObj& a, const zelObj& b)
{
    EXPECT_EQ(a.characterId, b.characterId);
    EXPECT_EQ(a.TagBytes(), b.TagBytes());
    EXPECT_EQ(a.name, b.name);
    EXPECT_TRUE(a.matrix.Compare(b.matrix));
    EXPECT_TRUE(a.cxform.Compare(b.cxform));
    EXPECT_EQ(a.bounds, b.bounds);
    EXPECT_EQ(a.exportState, b.exportState);
    EXPECT_EQ(a.tagCode, b.tagCode);
    EXPECT_EQ(a.exportInFirstFrame, b.exportInFirstFrame);
    EXPECT_EQ(a.linkageName, b.linkageName);
    EXPECT_EQ(a.importSource, b.importSource);
    EXPECT_EQ(a.className, b.className);
}

TEST(ZelObj, StreamRoundTripAtTheCurrentVersionKeepsEveryField)
{
    ModelRun run;
    zelObj written;
    FillObject(written);
    const ByteVector bytes = test::Streamed(written);
    zelObj read;
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    ExpectStreamedFieldsEqual(written, read);
    EXPECT_EQ(test::Streamed(read), bytes);
}

TEST(ZelObj, StreamOrderFollowsTheLayout)
{
    ModelRun run;
    zelObj o;
    o.characterId = 5;
    o.tagCode = 2;
    o.name = "n";
    const ByteVector bytes = test::Streamed(o);
    const ByteVector expectedHead = {5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'n', 0, 0, 0x80, 0x3F};
    ASSERT_GE(bytes.size(), expectedHead.size());
    EXPECT_EQ(ByteVector(bytes.begin(), bytes.begin() + expectedHead.size()), expectedHead);
    // 2 + 4 + 5 (id, blob, name) + 24 matrix + 32 cxform + 16 bounds, then
    // export state, tag code, first-frame flag and three empty strings.
    const ByteVector tail = {0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes.size(), 2 + 4 + 5 + 24 + 32 + 16 + tail.size());
    EXPECT_EQ(ByteVector(bytes.end() - tail.size(), bytes.end()), tail);
}

TEST(ZelObj, EveryTruncationOfAnObjectAndThreeStringsEndsInAReadError)
{
    ModelRun run;
    zelObj o;
    FillObject(o);
    oBinStream out;
    o.WriteToBinStream(out);
    out.WriteText("one").WriteText("tw\xC3\xB6").WriteString("three");
    const ByteVector whole = out.Flatten();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        iBinStream in(ByteVector(whole.begin(), whole.begin() + cut));
        zelObj read;
        std::string a, b, c;
        // A cut within the strings leaves the object whole, so this can be true. Once it is false
        // the stream stays failed, and the string reads that follow must leave their targets
        // empty.
        const bool objectRead = read.ReadFromBinStream(in);
        in.ReadText(a).ReadText(b).ReadText(c);
        EXPECT_TRUE(in.Failed());
        EXPECT_FALSE(in.Error().empty());
        if (!objectRead) {
            EXPECT_TRUE(a.empty() && b.empty() && c.empty());
        }
    }
}

TEST(ZelObj, OlderLayoutsAreReadForDataOfOlderVersions)
{
    struct Case {
        int major, minor;
        bool importSource, className;
        bool current;
    };
    // A fresh keeper is at 1.62, where the round trip above reads the current layout, while 1.61
    // and 2.0 to 2.2 use the older one: the choice is not a plain ordering by version.
    const Case cases[] = {
        {1, 0, false, false, false},  {1, 61, true, false, false}, {2, 0, true, false, false},
        {2, 1, true, true, false},    {2, 2, true, true, false},   {2, 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        ModelRun run;
        zelDataKeeper::Instance().SetVersion(c.major, c.minor);
        test::StreamBytes s;
        s.U16(9).U32(0).Narrow("old");
        oBinStream identity;
        zelMatrix().WriteToBinStream(identity);
        zelCxform().WriteToBinStream(identity);
        s.Raw(identity.Flatten()).Raw(ByteVector(16, 0)).U8(ExportLinked);
        if (c.current) {
            s.U16(22).U8(1).Narrow("link").Narrow("src").Narrow("cls");
        } else {
            // The older layout has one extra word before the tag code and three after it, and no
            // first-frame flag. The filler values differ from the tag code, so a word taken from
            // the wrong place shows up as a wrong code.
            s.U16(0xAAAA).U16(22).U16(0xBBBB).U16(0xCCCC).U16(0xDDDD).Narrow("link");
            if (c.importSource) s.Narrow("src");
            if (c.className) s.Narrow("cls");
        }
        zelObj read;
        read.className = "kept";
        read.exportInFirstFrame = false;
        ASSERT_EQ(test::ReadBack(read, s.bytes()), "");
        EXPECT_EQ(read.characterId, 9);
        EXPECT_EQ(read.name, "old");
        EXPECT_EQ(read.tagCode, 22);
        EXPECT_EQ(read.linkageName, "link");
        EXPECT_EQ(read.importSource, c.importSource || c.current ? "src" : "");
        EXPECT_EQ(read.className, c.className || c.current ? "cls" : "kept");
        EXPECT_EQ(read.exportInFirstFrame, c.current);
    }
}

TEST(ZelObj, IsTypeMatchesAKindOrAWholeCategory)
{
    ModelRun run;
    zelImage image;
    zelFont font;
    zelShape shape;
    struct Case {
        const zelObj& object;
        uint32_t asked;
        bool matches;
    };
    // A question whose low byte is 0 asks for a category: 0x0100 matches image (0x0101) and font
    // (0x0103). Otherwise the kind must match too, and bits above the low 16 do not count, as
    // 0x10103 shows.
    const Case cases[] = {
        {image, 0x0100, true}, {font, 0x0100, true},  {shape, 0x0100, false}, {shape, 513, true},
        {image, 513, false},   {shape, 0x0200, true}, {image, 257, true},     {font, 0x10103, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object.IsType(c.asked), c.matches) << c.object.Type() << " asked " << c.asked;
}

TEST(DataKeeper, ComparesItsVersionWithMajorAndMinor)
{
    ModelRun run;
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    // The word keeps the minor version in the high byte: 0x3E is 62, and 0x01 is the major. Words
    // therefore do not sort by age: 2.0 would be 0x0002, below 0x3E01, yet it is newer, so majors
    // have to be compared first. The result is 1 when the keeper is newer than the version asked
    // about and -1 when it is older.
    EXPECT_EQ(keeper.VersionWord(), 0x3E01);
    EXPECT_EQ(keeper.CompareVersion(1, 62), 0);
    EXPECT_EQ(keeper.CompareVersion(1, 61), 1);
    EXPECT_EQ(keeper.CompareVersion(2, 0), -1);
    EXPECT_EQ(keeper.CompareVersion(0, 200), 1);
}

TEST(DataKeeper, EachRunAndEachThreadHasItsOwnKeeper)
{
    zelDataKeeper* outside = &zelDataKeeper::Instance();
    zelDataKeeper* inRun = nullptr;
    {
        ModelRun run;
        inRun = &zelDataKeeper::Instance();
        EXPECT_NE(inRun, outside);
        EXPECT_EQ(&run.Keeper(), inRun);
        {
            ModelRun nested;
            EXPECT_NE(&zelDataKeeper::Instance(), inRun);
        }
        EXPECT_EQ(&zelDataKeeper::Instance(), inRun);
        zelDataKeeper* other = nullptr;
        std::thread([&] { other = &zelDataKeeper::Instance(); }).join();
        EXPECT_NE(other, inRun);
        zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelShape>(), true);
        zelDataKeeper::ReleaseInstance();
        // The empty list shows that a new keeper was made; its address would prove nothing, since
        // the allocator may reuse the old one.
        EXPECT_TRUE(zelDataKeeper::Instance().Library().Components().empty());
    }
    EXPECT_EQ(&zelDataKeeper::Instance(), outside);
}

TEST(DataKeeper, AKeptKeeperComesBackWithItsLibraryAfterEachRun)
{
    // The holder starts empty: the first run makes a keeper and leaves it here when it ends, and
    // the second run takes that one up again with its library.
    std::unique_ptr<zelDataKeeper> kept;
    zelDataKeeper* outside = &zelDataKeeper::Instance();
    {
        ModelRun run(kept);
        zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelShape>(), true);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(&zelDataKeeper::Instance(), outside);
    zelDataKeeper* first = kept.get();
    {
        ModelRun run(kept);
        EXPECT_EQ(&zelDataKeeper::Instance(), first);
        EXPECT_EQ(zelDataKeeper::Instance().Library().Components().size(), 1u);
    }
    EXPECT_EQ(kept.get(), first);
}

struct BitsCase {
    uint32_t bits;
    unsigned count;
    int32_t signedValue;
    uint32_t unsignedValue;
};

TEST(ZelObj, ReadsBitFieldsOfTheKeptTag)
{
    const BitsCase cases[] = {
        {0b11111, 5, -1, 31}, {0b01111, 5, 15, 15}, {0b10000, 5, -16, 16}, {0, 5, 0, 0}, {1, 1, -1, 1},
    };
    for (const BitsCase& c : cases) {
        zelObj o;
        // The field is written twice because a read moves on: the signed read takes the first
        // copy, the unsigned one the second. In five bits 10000 is 16 unsigned and 16 - 32 = -16
        // signed.
        o.SetTagBytes(test::BitWriter().Put(c.bits, c.count).Put(c.bits, c.count).Finish());
        EXPECT_EQ(o.ReadSBits(c.count), c.signedValue) << c.bits;
        EXPECT_EQ(o.ReadUBits(c.count), c.unsignedValue) << c.bits;
    }
}

TEST(ZelObj, ByteReadsContinueAfterTheByteThePendingBitsCameFrom)
{
    zelObj o;
    o.SetTagBytes({0xA0, 0x7F, 0xC0});
    // 0xA0 is 101 00000: three bits give 5 and leave five zeros pending. The byte read takes 0x7F
    // without disturbing them, and after ResetBits the bit read starts at 0xC0, whose top two bits
    // are 3.
    EXPECT_EQ(o.ReadUBits(3), 5u);
    EXPECT_EQ(o.ReadU8(), 0x7F);
    EXPECT_EQ(o.ReadUBits(5), 0u);  // the rest of the first byte
    o.ResetBits();
    EXPECT_EQ(o.ReadUBits(2), 3u);
}

struct HeaderCase {
    const char* name;
    ByteVector bytes;
    uint32_t code;
    uint64_t bodyLength;
};

TEST(ZelObj, ReadsTheTagHeaderOnlyWhenItsBytesAreThere)
{
    // The header is a little-endian word with the code above six length bits: 0x0083 is 2 * 64 +
    // 3, so code 2 and length 3. Length 63, as in 0x00BF, means that a 32-bit length follows, and
    // if that is cut short the code reads as 0 too.
    const HeaderCase cases[] = {
        {"short header", {0x83, 0x00, 1, 2, 3}, 2, 3},
        {"long header", {0xBF, 0x00, 2, 0, 0, 0, 1, 2}, 2, 2},
        {"long length missing a byte", {0xBF, 0x00, 2, 0, 0}, 0, 0},
        {"one byte", {0x83}, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        zelObj o;
        o.SetTagBytes(c.bytes);
        EXPECT_EQ(o.ReadTagHeaderAt(0), c.code);
        EXPECT_EQ(o.TagBodyLength(), c.bodyLength);
    }
    zelObj cut;
    cut.SetTagBytes({0x8A, 0x00, 1});  // claims 10 bytes, holds 1
    EXPECT_EQ(cut.ReadTagHeaderAt(0), 2u);
    // The end is held to the bytes present: 2 of header and the claimed 10 would make 12, but 3
    // are there.
    EXPECT_EQ(cut.TagBodyEnd(), 3u);
}

TEST(ZelObj, ReadsRectMatrixAndColourTransformIntoTheModelForms)
{
    zelObj o;
    test::BitWriter w;
    // Negative numbers are masked to their field width, so -5 in five bits is 27. The seven zero
    // bits fill the rectangle's 25 bits up to 32, since the matrix starts on a new byte.
    w.Put(5, 5).Put(uint32_t(10), 5).Put(uint32_t(-5) & 31, 5).Put(4, 5).Put(uint32_t(-8) & 31, 5);  // RECT, swapped
    w.Put(0, 7);
    w.Put(1, 1).Put(19, 5).Put(0x20000, 19).Put(0x8000, 19);  // scale 2.0, 0.5
    w.Put(0, 1).Put(3, 5).Put(3, 3).Put(uint32_t(-4) & 7, 3);  // no rotation, translate 3, -4
    // Multipliers are in 256ths: 256, -128, 128 and 64 give 1, -0.5, 0.5 and 0.25. The record
    // takes 2 + 4 + 80 bits and two of padding, so the data ends right after it and the ReadU32 at
    // the end runs over.
    w.Put(1, 1).Put(1, 1).Put(10, 4).Put(256, 10).Put(uint32_t(-128) & 1023, 10).Put(128, 10).Put(64, 10);
    w.Put(5, 10).Put(uint32_t(-5) & 1023, 10).Put(0, 10).Put(7, 10).Put(0, 2);
    o.SetTagBytes(w.Finish());
    Rect r;
    o.ReadRect(r);
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.top, -8);
    EXPECT_EQ(r.bottom, 4);
    zelMatrix m;
    o.ReadMatrix(m);
    EXPECT_TRUE(m.Compare(zelMatrix(2.0f, 0.5f, 0.0f, 0.0f, 3, -4)));
    zelCxform c;
    o.ReadCxform(c, true);
    EXPECT_EQ(c.redMul, 1.0f);
    EXPECT_EQ(c.greenMul, -0.5f);
    EXPECT_EQ(c.blueMul, 0.5f);
    EXPECT_EQ(c.alphaMul, 0.25f);
    EXPECT_EQ(c.redAdd, 5);
    EXPECT_EQ(c.greenAdd, -5);
    EXPECT_EQ(c.alphaAdd, 7);
    EXPECT_FALSE(o.ReadOverran());
    o.ReadU32();
    EXPECT_TRUE(o.ReadOverran());
}

TEST(ZelObj, CopyAndCloneAreDeepAndKeepTheClass)
{
    ModelRun run;
    zelComponent source;
    FillObject(source);
    source.marker = 3;
    source.flagWord = 11;
    EXPECT_EQ(source.Copy(nullptr), -1);
    std::unique_ptr<zelObj> clone = source.Clone();
    ASSERT_TRUE(dynamic_cast<zelComponent*>(clone.get()));
    ExpectStreamedFieldsEqual(source, *clone);
    EXPECT_EQ(clone->marker, 3);
    EXPECT_EQ(clone->flagWord, 11u);
    EXPECT_NE(clone->TagBytes().data(), source.TagBytes().data());
    EXPECT_EQ(clone->ReadTagHeaderAt(0), source.ReadTagHeaderAt(0));
}

TEST(ZelObj, PlacementsAreToldWhenTheObjectGoes)
{
    struct Key : zelObjPlacement {
        zelObj* object = nullptr;
        void ForgetObject() override { object = nullptr; }
    } kept, removed;
    auto o = std::make_unique<zelObj>();
    kept.object = removed.object = o.get();
    o->AddPlacement(&kept);
    o->AddPlacement(&removed);
    o->RemovePlacement(&removed);
    o.reset();
    EXPECT_EQ(kept.object, nullptr);
    // The removed placement is not told, so its pointer still holds the old address, which is
    // compared with null and not followed.
    EXPECT_NE(removed.object, nullptr);
}

TEST(ZelObj, LoadsKeptBytesFromADecimalCountAndNeverMoreThanTheDataHolds)
{
    zelObj o;
    std::istringstream good("4abcd");
    EXPECT_EQ(o.LoadDataFromStream(good), 4);
    EXPECT_EQ(o.TagBytes(), (ByteVector{'a', 'b', 'c', 'd'}));

    std::istringstream lying("2000000000xyz");
    // Two billion bytes are claimed and three are there. The load must fail without reserving the
    // claimed size, and must leave the four bytes of the earlier load in place.
    test::LargestAllocation probe;
    EXPECT_EQ(o.LoadDataFromStream(lying), 0);
    EXPECT_LT(probe.Bytes(), 1u << 20);
    EXPECT_EQ(o.TagBytes(), (ByteVector{'a', 'b', 'c', 'd'}));

    for (const char* text : {"0", "-5abc", "x"}) {
        std::istringstream in(text);
        EXPECT_EQ(o.LoadDataFromStream(in), 0) << text;
    }
    EXPECT_EQ(o.LoadDataFromFile("/nonexistent/file"), 0);
}

} // namespace

} // namespace kvx
