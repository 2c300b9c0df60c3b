/*
 * Pins down the exact bytes that FlaStream produces for strings, matrices, colour transforms,
 * colours and padding, and the tags that CFlaClassTagTable writes ahead of objects. The stream
 * tests write into a fresh stream and compare its buffer with literal bytes. The tag tests bind a
 * table to a stream and pass it Record objects that add no bytes of their own, so what is compared
 * is the table's output alone. Text and tag layouts depend on the target version, so those tests
 * create a ScopedFlaTargetVersion before they write.
 */
#include "fla/class_tag_table.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "model/value/color.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

// The min keeps the copy inside the buffer: a stream shorter than n gives a shorter vector, which
// then fails the comparison instead of reading past the end.
ByteVector Head(const FlaStream& s, size_t n) { return ByteVector(s.Bytes().begin(), s.Bytes().begin() + std::min(n, s.Size())); }

TEST(FlaStreamStrings, LengthFormsFollowTheArchiveRules)
{
    // Up to 254 characters the length is one byte. 255 (0xFF) is the escape value, so from there
    // on FF is followed by a 16-bit length: 255 gives FF FF 00. Class names take a 16-bit length
    // without escape, even for 13 characters; 300 is 0x12C, hence 2C 01.
    struct Case {
        size_t length;
        bool classNameForm;
        ByteVector head;
    };
    const Case cases[] = {
        {254, false, {0xFE}},
        {255, false, {0xFF, 0xFF, 0x00}},
        {0xFFFD, false, {0xFF, 0xFD, 0xFF}},
        {13, true, {0x0D, 0x00}},
        {300, true, {0x2C, 0x01}},
    };
    for (const Case& c : cases) {
        FlaStream s;
        s.WriteNarrowString(std::string(c.length, 'x'), c.classNameForm);
        EXPECT_FALSE(s.Failed());
        EXPECT_EQ(Head(s, c.head.size()), c.head) << c.length;
        // Prefix plus characters is the whole output, so a terminating zero would be noticed here.
        EXPECT_EQ(s.Size(), c.head.size() + c.length) << c.length;
    }
}

TEST(FlaStreamStrings, TooLongForTheLengthFieldFailsAndWritesNothing)
{
    // FF FE would read as the UTF-16 marker and FF FF as a 32-bit length.
    for (const size_t length : {size_t(0xFFFE), size_t(65536), size_t(70000)}) {
        FlaStream narrow;
        // The 7 is written first to show that a rejected string leaves earlier output untouched
        // and adds no part of its prefix.
        narrow.WriteByte(7).WriteNarrowString(std::string(length, 'x'), false);
        EXPECT_TRUE(narrow.Failed()) << length;
        EXPECT_EQ(narrow.Bytes(), ByteVector{7}) << length;

        FlaStream wide;
        wide.WriteWideString(std::u16string(length, u'x'), false, true);
        EXPECT_TRUE(wide.Failed()) << length;
        EXPECT_EQ(wide.Size(), 0u) << length;
    }
}

TEST(FlaStreamStrings, TextsTakeTheFormOfTheTargetVersion)
{
    // The length counts UTF-16 units, not bytes: "Ab" is 02 followed by four bytes, and the two
    // UTF-8 bytes of é become the single unit 00E9. At version 6 even WriteText gives no marker
    // and one byte per character.
    struct Case {
        int version;
        std::string text;
        bool marker;
        ByteVector bytes;
    };
    const Case cases[] = {
        {8, "", true, {0xFF, 0xFE, 0xFF, 0x00}},
        {8, "", false, {0x00}},
        {7, "Ab", true, {0xFF, 0xFE, 0xFF, 0x02, 'A', 0, 'b', 0}},
        {10, "\xC3\xA9", false, {0x01, 0xE9, 0x00}},
        {6, "Ab", true, {0x02, 'A', 'b'}},
        // Below 7 the legacy code page (Windows-1252 by default): é is E9.
        {6, "\xC3\xA9", true, {0x01, 0xE9}},
    };
    for (const Case& c : cases) {
        // Lives for one iteration, so the text is written under the version of its own case.
        const kvx::ScopedFlaTargetVersion version(c.version);
        FlaStream s;
        if (c.marker)
            s.WriteText(c.text);
        else
            s.WriteTextNoMarker(c.text);
        EXPECT_EQ(s.Bytes(), c.bytes) << c.version << " " << c.text;
    }
}

TEST(FlaStreamFields, FixedPointTermsAreTruncatedLittleEndian)
{
    FlaStream s;
    // Terms are 16.16 fixed point: -0.5 * 65536 = -32768, or 00 80 FF FF. The second constructor
    // argument, 1.0, is written fourth, after 0.25 and 0. The offsets -20 and 7 are plain int32
    // values.
    s.WriteMatrix(zelMatrix(-0.5f, 1.0f, 0.25f, 0.0f, -20, 7));
    EXPECT_EQ(s.Bytes(), (ByteVector{0x00, 0x80, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0x01, 0x00, 0xEC, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00}));

    FlaStream cx;
    zelCxform transform;
    // The output is four pairs of 16-bit multiplier and addend, with 1.0 written as 256. Red is
    // the second pair (0.5 gives 128, or 80 00) and blue the fourth (addend -1 gives FF FF).
    transform.redMul = 0.5f;
    transform.blueAdd = -1;
    cx.WriteColorTransform(transform);
    EXPECT_EQ(cx.Bytes(), (ByteVector{0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                 0xFF, 0xFF}));

    FlaStream colour;
    // PadTo takes the fill value first and the unit second. Four bytes already fill a unit of 4,
    // so only the second call adds anything, two bytes of AA.
    colour.WriteColor(zelColor(1, 2, 3, 4)).PadTo(0, 4).PadTo(0xAA, 6);
    EXPECT_EQ(colour.Bytes(), (ByteVector{1, 2, 3, 4, 0xAA, 0xAA}));
}

TEST(FlaStreamFields, PaddingFillsUpToTheUnitOnly)
{
    FlaStream s;
    // A stream that ends on the boundary must not gain an empty unit. One byte more, 513, is
    // filled up to 1024.
    s.WriteBytes(ByteVector(512, 1)).PadTo(0, 512);
    EXPECT_EQ(s.Size(), 512u);
    s.WriteByte(1).PadTo(0, 512);
    EXPECT_EQ(s.Size(), 1024u);
    EXPECT_EQ(s.Bytes()[1023], 0);
}

// Smallest possible entry: Write puts nothing in the stream and returns objectIndex, so whatever
// follows the class name comes from the table.
class Record : public kvx::CFLAEntry {
public:
    explicit Record(std::string name) : name_(std::move(name)) {}
    std::string ClassName() const override { return name_; }
    int32_t Write(kvx::CFlaClassTagTable&) override { return objectIndex; }

private:
    std::string name_;
};

TEST(FlaClassTags, ClassesAndObjectsShareOneCounter)
{
    const kvx::ScopedFlaTargetVersion version(8);
    FlaStream s;
    kvx::CFlaClassTagTable table(s);
    Record frame1("CPicFrame"), frame2("CPicFrame"), layer("CPicLayer");
    // Numbers run over classes and objects together: class CPicFrame takes 1, frame1 2, frame2 3,
    // class CPicLayer 4 and layer 5.
    EXPECT_EQ(table.WriteObject(frame1), 2);
    EXPECT_EQ(Head(s, 15), (ByteVector{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'P', 'i', 'c', 'F', 'r', 'a', 'm', 'e'}));
    EXPECT_EQ(s.Bytes().back(), 4);
    const size_t before = s.Size();
    EXPECT_EQ(table.WriteObject(frame2), 3);
    // A known class is named by its number with the top bit set, 0x8001 for class 1, followed by
    // the version byte 4. CPicLayer is class 4, so its second object starts with 0x8004.
    EXPECT_EQ(ByteVector(s.Bytes().begin() + before, s.Bytes().end()), (ByteVector{0x01, 0x80, 0x04}));
    EXPECT_EQ(table.WriteObject(layer), 5);
    Record layer2("CPicLayer");
    const size_t later = s.Size();
    table.WriteObject(layer2);
    EXPECT_EQ(ByteVector(s.Bytes().begin() + later, s.Bytes().begin() + later + 2), (ByteVector{0x04, 0x80}));
}

TEST(FlaClassTags, VersionBytesOfFirstAndLaterObjects)
{
    struct Case {
        int version;
        int firstByte;  // -1: none
        int laterByte;
    };
    const Case cases[] = {{5, 1, 1}, {6, 1, 1}, {7, 2, 2}, {8, 4, 4}, {9, 5, 4}, {10, 5, 4}, {11, -1, 4}};
    for (const Case& c : cases) {
        const kvx::ScopedFlaTargetVersion version(c.version);
        FlaStream s;
        kvx::CFlaClassTagTable table(s);
        Record first("CPicFrame"), later("CPicFrame");
        table.WriteObject(first);
        // New-class marker, a 16-bit word, the name length and the nine letters of CPicFrame make
        // 15 bytes, plus the version byte if there is one.
        const size_t firstSize = 2 + 2 + 2 + 9 + (c.firstByte >= 0 ? 1 : 0);
        ASSERT_EQ(s.Size(), firstSize) << c.version;
        // At version 11 the first object has no version byte, so the last byte is a letter of the
        // class name and there is nothing to compare.
        if (c.firstByte >= 0) {
            EXPECT_EQ(s.Bytes().back(), c.firstByte) << c.version;
        }
        table.WriteObject(later);
        EXPECT_EQ(s.Size(), firstSize + 3) << c.version;
        EXPECT_EQ(s.Bytes().back(), c.laterByte) << c.version;
    }
}

} // namespace

} // namespace kvx
