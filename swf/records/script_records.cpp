/*
 * Splits a script record's body into fields and views without decoding the script: fixed fields
 * are read first, so that Rest can hand everything left to the actions or ABC data.
 */
#include "swf/records/script_records.h"

#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

namespace kvx {

DoActionRecord ReadDoAction(RecordReader& in)
{
    return {in.Rest()};
}

DoInitActionRecord ReadDoInitAction(RecordReader& in)
{
    DoInitActionRecord init;
    init.spriteId = in.U16();
    init.actions = in.Rest();
    return init;
}

DoAbcRecord ReadDoAbc(RecordReader& in, uint16_t code)
{
    DoAbcRecord abc;
    if (code == TagCode::DoAbc2) {
        abc.flags = in.U32();
        abc.name = in.String();
    }
    abc.abcData = in.Rest();
    return abc;
}

} // namespace kvx
