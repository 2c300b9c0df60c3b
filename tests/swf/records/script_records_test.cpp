/*
 * Reads DoAction, DoInitAction and DoABC bodies and checks which bytes become the leading fields
 * and which are left as action or bytecode data.
 */
#include "swf/records/script_records.h"

#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include "read_cases.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using test::ByteVector;

TEST(ScriptRecords, ActionBytesAreViewsOfTheBody)
{
    const ByteVector actions = {0x07, 0x00};
    test::ExpectReads<kvx::DoActionRecord>(
        {{"actions", 6, actions, {actions}}, {"empty", 6, {}, {}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadDoAction(in); });
    // An id cut to one byte gets a zero high byte, so 5 still reads as 5, and the actions are
    // empty.
    test::ExpectReads<kvx::DoInitActionRecord>(
        {
            {"sprite and actions", 6, {5, 0, 0x07, 0x00}, {5, actions}},
            {"cut in its sprite id", 6, {5}, {5, {}}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadDoInitAction(in); });
}

TEST(ScriptRecords, DoAbc2_LeadsTheData_WithFlagsAndAName)
{
    const ByteVector abc = {0x10, 0x00, 0x2E, 0x00};
    test::ExpectReads<kvx::DoAbcRecord>(
        {
            {"DoABC", 9, abc, {0, "", abc}},
            {"DoABC2", 10, {1, 0, 0, 0, 'm', 0, 0x10, 0x00, 0x2E, 0x00}, {kvx::DoAbcRecord::kLazyInitialize, "m", abc}},
        },
        [](kvx::RecordReader& in, uint8_t version) {
            // The version of the case picks the tag: 10 reads 32-bit flags and a NUL-ended name
            // before the data, 9 takes the whole body as data.
            return kvx::ReadDoAbc(in, version >= 10 ? TagCode::DoAbc2 : TagCode::DoAbc);
        });
}

} // namespace

} // namespace kvx
