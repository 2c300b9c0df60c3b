/*
 * Gives typed access to one profile section at a time and remembers how the last call went. Open
 * or Create selects the section; until then, and after Close, the value and key calls fail with
 * NotOpen. Outcomes are recorded by Done, which sets result, type and size together. Reads first
 * go through Probe to learn the stored type, while rectangles and points travel as byte blocks
 * through WriteFive and ReadFive.
 */
#include "appcore/registry.h"

namespace kvx {
namespace {

bool IsNumber(const ProfileStore& profile, std::string_view section, std::string_view name)
{
    // Only a number gives the same value for two different defaults.
    return profile.GetInt(section, name, 0) == profile.GetInt(section, name, 1);
}

void PutU32(std::vector<uint8_t>& bytes, int32_t value)
{
    // Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    const auto v = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(v >> shift));
}

} // namespace

// Returns true only for Ok, so callers can record and return in one step. The default type and
// size wipe what an earlier call left.
bool CRegistry::Done(Result result, Type type, size_t size)
{
    result_ = result;
    type_ = type;
    size_ = size;
    return result == Result::Ok;
}

bool CRegistry::Open(std::string_view section)
{
    // Closing first means a failed Open leaves no section open, but section_ keeps its old name,
    // which Reopen can still try.
    Close();
    if (!profile_.HasSection(section)) return Done(Result::NotFound);
    section_ = section;
    open_ = true;
    return Done(Result::Ok);
}

bool CRegistry::Create(std::string_view section)
{
    Close();
    // The length 3 is given because the set begins with a NUL; taken as a plain C string it would
    // be empty. A refused name still leaves the previous section closed.
    if (section.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return Done(Result::Refused);
    section_ = section;
    open_ = true;
    return Done(Result::Ok);
}

bool CRegistry::Reopen()
{
    if (section_.empty()) return Done(Result::NotOpen);
    // The copy keeps the view passed to Open from pointing into section_, the very string Open
    // assigns to.
    const std::string section = section_;
    return Open(section);
}

// Keeps the section name for Reopen and leaves the last result untouched.
void CRegistry::Close() { open_ = false; }

bool CRegistry::Probe(std::string_view name)
{
    if (!open_) return Done(Result::NotOpen);
    // Must come before the type tests: a missing value gives back both defaults in IsNumber and
    // could end up reported as text.
    if (!profile_.HasValue(section_, name)) return Done(Result::NotFound);
    if (const auto bytes = profile_.GetBinary(section_, name)) return Done(Result::Ok, Type::Binary, bytes->size());
    if (IsNumber(profile_, section_, name)) return Done(Result::Ok, Type::Number, 4);
    // Text is what remains once bytes and numbers are ruled out. Its size counts a terminator, so
    // "abc" reports 4.
    return Done(Result::Ok, Type::Text, profile_.GetString(section_, name).size() + 1);
}

bool CRegistry::ValueExists(std::string_view name) { return Probe(name); }

bool CRegistry::DeleteValue(std::string_view name)
{
    if (!open_) return Done(Result::NotOpen);
    return Done(profile_.DeleteValue(section_, name) ? Result::Ok : Result::NotFound);
}

bool CRegistry::DeleteKey(std::string_view subKey)
{
    if (!open_) return Done(Result::NotOpen);
    // An empty name would otherwise form a path that is just this section followed by a backslash.
    if (subKey.empty()) return Done(Result::Refused);
    return Done(profile_.DeleteSection(section_ + "\\" + std::string(subKey)) ? Result::Ok : Result::NotFound);
}

bool CRegistry::Write(std::string_view name, int32_t number)
{
    if (!open_) return Done(Result::NotOpen);
    return profile_.SetInt(section_, name, number) ? Done(Result::Ok, Type::Number, 4) : Done(Result::Refused);
}

bool CRegistry::Write(std::string_view name, std::string_view text)
{
    if (!open_) return Done(Result::NotOpen);
    // The terminator counts towards the limit, so the longest text is 4095 bytes, while a byte
    // block may fill all 4096.
    if (text.size() >= kMaxValueBytes) return Done(Result::Refused);
    return profile_.SetString(section_, name, text) ? Done(Result::Ok, Type::Text, text.size() + 1)
                                                    : Done(Result::Refused);
}

bool CRegistry::Write(std::string_view name, const std::vector<uint8_t>& bytes)
{
    if (!open_) return Done(Result::NotOpen);
    if (bytes.size() > kMaxValueBytes) return Done(Result::Refused);
    return profile_.SetBinary(section_, name, bytes) ? Done(Result::Ok, Type::Binary, bytes.size())
                                                     : Done(Result::Refused);
}

bool CRegistry::WriteFive(std::string_view name, const int32_t (&values)[5])
{
    // The 16-bit count 5, low byte first; with five values of four bytes the block is 22 bytes
    // long.
    std::vector<uint8_t> bytes = {5, 0};
    for (int32_t value : values) PutU32(bytes, value);
    return Write(name, bytes);
}

bool CRegistry::Write(std::string_view name, const RegistryRect& rect)
{
    return WriteFive(name, {rect.top, rect.bottom, rect.left, rect.right, 0});
}

bool CRegistry::Write(std::string_view name, const RegistryPoint& point) { return WriteFive(name, {point.x, point.y, 0, 0, 0}); }

bool CRegistry::Read(std::string_view name, int32_t& number)
{
    if (!Probe(name)) return false;
    // The type and size found by Probe are passed on, so after WrongType the caller can still see
    // what is stored.
    if (type_ != Type::Number) return Done(Result::WrongType, type_, size_);
    number = profile_.GetInt(section_, name, 0);
    return true;
}

bool CRegistry::Read(std::string_view name, std::string& text)
{
    if (!Probe(name)) return false;
    if (type_ != Type::Text) return Done(Result::WrongType, type_, size_);
    // Write refuses such lengths, but the profile may hold a longer text from elsewhere. The size
    // includes the terminator, which matches the limit in Write.
    if (size_ > kMaxValueBytes) return Done(Result::BadData, type_, size_);
    text = profile_.GetString(section_, name);
    return true;
}

bool CRegistry::Read(std::string_view name, std::vector<uint8_t>& bytes)
{
    if (!Probe(name)) return false;
    if (type_ != Type::Binary) return Done(Result::WrongType, type_, size_);
    if (size_ > kMaxValueBytes) return Done(Result::BadData, type_, size_);
    bytes = *profile_.GetBinary(section_, name);
    return true;
}

bool CRegistry::ReadFive(std::string_view name, int32_t (&values)[5])
{
    std::vector<uint8_t> bytes;
    if (!Read(name, bytes)) return false;
    // The count and five values, no more and no less.
    if (bytes.size() != 22 || bytes[0] != 5 || bytes[1] != 0) return Done(Result::BadData, type_, size_);
    for (int i = 0; i < 5; ++i) {
        const uint8_t* at = bytes.data() + 2 + 4 * i;
        // Each byte is widened to unsigned first, because shifting a byte of 0x80 or more by 24 as
        // an int would run into the sign bit.
        values[i] = int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
    }
    return true;
}

bool CRegistry::Read(std::string_view name, RegistryRect& rect)
{
    int32_t values[5];
    if (!ReadFive(name, values)) return false;
    // The stored order differs from the struct's. Left 1, top 2, right 3, bottom 4 is stored as 2,
    // 4, 1, 3, 0, and these indexes put it back.
    rect = {values[2], values[0], values[3], values[1]};
    return true;
}

bool CRegistry::Read(std::string_view name, RegistryPoint& point)
{
    int32_t values[5];
    if (!ReadFive(name, values)) return false;
    point = {values[0], values[1]};
    return true;
}

} // namespace kvx
