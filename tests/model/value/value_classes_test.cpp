/*
 * Checks the model's small value types: their stream layout, matrix and colour arithmetic,
 * comparison, cloning and conversion from SWF terms. Stream tests write a value with Streamed,
 * compare the bytes with a layout built by hand, and read them into another object with ReadBack.
 * Values that are not streamed are set to something unusual first, so a test can tell whether
 * reading resets them or leaves them alone. Arithmetic tests work with limits as well as plain
 * numbers, because results have to stay within their integer ranges.
 */
#include "model/support/model_streams.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/value/color.h"
#include "model/value/cxform.h"
#include "model/value/fill_style.h"
#include "model/value/gradient.h"
#include "model/value/line_style.h"
#include "model/value/matrix.h"
#include "model/value/rect.h"
#include "model/value/swf_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvx {

namespace {

using test::ByteVector;

// Four bytes, lowest first: 1.0f is 0x3F800000 and gives 00 00 80 3F.
ByteVector FloatBytes(float f)
{
    oBinStream o;
    o.WriteFloat(f);
    return o.Flatten();
}

TEST(ValueClasses, DefaultsStreamAsTheirLayoutsSay)
{
    const ByteVector one = FloatBytes(1.0f);
    // Scale, two zero skews, scale, two zero translations: 24 bytes. The literal below checks this
    // construction before anything else relies on it.
    ByteVector identityMatrix = one;
    identityMatrix.insert(identityMatrix.end(), 8, 0);
    identityMatrix.insert(identityMatrix.end(), one.begin(), one.end());
    identityMatrix.insert(identityMatrix.end(), 8, 0);
    EXPECT_EQ(identityMatrix, (ByteVector{0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0,
                                     0, 0}));
    // Four multipliers of 1.0 followed by four 32-bit additions of 0, 32 bytes in all.
    ByteVector identityCxform;
    for (int i = 0; i < 4; ++i) identityCxform.insert(identityCxform.end(), one.begin(), one.end());
    identityCxform.insert(identityCxform.end(), 16, 0);

    EXPECT_EQ(test::Streamed(zelColor()), (ByteVector{0, 0, 0, 0xFF}));
    EXPECT_EQ(test::Streamed(zelMatrix()), identityMatrix);
    EXPECT_EQ(test::Streamed(zelCxform()), identityCxform);
    // The colour comes first in the stream, although the constructor takes the ratio first.
    EXPECT_EQ(test::Streamed(zelGradientRecord(9, zelColor(1, 2, 3, 4))), (ByteVector{1, 2, 3, 4, 9}));
    zelLineStyle line;
    line.width = 20;
    EXPECT_EQ(test::Streamed(line), (ByteVector{0, 0, 0, 0xFF, 20, 0, 0, 0}));
}

TEST(ValueClasses, MatrixAndColourTransformKeepTheirTermOrderInTheStream)
{
    const zelMatrix m(1.5f, 2.5f, 0.25f, -0.75f, -7, 9);
    ByteVector expected;
    // The stream order is scaleX, skew0, skew1, scaleY, unlike the constructor's, which has both
    // scales first. The four values differ, so any swap would show.
    for (float f : {1.5f, 0.25f, -0.75f, 2.5f}) {
        const ByteVector b = FloatBytes(f);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    // -7 as a 32-bit two's complement number is 0xFFFFFFF9, written lowest byte first.
    expected.insert(expected.end(), {0xF9, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0});
    EXPECT_EQ(test::Streamed(m), expected);
    zelMatrix read;
    ASSERT_EQ(test::ReadBack(read, expected), "");
    EXPECT_TRUE(read.Compare(m));

    zelCxform c;
    c.redMul = 0.5f, c.greenMul = 0.25f, c.blueMul = 2.0f, c.alphaMul = -1.0f;
    c.redAdd = 1, c.greenAdd = 2, c.blueAdd = 3, c.alphaAdd = 4;
    const ByteVector cb = test::Streamed(c);
    // Multipliers fill bytes 0 to 15 in the order red, green, blue, alpha; the additions follow
    // from byte 16 in the same order.
    EXPECT_EQ(ByteVector(cb.begin(), cb.begin() + 4), FloatBytes(0.5f));
    EXPECT_EQ(ByteVector(cb.begin() + 12, cb.begin() + 16), FloatBytes(-1.0f));
    EXPECT_EQ(ByteVector(cb.begin() + 16, cb.end()), (ByteVector{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    zelCxform readC;
    ASSERT_EQ(test::ReadBack(readC, cb), "");
    EXPECT_TRUE(readC.Compare(c));
}

TEST(ValueClasses, ConcatAppliesThisMatrixThenTheOther)
{
    const zelMatrix m(2.0f, 3.0f, 0.5f, -0.5f, 10, -20);
    EXPECT_TRUE(m.Concat(zelMatrix()).Compare(m));
    EXPECT_TRUE(zelMatrix().Concat(m).Compare(m));
    // (1, 2) through m is (2 - 1 + 10, 0.5 + 6 - 20) = (11, -13.5); then
    // scaled by 2 and moved by (1, 1): (23, -26).
    const zelMatrix both = m.Concat(zelMatrix(2.0f, 2.0f, 0.0f, 0.0f, 1, 1));
    // A point maps to x * scaleX + y * skew1 + translateX. The combined terms are 4, -1 and 21, so
    // (1, 2) gives 4 - 2 + 21 = 23.
    EXPECT_EQ(both.scaleX * 1 + both.skew1 * 2 + float(both.translateX), 23.0f);
    EXPECT_EQ(both.skew0 * 1 + both.scaleY * 2 + float(both.translateY), -26.0f);

    // The translation works out at about 2e15, far outside 32 bits, and must stop at the limit
    // instead of wrapping.
    const zelMatrix far(1e6f, 1e6f, 0, 0, 2000000000, -2000000000);
    const zelMatrix clamped = far.Concat(far);
    EXPECT_EQ(clamped.translateX, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(clamped.translateY, std::numeric_limits<int32_t>::min());
    // A translation that comes out as NaN has no integer value; 0 is used for it.
    const zelMatrix nan(std::nanf(""), 1, 0, 0, 5, 5);
    EXPECT_EQ(nan.Concat(nan).translateX, 0);
}

TEST(ValueClasses, InvertGivesTheInverseOrTheIdentityForASingularMatrix)
{
    // The translation is inverted along with the scale: -100 * 0.5 = -50.
    zelMatrix scale(2.0f, 2.0f, 0.0f, 0.0f, 100, 0);
    EXPECT_TRUE(scale.Invert());
    EXPECT_TRUE(scale.Compare(zelMatrix(0.5f, 0.5f, 0.0f, 0.0f, -50, 0)));

    // The second matrix has a determinant of 1 * 4 - 2 * 2 = 0. The third's, 1e-60, is too small
    // for a float, and the last one is not finite.
    const zelMatrix singular[] = {
        zelMatrix(0, 0, 0, 0, 5, 5),
        zelMatrix(1, 4, 2, 2, 0, 0),  // rows are multiples
        zelMatrix(1e-30f, 1e-30f, 0, 0, 7, 7),
        zelMatrix(std::numeric_limits<float>::infinity(), 1, 0, 0, 0, 0),
    };
    // Taken by copy because Invert works in place. On failure the old terms are lost, the
    // translation included, and the identity remains.
    for (zelMatrix m : singular) {
        EXPECT_FALSE(m.Invert());
        EXPECT_TRUE(m.IsIdentity());
    }
    // Tiny scales can still be inverted, but -2e9 / 1e-7 is -2e16, so the translation is clamped.
    zelMatrix huge(1e-7f, 1e-7f, 0, 0, 2000000000, 0);
    EXPECT_TRUE(huge.Invert());
    EXPECT_EQ(huge.translateX, std::numeric_limits<int32_t>::min());
}

TEST(ValueClasses, ComparisonsAreExactAndNaNIsNeverEqual)
{
    zelMatrix a, b;
    EXPECT_FALSE(a != b);
    // There is no tolerance: a difference of 1e-9 already counts.
    b.skew1 = 1e-9f;
    EXPECT_TRUE(a != b);
    zelMatrix n;
    n.scaleY = std::nanf("");
    EXPECT_FALSE(n.Compare(n));
    zelCxform c, d;
    EXPECT_FALSE(c != d);
    d.alphaAdd = 1;
    EXPECT_TRUE(c != d);
}

TEST(ValueClasses, ColourTransformConcatKeepsTheAdditionsWithinSixteenBits)
{
    zelCxform first, second;
    first.redMul = 0.5f, first.redAdd = 100;
    second.redMul = 4.0f, second.redAdd = 10;
    // -1024 * 4 = -4096 lies far outside the range of a colour channel and is still kept.
    first.alphaAdd = -1024;
    second.alphaMul = 4.0f;
    const zelCxform c = first.Concat(second);
    EXPECT_EQ(c.redMul, 2.0f);
    EXPECT_EQ(c.redAdd, 410);  // 100 x 4 + 10: the channel is clamped, not the addition
    EXPECT_EQ(c.alphaAdd, -4096);
    EXPECT_EQ(c.greenMul, 1.0f);
    EXPECT_EQ(c.greenAdd, 0);
    first.blueAdd = 3;
    second.blueMul = 0.5f;
    EXPECT_EQ(first.Concat(second).blueAdd, 1);  // 1.5 truncated
    // -30000 * 1000 passes the lower limit of 16 bits and is clamped to -32768.
    second.greenMul = 1000.0f;
    first.greenAdd = -30000;
    EXPECT_EQ(first.Concat(second).greenAdd, -32768);
}

TEST(ValueClasses, SwfMatrixAndColourTransformBecomeModelTerms)
{
    SWFMatrix swf;
    // SWF scales and skews are 16.16 fixed point: 0x20000 is 2.0 and -0x8000 is -0.5. Translations
    // carry over unscaled.
    swf.scaleX = 0x20000, swf.rotateSkew0 = -0x8000, swf.rotateSkew1 = 0x4000, swf.scaleY = 0x10000;
    swf.translateX = -30, swf.translateY = 40;
    zelMatrix m;
    MatrixFromSwf(swf, m);
    EXPECT_TRUE(m.Compare(zelMatrix(2.0f, 1.0f, -0.5f, 0.25f, -30, 40)));

    SWFCxform cx;
    // Colour multipliers are 8.8 fixed point, so 256 is 1.0 and -128 is -0.5. The additions are
    // taken as they are.
    cx.redMul = 256, cx.greenMul = -128, cx.blueMul = 0, cx.alphaMul = 512;
    cx.redAdd = -255, cx.alphaAdd = 17;
    zelCxform c;
    ReadSwfCxform(cx, c);
    EXPECT_EQ(c.redMul, 1.0f);
    EXPECT_EQ(c.greenMul, -0.5f);
    EXPECT_EQ(c.blueMul, 0.0f);
    EXPECT_EQ(c.alphaMul, 2.0f);
    EXPECT_EQ(c.redAdd, -255);
    EXPECT_EQ(c.alphaAdd, 17);
}

TEST(ValueClasses, RectangleExtentsNormaliseFirst)
{
    Rect r{30, 40, 10, 5};
    // Asking for the width swaps the corners inside the rectangle itself, as the next comparison
    // shows.
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r, (Rect{10, 5, 30, 40}));
    EXPECT_EQ(r.Height(), 35);
    // The true width, 4294967295, does not fit 32 signed bits, so the largest value is returned.
    Rect wide{std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::min(), 0};
    EXPECT_EQ(wide.Width(), std::numeric_limits<int32_t>::max());
}

// Builds a fill with two gradient records, the second half transparent. The spread mode is set
// away from 0 so that tests can see where it gets lost and where it is kept.
std::unique_ptr<zelFillStyle> GradientFill(int32_t type)
{
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = type;
    fill->gradientMatrix = zelMatrix(0.5f, 0.5f, 0, 0, 1, 2);
    fill->gradient = std::make_unique<zelGradient>();
    fill->gradient->records.push_back(std::make_unique<zelGradientRecord>(0, zelColor(255, 0, 0)));
    fill->gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(0, 0, 255, 128)));
    fill->gradient->matrix = zelMatrix(3, 3, 0, 0, 0, 0);
    fill->gradient->spreadMode = 1;
    return fill;
}

TEST(ValueClasses, FillStylesRoundTripByType)
{
    ModelRun run;
    auto* image = static_cast<zelImage*>(
        zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelImage>(), true));
    // The stream names a bitmap by its id, so the image must be in the library under that id for
    // reading to find it.
    image->characterId = 42;

    zelFillStyle solid;
    solid.type = FillSolid;
    solid.color = zelColor(1, 2, 3, 4);
    zelFillStyle bitmap;
    bitmap.type = FillClippedBitmap;
    bitmap.bitmap = image;
    bitmap.bitmapMatrix = zelMatrix(20, 20, 0, 0, 0, 0);
    const auto gradient = GradientFill(FillRadialGradient);

    for (const zelFillStyle* style : {&solid, &bitmap, gradient.get()}) {
        SCOPED_TRACE(style->type);
        const ByteVector bytes = test::Streamed(*style);
        zelFillStyle read;
        ASSERT_EQ(test::ReadBack(read, bytes), "");
        EXPECT_EQ(read.type, style->type);
        // Streaming the result again covers all streamed fields at once, without comparing them
        // one by one.
        EXPECT_EQ(test::Streamed(read), bytes);
    }
    zelFillStyle read;
    ASSERT_EQ(test::ReadBack(read, test::Streamed(bitmap)), "");
    // The pointer is the library's own image, not a copy.
    EXPECT_EQ(read.bitmap, image);
    // Spread, interpolation and focal point are not streamed.
    ASSERT_EQ(test::ReadBack(read, test::Streamed(*gradient)), "");
    EXPECT_EQ(read.gradient->spreadMode, 0);
    EXPECT_EQ(read.gradient->records.size(), 2u);
}

TEST(ValueClasses, ABitmapFillWhoseImageIsMissingReadsBackAsSolid)
{
    ModelRun run;
    zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelShape>(), true);
    zelDataKeeper::Instance().Library().Components().back()->characterId = 8;
    // Id 8 does exist but belongs to a shape, so finding a component is not enough; it has to be
    // an image.
    for (uint16_t id : {uint16_t(0xFFFF), uint16_t(7), uint16_t(8), uint16_t(0)}) {
        SCOPED_TRACE(id);
        test::StreamBytes s;
        // A bitmap fill streams its type in 32 bits, then the matrix, then the image id in 16
        // bits.
        s.U32(FillRepeatingBitmap).Raw(test::Streamed(zelMatrix())).U16(id);
        zelFillStyle read;
        // The bitmap layout has no colour, so the one already in the object must survive the
        // change to a solid fill.
        read.color = zelColor(9, 9, 9);
        ASSERT_EQ(test::ReadBack(read, s.bytes()), "");
        EXPECT_EQ(read.type, FillSolid);
        EXPECT_EQ(read.color, zelColor(9, 9, 9));
        EXPECT_EQ(read.bitmap, nullptr);
    }
}

TEST(ValueClasses, ALineStyleReadBackHasTheDefaultsOfWhatIsNotStreamed)
{
    zelLineStyle line;
    line.width = 40;
    line.color = zelColor(1, 2, 3, 200);
    // None of these is streamed: a line style writes its colour and width alone.
    line.cap = 2, line.join = 0, line.miterLimit = 1, line.pixelHinting = 1, line.scaleFlags = 3;
    line.fill = std::make_unique<zelFillStyle>();
    zelLineStyle read;
    // Preset away from the expected result, which shows that reading assigns the defaults and
    // drops an old fill.
    read.cap = 0;
    read.fill = std::make_unique<zelFillStyle>();
    ASSERT_EQ(test::ReadBack(read, test::Streamed(line)), "");
    EXPECT_EQ(read.width, 40);
    EXPECT_EQ(read.color, zelColor(1, 2, 3, 200));
    EXPECT_EQ(read.cap, 1);
    EXPECT_EQ(read.join, 1);
    EXPECT_EQ(read.miterLimit, 768);
    EXPECT_EQ(read.pixelHinting, 0);
    EXPECT_EQ(read.scaleFlags, 0);
    EXPECT_EQ(read.fill, nullptr);
}

TEST(ValueClasses, ClonesAreDeepAndShareOnlyTheBitmap)
{
    auto fill = GradientFill(FillLinearGradient);
    fill->swfType = 0x10;
    const auto clone = fill->Clone();
    EXPECT_NE(clone->gradient.get(), fill->gradient.get());
    EXPECT_EQ(clone->gradient->records.size(), 2u);
    // The records are separate objects too, so editing a clone's gradient leaves the source alone.
    EXPECT_NE(clone->gradient->records[0].get(), fill->gradient->records[0].get());
    EXPECT_EQ(clone->gradient->spreadMode, 1);
    // Unlike the spread mode, the SWF type is not carried over to the clone.
    EXPECT_EQ(clone->swfType, 0);
    EXPECT_TRUE(clone->HasAlpha());

    zelLineStyle line;
    // The local pointer is empty after this move, so the check below compares with line.fill.
    line.fill = std::move(fill);
    line.cap = 2;
    const auto lineClone = line.Clone();
    EXPECT_EQ(lineClone->cap, 2);
    ASSERT_NE(lineClone->fill, nullptr);
    EXPECT_NE(lineClone->fill.get(), line.fill.get());
}

TEST(ValueClasses, FillStylesOfSwfTypesMapToModelTypes)
{
    // 0x13 is SWF's focal radial gradient, which the model treats as a plain radial one. 0x11 is
    // not an SWF fill type and maps to no fill.
    EXPECT_EQ(FillTypeFromSwf(0x13), FillRadialGradient);
    EXPECT_EQ(FillTypeFromSwf(0x43), FillClippedBitmapUnsmoothed);
    EXPECT_EQ(FillTypeFromSwf(0x11), FillNone);
}

} // namespace

} // namespace kvx
