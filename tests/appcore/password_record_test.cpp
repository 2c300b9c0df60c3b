/*
 * Checks that a password record can verify its password without containing it, and that a damaged
 * record is refused even for the password it was made from.
 */
#include "appcore/password_record.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(PasswordRecord, HoldsNoPasswordAndChecksOnlyTheRightOne)
{
    const std::string record = kvx::MakePasswordRecord("vexilor");
    EXPECT_TRUE(record.starts_with("pbkdf2-sha256$")) << record;
    EXPECT_EQ(record.find("vexilor"), std::string::npos);
    EXPECT_NE(kvx::MakePasswordRecord("vexilor"), record) << "every record has its own salt";
    EXPECT_TRUE(kvx::CheckPasswordRecord(record, "vexilor"));
    for (const char* wrong : {"Vexilor", "vexilor ", "", "vexilo"}) EXPECT_FALSE(kvx::CheckPasswordRecord(record, wrong)) << wrong;
}

TEST(PasswordRecord, DamagedRecordsAreRefused)
{
    const std::string good = kvx::MakePasswordRecord("x");
    // The name pbkdf2-sha256 has 13 characters, so substr(13) starts at the first $ and changes
    // only the scheme name.
    const std::string damaged[] = {
        "", "x", "quarbel", "pbkdf2-sha256$", "pbkdf2-sha256$0$00$" + std::string(64, '0'),
        "pbkdf2-sha256$999999999$00$" + std::string(64, '0'), "pbkdf2-sha256$1$zz$" + std::string(64, '0'),
        "pbkdf2-sha256$1$00$" + std::string(62, '0'), good + "$", "md5" + good.substr(13)};
    for (const std::string& record : damaged) EXPECT_FALSE(kvx::CheckPasswordRecord(record, "x")) << record;
}

} // namespace

} // namespace kvx
