/*
 * Turns a password into a text record and checks a password against one. Making a record draws a
 * random salt, runs PBKDF2 with HMAC-SHA-256 and joins the parts with "$". Checking takes the
 * fields off in the same order and repeats the derivation with the salt and count found in the
 * record, so a record made with another count still matches.
 */
#include "appcore/password_record.h"

#include <algorithm>
#include <charconv>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <vector>

namespace kvx {
namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kIterations = 100000;
// A record naming more would let a damaged profile hold the program up.
constexpr int kMaxIterations = 10'000'000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::string Hex(const std::vector<unsigned char>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// from_chars stops at the first character that is no digit, so a pair like "4g" ends early and is
// refused. After a failure `bytes` may hold part of the data.
bool FromHex(std::string_view text, std::vector<unsigned char>& bytes)
{
    if (text.empty() || text.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        if (std::from_chars(text.data() + i, text.data() + i + 2, value, 16).ptr != text.data() + i + 2) return false;
        bytes.push_back((unsigned char)value);
    }
    return true;
}

std::vector<unsigned char> Stretch(std::string_view password, const std::vector<unsigned char>& salt, int iterations)
{
    std::vector<unsigned char> hash(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                          EVP_sha256(), int(hash.size()), hash.data()) != 1)
        hash.clear();
    return hash;
}

// Cuts the front field off `text`: "a$b" gives "a" and leaves "b". The last field leaves `text`
// empty.
std::string_view NextField(std::string_view& text)
{
    const size_t end = text.find('$');
    const std::string_view field = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return field;
}

} // namespace

std::string MakePasswordRecord(std::string_view password)
{
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), int(salt.size())) != 1) return {};
    const std::vector<unsigned char> hash = Stretch(password, salt, kIterations);
    if (hash.empty()) return {};
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + Hex(salt) + "$" + Hex(hash);
}

bool CheckPasswordRecord(std::string_view record, std::string_view password)
{
    // Three separators make exactly four fields, one for each NextField call below.
    if (std::count(record.begin(), record.end(), '$') != 3 || NextField(record) != kScheme) return false;
    const std::string_view count = NextField(record);
    int iterations = 0;
    // A count too large for int leaves `iterations` at 0, which the range test refuses.
    if (std::from_chars(count.data(), count.data() + count.size(), iterations).ptr != count.data() + count.size() ||
        iterations < 1 || iterations > kMaxIterations)
        return false;
    std::vector<unsigned char> salt, expected;
    if (!FromHex(NextField(record), salt) || !FromHex(NextField(record), expected) || !record.empty() ||
        expected.size() != kHashBytes)
        return false;
    const std::vector<unsigned char> hash = Stretch(password, salt, iterations);
    // A failed derivation gives an empty hash, so the sizes are compared first. CRYPTO_memcmp
    // takes the same time wherever the bytes differ.
    return hash.size() == expected.size() && CRYPTO_memcmp(hash.data(), expected.data(), hash.size()) == 0;
}

} // namespace kvx
