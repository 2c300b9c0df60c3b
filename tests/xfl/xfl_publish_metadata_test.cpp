// PublishSettings.xml against golden files of the publish-settings
// tree, and the XMP packet with a fixed clock and time zone.
#include "xfl/xfl_metadata.h"
#include "xfl/xfl_publish_settings.h"

#include "exportkit/export_context.h"
#include "exportkit/xml_check.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx {

namespace {

// Checks the text two builders produce. The settings test compares the whole XML text with stored
// fixtures, so a single changed character fails it. The metadata tests go through one helper that
// makes a context, sets the product text, replaces the clock and time zone functions and returns
// the packet. A new context is made on each call, so nothing carries over from one packet to the
// next.
std::string Expected(const char* name) { return test::ReadText(test::RepoFixturesDir() / "xfl" / name); }

std::string PublishSettingsText(const std::string& documentClass)
{
    kvx::XflPublishSettings settings;
    settings.flashFileName = "movie.swf";
    settings.documentClass = documentClass;
    std::string text;
    settings.BuildXml(text);
    return text;
}

TEST(XflPublishSettings, MatchTheToolsProfileWithAndWithoutADocumentClass)
{
    EXPECT_EQ(PublishSettingsText(""), Expected("publish-settings-no-class.xml"));
    EXPECT_EQ(PublishSettingsText("a.b.Main"), Expected("publish-settings-a.b.Main.xml"));
    // A golden file could itself hold broken XML, so the text also goes through the XML checker,
    // where an empty result means no problem was found.
    EXPECT_EQ(test::XmlWellFormedProblem(PublishSettingsText("a.b.Main")), "");
}

// 5 March 2010, 09:07:03 in a zone 8 hours (or 5.5 hours, or -5 hours) from UTC.
void FixClock(kvx::ExportContext& context, long offsetSeconds)
{
    // The count is 01:07:03 UTC, which is 09:07:03 at +08:00. For other offsets the wall clock
    // below stays the same and only the offset changes, so the tests can all look for T09:07:03.
    context.now = [] { return std::time_t(1267751223); };
    context.localTime = [offsetSeconds](std::time_t) {
        std::tm parts{};
        // std::tm counts years from 1900 and months from 0, so 110 and 2 give March 2010.
        parts.tm_year = 110;
        parts.tm_mon = 2;
        parts.tm_mday = 5;
        parts.tm_hour = 9;
        parts.tm_min = 7;
        parts.tm_sec = 3;
        parts.tm_gmtoff = offsetSeconds;
        return parts;
    };
}

std::string Metadata(const std::string& productText, long offsetSeconds = 8 * 3600)
{
    kvx::ExportContext context;
    context.productText = productText;
    FixClock(context, offsetSeconds);
    std::string text;
    kvx::BuildXmpMetadata(context, text);
    return text;
}

TEST(XflMetadata, DatesAreIsoDatesWithTheRealOffset)
{
    const std::string text = Metadata("W.");
    EXPECT_NE(text.find("<xmp:CreateDate>2010-03-05T09:07:03+08:00</xmp:CreateDate>\t\t\t"
                        "<xmp:MetadataDate>2010-03-05T09:07:03+08:00</xmp:MetadataDate>\t\t\t"
                        "<xmp:ModifyDate>2010-03-05T09:07:03+08:00</xmp:ModifyDate>"),
              std::string::npos);
    // 19800 seconds must come out as hours and minutes, 05:30. A negative offset takes its sign in
    // front, and zero is written as +00:00.
    EXPECT_NE(Metadata("W.", 5 * 3600 + 1800).find("T09:07:03+05:30<"), std::string::npos);
    EXPECT_NE(Metadata("W.", -5 * 3600).find("T09:07:03-05:00<"), std::string::npos);
    EXPECT_NE(Metadata("W.", 0).find("T09:07:03+00:00<"), std::string::npos);
}

TEST(XflMetadata, ProductTextGivesTheWebStatementAndTheSubjects)
{
    const std::string plain = Metadata("W.");
    EXPECT_EQ(plain.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(plain.find('\n'), std::string::npos) << "one line";
    // With no subjects the three tabs before the list and the three after it meet, which gives
    // six.
    EXPECT_NE(plain.find("<rdf:Bag>\t\t\t\t\t\t</rdf:Bag>"), std::string::npos);
    EXPECT_NE(plain.find("<xmpRights:WebStatement>W</xmpRights:WebStatement>"), std::string::npos);
    EXPECT_EQ(test::XmlWellFormedProblem(plain), "");

    const std::string subjects = Metadata("W,a,b.");
    EXPECT_NE(subjects.find("<rdf:Bag>\t\t\t<rdf:li>a</rdf:li><rdf:li>b</rdf:li>\t\t\t</rdf:Bag>"), std::string::npos);
    EXPECT_NE(subjects.find("<xmpRights:WebStatement>W</xmpRights:WebStatement>"), std::string::npos);

    // The last field without "." is dropped; with no field left there is no packet.
    EXPECT_NE(Metadata("W,a,b").find("<rdf:li>a</rdf:li>\t\t\t</rdf:Bag>"), std::string::npos);
    EXPECT_EQ(Metadata("no dot"), "");
    EXPECT_EQ(Metadata(""), "");
}

TEST(XflMetadata, HostileProductTextsStayWellFormedAndWhole)
{
    // The comma ends the first field, so the web statement stops before the quoted q, which
    // becomes a subject.
    const std::string escaped = Metadata("http://x/?a=1&b=<2>,\"q\".");
    EXPECT_EQ(test::XmlWellFormedProblem(escaped), "");
    EXPECT_NE(escaped.find("http://x/?a=1&amp;b=&lt;2&gt;"), std::string::npos);

    // The subject is searched for whole, between its tags, so output cut short anywhere inside it
    // fails.
    const std::string subject(6000, 's');
    const std::string longText = Metadata("W," + subject + ".");
    EXPECT_NE(longText.find("<rdf:li>" + subject + "</rdf:li>"), std::string::npos);
    EXPECT_EQ(test::XmlWellFormedProblem(longText), "");
}

} // namespace

} // namespace kvx
