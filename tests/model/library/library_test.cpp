/*
 * Checks the library on small instances: default names, lookup by character id, the stream it
 * writes and reads, and what its destructor reports. Tests that stream first make a ModelRun,
 * which gives the thread a keeper of its own, and then go from a written library to bytes to a
 * library read back. The failure tests damage those bytes at a computed offset, cut them short or
 * build a header by hand. The last two tests read references, which are looked up in the current
 * keeper's library instead of one passed in.
 */
#include "model/support/allocation_probe.h"
#include "model/support/model_streams.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/library/object_refs.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/text/font.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

// A text of the text model stands in for the factory's class.
class FactoryText : public zelObj {
public:
    // The type is what marks the object as a text in the stream; the class adds no fields, so what
    // follows the type word is the plain object's data.
    FactoryText() { type = GObjText; }
};

// The flag decides whether the name is used up: false gives the name for counter plus one and
// leaves the counter alone, true also advances it. So the first two calls both say Symbol 1, and
// the last says Symbol 3 while the counter is still 2.
TEST(Library, DefaultNamesCountFromOne)
{
    zelLibrary library;
    std::string name;
    library.MakeDefaultName(name, false);
    EXPECT_EQ(name, "Symbol 1");
    library.MakeDefaultName(name, true);
    EXPECT_EQ(name, "Symbol 1");
    library.MakeDefaultName(name, true);
    EXPECT_EQ(name, "Symbol 2");
    library.MakeDefaultName(name, false);
    EXPECT_EQ(name, "Symbol 3");
    EXPECT_EQ(library.symbolNameCounter, 2);
}

// The second argument of AddComponent asks for a sequence number, kept in flagWord: the unnumbered
// shape stays at 0 and uses up no number, so the next two get 1 and 2. Id 0 means no id, hence the
// lookup of 0 finds nothing although the unnumbered shape holds it.
TEST(Library, FindsTheFirstComponentWithAnIdButNeverId0)
{
    zelLibrary library;
    zelObj* unnumbered = library.AddComponent(std::make_unique<zelShape>(), false);
    zelObj* first = library.AddComponent(std::make_unique<zelShape>(), true);
    zelObj* second = library.AddComponent(std::make_unique<zelImage>(), true);
    first->characterId = second->characterId = 5;
    EXPECT_EQ(unnumbered->characterId, 0);
    EXPECT_EQ(library.FindComponent(0), nullptr);
    EXPECT_EQ(library.FindComponent(5), first);
    EXPECT_EQ(library.FindComponent(6), nullptr);
    EXPECT_EQ(unnumbered->flagWord, 0u);
    EXPECT_EQ(first->flagWord, 1u);
    EXPECT_EQ(second->flagWord, 2u);

    zelShape user;
    user.characterId = 9;
    library.userObjects.push_back(&user);
    library.ClearCharacterIds();
    EXPECT_EQ(first->characterId, 0);
    EXPECT_EQ(user.characterId, 0);
}

// The id map an import holds answers as the search of the list would: the
// first component of an id, whether there before the index or added later,
// and nothing once the ids are cleared.
TEST(Library, AnIdIndexAnswersAsTheSearch)
{
    zelLibrary library;
    auto withId = [](uint16_t id) {
        auto shape = std::make_unique<zelShape>();
        shape->characterId = id;
        return shape;
    };
    zelObj* before = library.AddComponent(withId(5), true);
    {
        const zelLibrary::IdIndex index(library);
        const zelLibrary::IdIndex inner(library);
        library.AddComponent(withId(5), true);
        zelObj* later = library.AddComponent(withId(7), true);
        library.AddComponent(withId(0), true);
        EXPECT_EQ(library.FindComponent(5), before);
        EXPECT_EQ(library.FindComponent(7), later);
        EXPECT_EQ(library.FindComponent(0), nullptr);
        EXPECT_EQ(library.FindComponent(8), nullptr);
        library.ClearCharacterIds();
        EXPECT_EQ(library.FindComponent(5), nullptr);
    }
    // The id is set directly on the object, without a call to the library, so it takes a fresh
    // search of the list to find it.
    before->characterId = 8;
    EXPECT_EQ(library.FindComponent(8), before) << "the search again once the index is gone";
}

// Numbering goes on from the stream: the counter starts at 10, three additions take it to 13, that
// value is streamed, and the components read get 14, 15 and 16. For each of them the read callback
// comes before the added callback; 513, 257 and 259 are the types of shape, image and font.
TEST(Library, StreamRoundTripNumbersAndAnnouncesEachComponent)
{
    ModelRun run;
    zelLibrary written;
    written.symbolNameCounter = 4;
    written.sequenceCounter = 10;
    auto* shape = written.AddComponent(std::make_unique<zelShape>(), true);
    shape->characterId = 1;
    auto image = std::make_unique<zelImage>();
    image->characterId = 2;
    image->sourceName = "photo";
    written.AddComponent(std::move(image), true);
    written.AddComponent(std::make_unique<zelFont>("Verdana", true, false), true);
    const ByteVector bytes = test::Streamed(written);

    zelLibrary read;
    std::vector<std::string> calls;
    read.onComponentRead = [&](int zero, zelObj* o) {
        calls.push_back("read " + std::to_string(zero) + " " + std::to_string(o->Type()));
    };
    read.onAdded = [&](zelObj* o) { calls.push_back("added " + std::to_string(o->flagWord)); };
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"read 0 513", "added 14", "read 0 257", "added 15", "read 0 259",
                                               "added 16"}));
    EXPECT_EQ(read.symbolNameCounter, 4);
    ASSERT_EQ(read.Components().size(), 3u);
    EXPECT_EQ(static_cast<zelImage&>(*read.Components()[1]).sourceName, "photo");
    EXPECT_EQ(static_cast<zelFont&>(*read.Components()[2]).faceName, "Verdana");
    EXPECT_EQ(read.sequenceCounter, 16);
    read.sequenceCounter = written.sequenceCounter;  // the rest streams as written
    // The flag words now differ from the written ones (11, 12, 13), so equal bytes also show that
    // they are not in the stream.
    for (const auto& c : read.Components()) c->flagWord = 0;
    EXPECT_EQ(test::Streamed(read), bytes);
}

TEST(Library, TextsAndLibrarySpritesComeFromTheFactories)
{
    ModelRun run;
    zelLibrary written;
    written.AddComponent(std::make_unique<FactoryText>(), true);
    const ByteVector bytes = test::Streamed(written);

    // Without the factory the model's own text class reads it, and finds
    // no text's stream in the factory class's one.
    zelLibrary withoutFactory;
    const std::string error = test::ReadBack(withoutFactory, bytes);
    EXPECT_NE(error.find("component 0 at byte 16 (text)"), std::string::npos) << error;

    zelLibrary read;
    int made = 0;
    read.textFactory = [&] {
        ++made;
        return std::make_unique<FactoryText>();
    };
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    EXPECT_EQ(made, 1);
    ASSERT_EQ(read.Components().size(), 1u);
    EXPECT_NE(dynamic_cast<FactoryText*>(read.Components()[0].get()), nullptr);
}

TEST(Library, AnUnknownTypeEndsTheReadWithAnErrorAndKeepsWhatCameBefore)
{
    ModelRun run;
    zelLibrary written;
    written.AddComponent(std::make_unique<zelShape>(), true);
    written.AddComponent(std::make_unique<zelShape>(), true);
    ByteVector bytes = test::Streamed(written);
    // Past the 16-byte header each shape takes half of what remains, so this is where the second
    // one's type word begins. It is little-endian: 01 02 for 513, and with its low byte set to
    // 0x99 it reads 0x0299, or 665.
    const size_t second = 16 + (bytes.size() - 16) / 2;  // two shapes of the same size
    bytes[second] = 0x99;
    zelLibrary read;
    const std::string error = test::ReadBack(read, bytes);
    EXPECT_NE(error.find("component 1 at byte " + std::to_string(second) + ": unknown object type 665"),
              std::string::npos)
        << error;
    EXPECT_EQ(read.Components().size(), 1u);
}

TEST(Library, AShapeWithARecordOfUnknownKindStopsTheRead)
{
    ModelRun run;
    zelLibrary written;
    auto shape = std::make_unique<zelShape>();
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 2));
    written.AddComponent(std::move(shape), true);
    written.AddComponent(std::make_unique<zelImage>(), true);
    ByteVector bytes = test::Streamed(written);
    zelShape alone;
    alone.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 2));
    // Streaming an equal shape alone gives the length of the shape inside the library stream; its
    // single straight edge takes the last 13 bytes, kind byte first. The assertion below stops the
    // test if that layout changes, before a wrong byte is altered.
    const size_t kind = 16 + 2 + test::Streamed(alone).size() - 13;  // header, type word, the shape up to its record
    ASSERT_EQ(bytes[kind], ShapeRecordStraightEdge);
    bytes[kind] = 7;
    zelLibrary read;
    const std::string error = test::ReadBack(read, bytes);
    EXPECT_NE(error.find("component 0 at byte 16 (shape): shape record 0"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown kind 7"), std::string::npos) << error;
    EXPECT_TRUE(read.Components().empty());
}

TEST(Library, AHostileComponentCountIsRefusedAtOnce)
{
    ModelRun run;
    // The fourth header word is the component count. It promises 2147483647 components where 12
    // bytes follow, so the count has to be refused before room is made for it.
    const ByteVector bytes = test::StreamBytes().U32(0).U32(0).U32(0).U32(0x7FFFFFFF).Raw(ByteVector(12, 1)).bytes();
    zelLibrary read;
    int announced = 0;
    read.onAdded = [&](zelObj*) { ++announced; };
    test::LargestAllocation probe;
    const std::string error = test::ReadBack(read, bytes);
    EXPECT_NE(error.find("library component count 2147483647"), std::string::npos) << error;
    EXPECT_LT(probe.Bytes(), 1024u);
    EXPECT_EQ(announced, 0);
}

TEST(Library, EveryTruncationOfALibraryStreamEndsInAReadError)
{
    ModelRun run;
    zelLibrary written;
    auto shape = std::make_unique<zelShape>();
    shape->fillStyles.push_back(std::make_unique<zelFillStyle>());
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(1, 2, 3, 4));
    written.AddComponent(std::move(shape), true);
    auto image = std::make_unique<zelImage>();
    image->SetImageData({1, 2, 3}, ImageFormatJpeg);
    written.AddComponent(std::move(image), true);
    const ByteVector whole = test::Streamed(written);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        zelLibrary read;
        EXPECT_NE(test::ReadBack(read, ByteVector(whole.begin(), whole.begin() + cut)), "") << cut;
    }
}

TEST(Library, TheDestructorFreesKeptBytesAndAnnouncesEachDeletionOnce)
{
    std::vector<std::pair<zelObj*, size_t>> deleted;
    std::vector<zelObj*> added;
    {
        zelLibrary library;
        // The object can still be asked for its bytes here, and must answer with none: they are
        // freed before the announcement.
        library.onDelete = [&](zelObj* o) { deleted.push_back({o, o->TagBytes().size()}); };
        for (int i = 0; i < 3; ++i) {
            auto shape = std::make_unique<zelShape>();
            shape->SetTagBytes(ByteVector(100, uint8_t(i)));
            added.push_back(library.AddComponent(std::move(shape), true));
        }
    }
    ASSERT_EQ(deleted.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(deleted[i].first, added[i]);
        EXPECT_EQ(deleted[i].second, 0u);
    }
}

// Reading a reference looks for a font of the same name and style in the current library and adds
// one if there is none, so three references leave two components. A reference is a 32-bit length,
// the name, two style flags and wideCodes: 4 + 5 + 3 = 12 bytes for Arial.
TEST(Library, FontReferencesFindOrMakeOneFontPerNameAndStyle)
{
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    zelFont bold("Arial", true, false);
    bold.wideCodes = 1;
    oBinStream out;
    WriteFontRef(out, bold);
    WriteFontRef(out, bold);
    WriteFontRef(out, zelFont("Arial", false, false));
    const ByteVector flat = out.Flatten();
    EXPECT_EQ(ByteVector(flat.begin(), flat.begin() + 12), (ByteVector{5, 0, 0, 0, 'A', 'r', 'i', 'a', 'l', 1, 0, 1}));
    iBinStream in(flat);
    zelFont* first = ReadFontRef(in);
    zelFont* again = ReadFontRef(in);
    zelFont* plain = ReadFontRef(in);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, plain);
    EXPECT_EQ(library.Components().size(), 2u);
    EXPECT_EQ(library.GetOrCreateFont("Arial", true, false), first);
    EXPECT_EQ(ReadFontRef(in), nullptr);  // the stream has ended
}

// A reference is the 16-bit id, low byte first: 300 is 0x012C, written 2C 01. Null is written as
// id 0 and reads back as null; 301 belongs to no component and gives null as well.
TEST(Library, ObjectReferencesResolveAgainstTheCurrentLibrary)
{
    ModelRun run;
    zelObj* image = zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelImage>(), true);
    image->characterId = 300;
    oBinStream out;
    WriteObjectRef(out, image);
    WriteObjectRef(out, nullptr);
    out.WriteUInt16(301);
    EXPECT_EQ(out.Flatten(), (ByteVector{0x2C, 0x01, 0, 0, 0x2D, 0x01}));
    iBinStream in(out.Flatten());
    EXPECT_EQ(ReadObjectRef(in), image);
    EXPECT_EQ(ReadObjectRef(in), nullptr);
    EXPECT_EQ(ReadObjectRef(in), nullptr);
}

} // namespace

} // namespace kvx
